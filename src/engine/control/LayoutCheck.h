#pragma once
#include <string>
#include <vector>

/// Reads the interface on show as a player would look it over, from the live tree rather than from pixels.
namespace Engine::LayoutCheck {

/// The least height of a button, in layout units.
inline constexpr float LeastButtonHeight = 22;

/// One line for each thing wrong on the screen now: a text cut short, two texts or controls over each other (unless
/// one lies inside the other, or something that stops the pointer, as a popup's dimming does, or an opaque box covers
/// one of them), a
/// text or control that reaches past the screen's edge, a text that is a raw text key or a placeholder, and a button
/// lower than `LeastButtonHeight`. What is faded out, hidden by a mask or behind the camera is passed over, and so is
/// the place of what a tweener moves, and what lies inside a `CoversOnPurpose`.
std::vector<std::string> Faults();

/// Whether a text is one that no player should read: a text key ("store.buy") or an unfilled placeholder.
bool IsRawText(const std::string& text);

} // namespace Engine::LayoutCheck
