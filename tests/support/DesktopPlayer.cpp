/*
 * Plays through a virtual desktop's mouse and keyboard instead of sending input to the game. A
 * click asks the game for a point, turns it over with InWindow and presses there.
 */
#include "support/DesktopPlayer.h"

#include "support/DrivenGame.h"
#include "support/VirtualDesktop.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cctype>

DesktopPlayer::DesktopPlayer(DrivenGame& game, VirtualDesktop& desktop, Vector2 windowSize)
    : _game(game), _desktop(desktop), _windowSize(windowSize) {}

void DesktopPlayer::FindWindow(double deadline) {
    if (!_desktop.FindWindow(Title, deadline)) _game.Fail("No window shows on the desktop");
    // A wrong size fails the test but lets it go on. InWindow relies on this height: at 720, the
    // game's y of 0 is the desktop's 719.
    EXPECT_EQ(_desktop.WindowSize(), _windowSize);
}

void DesktopPlayer::Click(std::string_view target) {
    ClickAt(_game.Locate(target));
}

bool DesktopPlayer::TryClick(std::string_view target, double deadline) {
    const std::optional<Vector2> point = _game.TryLocate(target, deadline);
    if (point) ClickAt(*point);
    return point.has_value();
}

void DesktopPlayer::ClickAt(Vector2 point) {
    _desktop.MoveTo(InWindow(point));
    _desktop.SetButton(LeftButton, true);
    _desktop.SetButton(LeftButton, false);
}

void DesktopPlayer::Type(std::string_view text) {
    for (const char letter : text) {
        const bool capital = std::isupper(static_cast<unsigned char>(letter));
        if (capital) _desktop.SetKey("Shift_L", true);
        // Keys go by their small letter, so 'A' is Shift_L down, "a", Shift_L up.
        _desktop.PressKey(letter == ' ' ? "space" : std::string(1, static_cast<char>(std::tolower(letter))));
        if (capital) _desktop.SetKey("Shift_L", false);
    }
}

void DesktopPlayer::Hold(std::string_view key, double seconds) {
    _desktop.SetKey(key, true);
    _game.Play(seconds);
    _desktop.SetKey(key, false);
}

void DesktopPlayer::CloseOffers() {
    // An offer may open late, and closing one may bring another, so there is a pause before each
    // look.
    _game.Play(1.5);
    while (_game.Shows("/OfferPopup/Window")) {
        Click("/OfferPopup/Window/Top/Close");
        _game.WaitUntilGone("/OfferPopup/Window", 5);
        _game.Play(0.5);
    }
}

bool DesktopPlayer::IsInside(Vector2 point) const {
    // The far edges are outside: at a width of 1280, x may be 1279 but not 1280.
    return point.x >= 0 && point.y >= 0 && point.x < _windowSize.x && point.y < _windowSize.y;
}

void DesktopPlayer::Picture(std::string_view name) {
    _desktop.SavePicture(ShotsFolder() / fmt::format("desktop-{:02}-{}.png", ++_pictures, name));
}
