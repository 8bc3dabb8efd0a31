#pragma once
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <string_view>

class DrivenGame;
class VirtualDesktop;

/// Plays the game in its window on a desktop of its own, with the desktop's mouse and keys alone. The game is asked
/// only where its controls are and what it shows, as a player's eyes would tell, and the pictures come from the
/// desktop.
class DesktopPlayer {
public:
    static constexpr int LeftButton = 1;
    static constexpr const char* Title = "Gravik Brawl";

    /// The window is as large as the game was asked to make it.
    DesktopPlayer(DrivenGame& game, VirtualDesktop& desktop, Vector2 windowSize);

    /// After each start of the game, whose window is a new one.
    void FindWindow(double deadline);

    void Click(std::string_view target);
    /// For a control that may go away by itself first: false, with nothing pressed.
    bool TryClick(std::string_view target, double deadline);
    void ClickAt(Vector2 point);
    /// Letters, digits and spaces, key by key; a capital with the shift key held.
    void Type(std::string_view text);
    void Hold(std::string_view key, double seconds);
    /// The store may offer something as the home screen opens; a player closes it.
    void CloseOffers();

    /// The game counts pixels from the bottom left, the desktop from the top left.
    Vector2 InWindow(Vector2 point) const { return {point.x, _windowSize.y - 1 - point.y}; }
    bool IsInside(Vector2 point) const;
    Vector2 WindowSize() const { return _windowSize; }

    /// build/shots/<journey>/desktop-NN-<name>.png, as the desktop shows the window.
    void Picture(std::string_view name);

private:
    DrivenGame& _game;
    VirtualDesktop& _desktop;
    Vector2 _windowSize;
    int _pictures = 0;
};
