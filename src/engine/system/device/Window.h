#pragma once
#include "engine/system/Display.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

/// The game's resizable desktop window. Drawing goes into it for as long as it exists.
class Window final : public Display {
public:
    struct Options {
        std::string title;
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        /// The mouse acts as one finger on a touch screen.
        bool mouseIsFinger = false;
    };

    /// Throws when there is no desktop, or it offers no OpenGL ES 3.0.
    explicit Window(const Options& options);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PollEvents() override;
    void Present() override;
    void Show() override;
    void Minimize() override;
    void OpenLink(const std::string& link) override;
    float PixelsPerPoint() const override { return _pixelsPerPoint; }

private:
    void ReadSize();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void HandleMouseButton(const SDL_Event& event);
    void HandleMouseMotion(const SDL_Event& event);
    void ApplyCursor();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _mouseIsFinger;
    float _pixelsPerPoint = 1;
    int _swapInterval = -1;
    /// Drawn, and not shown yet.
    bool _framePending = false;
};

} // namespace Engine
