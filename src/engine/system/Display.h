#pragma once
#include <string>

namespace Engine {

/// Where a program shows its frames and gets its input. This base is the headless one, which does neither.
class Display {
public:
    virtual ~Display() = default;

    /// Passes on what happened since the last call: input, resizing, minimising, closing.
    virtual void PollEvents() {}
    /// Draws the frame and hands it on, to be finished while the game goes on with the next one.
    virtual void Present() {}
    /// Waits until the frame presented last is finished and shows it, unless it was shown already.
    virtual void Show() {}
    virtual void Minimize() {}
    virtual void OpenLink(const std::string& /*link*/) {}
    virtual float PixelsPerPoint() const { return 1; }
};

} // namespace Engine
