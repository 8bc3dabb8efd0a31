#include "engine/system/device/Window.h"

#include "base/Error.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/device/DriverTime.h"
#include "engine/render/device/GlContext.h"
#include "engine/system/Application.h"
#include "engine/system/LowMemory.h"
#include "engine/system/RunLoop.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <utility>

namespace Engine {
namespace {

constexpr int MinimumWidth = 640;
constexpr int MinimumHeight = 360;
constexpr int64_t MouseFinger = -1;
constexpr std::string_view NoDesktop = "Cannot reach a desktop (--headless runs without one)";

Key KeyOf(SDL_Scancode code) {
    const auto inRun = [code](Key firstKey, SDL_Scancode firstCode) {
        return static_cast<Key>(static_cast<int>(firstKey) + code - firstCode);
    };
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return inRun(Key::A, SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return inRun(Key::Digit1, SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return inRun(Key::F1, SDL_SCANCODE_F1);
    switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::Other;
    }
}

std::optional<MouseButton> ButtonOf(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

/// The desktop counts points from the top; the game counts pixels from the bottom.
Vector2 ScreenPoint(int x, int y, float pixelsPerPoint) {
    return {x * pixelsPerPoint, Screen::Height() - 1 - y * pixelsPerPoint};
}

void PostFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase) {
    // A touch pad reports its fingers too, but they only move the mouse.
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    InputQueue::PostTouch(finger.fingerId, phase, {finger.x * Screen::Width(), (1 - finger.y) * Screen::Height()},
                          finger.pressure);
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

/// The desktops that the environment gives an address for, as the library names their drivers, and those addresses.
struct Desktops {
    std::string drivers;
    std::string addresses;
};

Desktops DesktopsInEnvironment() {
    std::vector<std::string> drivers, addresses;
    for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}})
        if (IsSet(variable)) {
            drivers.emplace_back(driver);
            addresses.push_back(fmt::format("{}={}", variable, std::getenv(variable)));
        }
    return {Text::Join(drivers, ","), Text::Join(addresses, " or ")};
}

#if __has_feature(address_sanitizer)
/// The graphics driver that the window library loaded leaves a few allocations behind when the library unloads it at
/// the end, where the leak checker can no longer tell whose they are. Kept loaded, it is named, and passed over below.
void KeepGraphicsDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* library, size_t, void*) {
            if (Text::Contains(library->dlpi_name, "_dri.so"))
                dlopen(library->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGraphicsDriverLoaded() {}
#endif

[[noreturn]] void Fail(std::string_view what) {
    const std::string message = fmt::format("{}: {}", what, SDL_GetError());
    SDL_Quit();
    throw Error(message);
}

/// With an OpenGL ES 3.0 surface; null when the library cannot make one.
SDL_Window* OpenWindow(const Window::Options& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                           (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
}

} // namespace

Window::Window(const Options& options) : _mouseIsFinger(options.mouseIsFinger) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Left to choose, the library falls back to a driver that shows nothing; a driver without an address of its own
    // would only add its complaint to ours. The environment still overrides this.
    const Desktops desktops = DesktopsInEnvironment();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, desktops.drivers.c_str());
    const bool chosenByUser = IsSet("SDL_VIDEODRIVER");
    if (desktops.drivers.empty() && !chosenByUser)
        throw Error(fmt::format("{}: neither DISPLAY nor WAYLAND_DISPLAY is set", NoDesktop));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (chosenByUser) Fail(NoDesktop);
        SDL_Quit();
        throw Error(fmt::format("{}: nothing answers at {}", NoDesktop, desktops.addresses));
    }

    // On X11 the library takes GLX where it offers OpenGL ES. A software renderer hands GLX each frame in memory that
    // it shares with the display, where EGL would write it all through the display's socket; a display without GLX
    // is left to EGL, which takes starting the video again.
    _window = OpenWindow(options);
    if (!_window && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(NoDesktop);
        _window = OpenWindow(options);
    }
    if (!_window) Fail("Cannot open a window");
    SDL_SetWindowMinimumSize(_window, std::min(MinimumWidth, options.width), std::min(MinimumHeight, options.height));
    _context = SDL_GL_CreateContext(_window);
    if (!_context) Fail("Cannot start OpenGL ES 3.0");
    KeepGraphicsDriverLoaded();

    ReadSize();
    GlContext::StartInWindow();
}

Window::~Window() {
    GlContext::Stop();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_Quit();
}

void Window::PollEvents() {
    ApplyCursor();
    SDL_Event event;
    // Reading the window system's events is its work, and handling them the game's.
    const auto next = [&event] {
        const DriverTime timed;
        return SDL_PollEvent(&event) != 0;
    };
    while (next()) Handle(event);
    ReadSize();
}

void Window::Present() {
    Rendering::DrawFrame();
    _framePending = true;
}

void Window::Show() {
    if (!std::exchange(_framePending, false)) return;
    const bool waitsForScreen = Application::VerticalSync() && !RunLoop::IsMeasuring();
    if (const int interval = waitsForScreen ? 1 : 0; interval != std::exchange(_swapInterval, interval))
        SDL_GL_SetSwapInterval(interval);
    const DriverTime timed;
    SDL_GL_SwapWindow(_window);
}

void Window::Minimize() {
    SDL_MinimizeWindow(_window);
}

void Window::OpenLink(const std::string& link) {
    if (SDL_OpenURL(link.c_str()) != 0) Log::Error("Cannot open the link: {}", SDL_GetError());
}

void Window::ReadSize() {
    int width = 0, height = 0, widthInPoints = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    SDL_GetWindowSize(_window, &widthInPoints, nullptr);
    Screen::SetSize(width, height);
    if (width > 0 && widthInPoints > 0) _pixelsPerPoint = static_cast<float>(width) / widthInPoints;
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return Application::Quit();
    case SDL_APP_LOWMEMORY: return LowMemory.Raise();
    case SDL_WINDOWEVENT: return HandleWindowEvent(event);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return InputQueue::PostKey(KeyOf(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
    case SDL_TEXTINPUT: return InputQueue::PostText(event.text.text);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return HandleMouseButton(event);
    case SDL_MOUSEMOTION: return HandleMouseMotion(event);
    case SDL_MOUSEWHEEL: return InputQueue::PostWheel({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN: return PostFinger(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION: return PostFinger(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP: return PostFinger(event.tfinger, TouchPhase::Ended);
    default: return;
    }
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: return InputQueue::PostFocusLost();
    case SDL_WINDOWEVENT_MINIMIZED: return RunLoop::SetPaused(true);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED: return RunLoop::SetPaused(false);
    default: return;
    }
}

void Window::HandleMouseButton(const SDL_Event& event) {
    const auto button = ButtonOf(event.button.button);
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (_mouseIsFinger && button == MouseButton::Left)
        InputQueue::PostTouch(MouseFinger, down ? TouchPhase::Began : TouchPhase::Ended,
                              ScreenPoint(event.button.x, event.button.y, _pixelsPerPoint));
    else if (button)
        InputQueue::PostMouseButton(*button, down);
}

void Window::HandleMouseMotion(const SDL_Event& event) {
    const Vector2 position = ScreenPoint(event.motion.x, event.motion.y, _pixelsPerPoint);
    if (_mouseIsFinger)
        InputQueue::PostTouch(MouseFinger, TouchPhase::Moved, position);
    else
        InputQueue::PostMouseMove(position,
                                  {event.motion.xrel * _pixelsPerPoint, -event.motion.yrel * _pixelsPerPoint});
}

void Window::ApplyCursor() {
    const bool focused = SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS;
    const bool relative = focused && !Input::IsCursorVisible() && !_mouseIsFinger;
    if (relative == static_cast<bool>(SDL_GetRelativeMouseMode())) return;
    // The cursor comes back where it vanished.
    const Vector2 position = Input::MousePosition();
    if (!relative)
        SDL_WarpMouseInWindow(_window, static_cast<int>(position.x / _pixelsPerPoint),
                              static_cast<int>((Screen::Height() - 1 - position.y) / _pixelsPerPoint));
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

} // namespace Engine

#if __has_feature(address_sanitizer)
/// The desktop library's D-Bus connection leaves a read buffer of the D-Bus library behind when it stops, and the
/// graphics driver a few allocations of its own: leaks out of our reach, which would end every sanitized run that
/// opened, or tried to open, a window with a failing exit code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:_dri.so\n";
}

/// Nor does a list of what was suppressed belong in what the program says at its end.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
