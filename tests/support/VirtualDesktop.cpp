// The one place of the tests that speaks to an X server.
#include "support/VirtualDesktop.h"

#include "base/Error.h"
#include "engine/control/LineSocket.h"
#include "engine/render/Picture.h"
#include "engine/system/ChildProcess.h"
#include "support/EngineTest.h"

#include <fmt/core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <span>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Also bounds the wait for a window that is being restored.
constexpr auto StartLimit = 30s;
constexpr auto LookInterval = 50ms;

/// A request that fails (a picture of a window that has just gone) would otherwise end the test's process.
int NoteError(Display*, XErrorEvent* error) {
    fmt::print(stderr, "The virtual display refused a request: error {}, request {}\n", error->error_code,
               error->request_code);
    return 0;
}

} // namespace

struct VirtualDesktop::Connection {
    Display* display = nullptr;
    ::Window root = 0;
    ::Window window = 0;

    // The display is still null when the constructor threw before it was opened.
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

// Starts Xvfb, waits for the display number that it reports through a pipe, then connects. The
// server picks a free number itself, so displays of several tests can run side by side.
VirtualDesktop::VirtualDesktop(int width, int height) : _connection(std::make_unique<Connection>()) {
    int ends[2];
    // O_CLOEXEC keeps other programs started meanwhile from inheriting the writing end, which
    // would hold the pipe open after the server's death.
    if (pipe2(ends, O_CLOEXEC) != 0) throw Error(ErrorKind::Io, "No pipe for the display's number");
    Engine::LineSocket number(ends[0]);
    {
        // Our copy of its end must close, or a server that dies at start would leave us waiting.
        const Engine::LineSocket itsEnd(ends[1]);
        // The last option hands the pipe's writing end to the server, which knows it by
        // InheritedDescriptor. The screen has 24 bits of colour, which the shifts in SavePicture
        // rely on.
        _server = std::make_unique<Engine::ChildProcess>(
            Engine::ChildProcess::Options{"Xvfb",
                                          {"-displayfd", std::to_string(Engine::ChildProcess::InheritedDescriptor),
                                           "-screen", "0", fmt::format("{}x{}x24", width, height), "-nolisten", "tcp"},
                                          {},
                                          TestFolder() / "xvfb.log",
                                          ends[1]});
    }
    const std::optional<std::string> line = number.Read(StartLimit);
    if (!line) throw Error("The virtual display did not start: see " + (TestFolder() / "xvfb.log").string());
    // A reported "5" makes the address ":5".
    _address = ":" + *line;
    _connection->display = XOpenDisplay(_address.c_str());
    if (!_connection->display) throw Error("Cannot reach the virtual display at " + _address);
    // Xlib has one handler for the whole process, so this covers its other connections as well.
    XSetErrorHandler(&NoteError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(_connection->display, &event, &error, &major, &minor))
        throw Error("The virtual display has no input test extension");
    // The version has to be exchanged before other requests of this extension, such as the one in
    // PointerIsVisible.
    if (!XFixesQueryExtension(_connection->display, &event, &error) ||
        !XFixesQueryVersion(_connection->display, &major, &minor))
        throw Error("The virtual display has no cursor extension");
    _connection->root = DefaultRootWindow(_connection->display);
}

VirtualDesktop::~VirtualDesktop() {
    // The connection closes while the server still runs: Xlib ends the process when it finds its
    // server gone.
    _connection.reset();
    _server->Stop();
}

std::map<std::string, std::string> VirtualDesktop::Environment() const {
    return {{"DISPLAY", _address}, {"WAYLAND_DISPLAY", ""}};
}

// Looks through the root's direct children, where a program's windows are as long as no window
// manager wraps them in frames. The window found is kept in the connection, and the methods below
// act on it, so this has to succeed first.
bool VirtualDesktop::FindWindow(std::string_view title, double seconds) {
    Display* display = _connection->display;
    const auto named = [&](::Window window) {
        char* name = nullptr;
        const bool matches = XFetchName(display, window, &name) && name && title == name;
        XFree(name);
        XWindowAttributes attributes;
        // A window that exists but is not yet shown does not count, since it could not take input
        // or give a picture.
        return matches && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Looks at least once, even when `seconds` is 0.
    do {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display, _connection->root, &root, &parent, &children, &count);
        for (unsigned child = 0; child < count && !_connection->window; ++child)
            if (named(children[child])) _connection->window = children[child];
        XFree(children);
        if (_connection->window) return true;
        std::this_thread::sleep_for(LookInterval);
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// Asked from the server at each call, so it follows a window that is resized.
Vector2 VirtualDesktop::WindowSize() {
    XWindowAttributes attributes;
    XGetWindowAttributes(_connection->display, _connection->window, &attributes);
    return {static_cast<float>(attributes.width), static_cast<float>(attributes.height)};
}

Vector2 VirtualDesktop::WindowCorner() {
    int x = 0, y = 0;
    ::Window child = 0;
    // Translates the window's own point (0, 0) into the screen's coordinates.
    XTranslateCoordinates(_connection->display, _connection->window, _connection->root, 0, 0, &x, &y, &child);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// `point` counts from the window's top left corner: with the corner at (100, 50), the point (20,
// 30) is (120, 80) on the screen.
void VirtualDesktop::MoveTo(Vector2 point) {
    const Vector2 onScreen = WindowCorner() + point;
    XTestFakeMotionEvent(_connection->display, DefaultScreen(_connection->display), static_cast<int>(onScreen.x),
                         static_cast<int>(onScreen.y), CurrentTime);
    Sync();
}

// Fractions are dropped towards zero: (0.9, -1.5) moves by (0, -1).
void VirtualDesktop::MoveBy(Vector2 pixels) {
    XTestFakeRelativeMotionEvent(_connection->display, static_cast<int>(pixels.x), static_cast<int>(pixels.y),
                                 CurrentTime);
    Sync();
}

// Relative to the window's corner, so it is negative to the left of the window or above it.
Vector2 VirtualDesktop::Pointer() {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    XQueryPointer(_connection->display, _connection->window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Buttons have the numbers of X: 1 left, 2 middle, 3 right.
void VirtualDesktop::SetButton(int button, bool down) {
    XTestFakeButtonEvent(_connection->display, static_cast<unsigned>(button), down, CurrentTime);
    Sync();
}

// Takes X's names for keys, such as "Return" or "space". The event carries a physical key and no
// modifiers, so "A" presses the same key as "a", without Shift.
void VirtualDesktop::SetKey(std::string_view name, bool down) {
    const KeySym symbol = XStringToKeysym(std::string(name).c_str());
    // 0 is no valid key code, so it stands both for an unknown name and for a symbol that the
    // keyboard lacks.
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(_connection->display, symbol);
    if (code == 0) throw Error(fmt::format("The virtual display has no key '{}'", name));
    XTestFakeKeyEvent(_connection->display, code, down, CurrentTime);
    Sync();
}

void VirtualDesktop::PressKey(std::string_view name) {
    SetKey(name, true);
    SetKey(name, false);
}

void VirtualDesktop::TurnWheel(int notches) {
    // The desktop reports each notch as a press and release of a button of its own: 4 away, 5 towards.
    const int button = notches > 0 ? 4 : 5;
    // A count of 0 sends nothing; -2 sends two presses and releases of button 5.
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        SetButton(button, true);
        SetButton(button, false);
    }
}

// Judges by the cursor's image, since a program can hide the pointer by giving it a fully
// transparent one. Without an image it counts as visible.
bool VirtualDesktop::PointerIsVisible() {
    XFixesCursorImage* image = XFixesGetCursorImage(_connection->display);
    if (!image) return true;
    // Xlib stores each 32-bit pixel in an unsigned long, whatever that type's size, so the shift
    // by 24 leaves just the opacity.
    const std::span pixels(image->pixels, static_cast<size_t>(image->width) * image->height);
    // Each pixel is ARGB: one with any opacity can be seen.
    const bool visible = std::ranges::any_of(pixels, [](unsigned long pixel) { return (pixel >> 24) != 0; });
    XFree(image);
    return visible;
}

// Sends the message that a window manager sends for the close button. It is a request: the program
// decides what it does about it.
void VirtualDesktop::CloseWindow() {
    Display* display = _connection->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = _connection->window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Says that the data is made of 32-bit items, which Xlib takes from the `l` array.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask, the event goes to the client that created the window.
    XSendEvent(display, _connection->window, False, NoEventMask, &event);
    Sync();
}

// The window leaves the screen but goes on existing, so RestoreWindow can show the same one again.
void VirtualDesktop::MinimizeWindow() {
    XUnmapWindow(_connection->display, _connection->window);
    Sync();
}

void VirtualDesktop::RestoreWindow() {
    XMapRaised(_connection->display, _connection->window);
    Sync();
    // Its keyboard went elsewhere when it left the screen; a window has to be on the screen to take it back.
    const auto until = std::chrono::steady_clock::now() + StartLimit;
    XWindowAttributes attributes{};
    // Also ends when the window is gone, because the request for its attributes then fails.
    while (XGetWindowAttributes(_connection->display, _connection->window, &attributes) &&
           attributes.map_state != IsViewable && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(LookInterval);
    FocusWindow(true);
}

void VirtualDesktop::FocusWindow(bool focused) {
    // With None as the focus, keys that are pressed reach no window until the focus is set again.
    XSetInputFocus(_connection->display, focused ? _connection->window : None, RevertToNone, CurrentTime);
    Sync();
}

void VirtualDesktop::SavePicture(const std::filesystem::path& file) {
    const Vector2 size = WindowSize();
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    XImage* image = XGetImage(_connection->display, _connection->window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // The server refuses when the window is hidden or reaches beyond the screen; NoteError prints
    // that, and the image is null.
    if (!image) throw Error("The virtual display gave no picture of the window");
    Engine::Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // X counts rows from the top and the picture from the bottom: at a height of 600, row
            // 0 goes to row 599. The pixel 0xFF8040 becomes 255, 128, 64, and the opacity is set
            // to full.
            picture.At(x, height - 1 - y) = {static_cast<uint8_t>((pixel & image->red_mask) >> 16),
                                             static_cast<uint8_t>((pixel & image->green_mask) >> 8),
                                             static_cast<uint8_t>(pixel & image->blue_mask), 255};
        }
    // Frees the pixels along with the image.
    XDestroyImage(image);
    picture.SavePng(file);
}

void VirtualDesktop::Sync() {
    // Sends what is buffered and waits until the server has dealt with it, which is also when
    // refusals reach NoteError. The program under test may still have the input ahead of it. False
    // keeps the events that are queued.
    XSync(_connection->display, False);
}
