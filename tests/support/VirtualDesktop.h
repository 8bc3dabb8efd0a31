#pragma once
#include "engine/math/Vector.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class ChildProcess;
}

/// A desktop of its own, an X server that draws into memory, played as a person at it would: through the server's
/// own input (its test extension moves the pointer, presses its buttons and the keys), and looked at through the
/// server's own picture of a window. Nobody else's desktop is touched, and no other window shares this one.
///
/// Points are the window's pixels from its top left, as the desktop counts them.
class VirtualDesktop {
public:
    /// Starts the server with one screen of this size; throws when it cannot.
    VirtualDesktop(int width, int height);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    /// What a program's environment needs to open its windows here.
    std::map<std::string, std::string> Environment() const;

    /// Waits until a window with this title shows, and works on it from then on. False when none does in time.
    bool FindWindow(std::string_view title, double seconds);
    /// The window's size and its top left corner on the screen.
    Vector2 WindowSize();
    Vector2 WindowCorner();

    /// Moves the pointer to a point of the window, as a mouse pushed there would.
    void MoveTo(Vector2 point);
    /// Pushes the mouse by this many pixels from wherever the pointer is; a pointer held by a window may stay put.
    void MoveBy(Vector2 pixels);
    /// Where the pointer is, in the window's pixels; outside it when less than zero or past its size.
    Vector2 Pointer();
    /// Buttons count from 1, the left one.
    void SetButton(int button, bool down);
    /// Keys by the desktop's names: "w", "space", "Escape", "Tab", "Shift_L".
    void SetKey(std::string_view name, bool down);
    void PressKey(std::string_view name);
    /// Turns the wheel by whole notches; positive ones roll it away from the player, which scrolls up.
    void TurnWheel(int notches);

    /// Whether the pointer is shown where it is: a window hides it by giving it an image with nothing in it.
    bool PointerIsVisible();
    /// Asks the window to close, as its close button does.
    void CloseWindow();
    /// Gives the keyboard to the window, or to nobody, as when the player turns to another program.
    void FocusWindow(bool focused);
    /// Takes the window off the screen, as a desktop does to minimise it, and brings it back with the keyboard.
    void MinimizeWindow();
    void RestoreWindow();

    /// Saves what the window shows, as the server has it.
    void SavePicture(const std::filesystem::path& file);

private:
    struct Connection;

    void Sync();

    std::unique_ptr<Engine::ChildProcess> _server;
    std::unique_ptr<Connection> _connection;
    std::string _address;
};
