#pragma once
#include "base/Enum.h"
#include "engine/input/Key.h"
#include "engine/math/Vector.h"

#include <span>
#include <string>

template <class... Args> class Event;

namespace Engine {

enum class InputDevice { KeyboardAndMouse, Touch };
ENUM_NAMES(InputDevice, KeyboardAndMouse, Touch)
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen. It is listed from the frame in which it began to the one in which it ended.
struct Touch {
    /// The lowest number that was free when it began.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};
    /// Movement since the previous frame.
    Vector2 delta{};
    /// Seconds since the previous frame.
    float deltaTime = 0;
    float pressure = 1;

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

/// What the player is doing in this frame. Positions are pixels from the bottom left of the screen, y up.
/// However short a press is, it is seen as held for one frame, and released in a later one.
namespace Input {

/// The touch screen from the first touch on, the keyboard and mouse from the next key or click on.
InputDevice DeviceInUse();

bool IsHeld(Key key);
bool WasPressed(Key key);
bool WasReleased(Key key);
/// A key or a mouse button.
bool WasAnyPressed();

/// The first finger also moves the pointer and holds the left button.
bool IsHeld(MouseButton button);
bool WasPressed(MouseButton button);
bool WasReleased(MouseButton button);
Vector2 MousePosition();
/// The mouse's movement in this frame, 0.1 for each pixel. It goes on while the cursor is hidden.
Vector2 MouseAxes();
/// Notches turned in this frame; y is positive away from the player.
Vector2 Wheel();

/// A hidden cursor stays where it is, so that a drag can go on past the edge of the window.
void SetCursorVisible(bool visible);
bool IsCursorVisible();

/// Real fingers only, in the order they began.
std::span<const Touch> Touches();
/// Raised as a finger comes down, or the device in use is fixed, before the frame that sees it: what has nothing to
/// do until then can wait for it.
Event<>& FingerDown();
/// The fingers, or else the mouse as finger 0 while its left button is down.
std::span<const Touch> TouchesOrMouse();

/// The UTF-8 typed in this frame. It came before this frame's `KeyStrokes`.
const std::string& TypedText();
/// The keys pressed in this frame, with the repeats of a held key: for editing text.
std::span<const Key> KeyStrokes();

} // namespace Input
} // namespace Engine
