#pragma once
#include <string>

namespace Engine {

/// Where a program shows its frames and gets its input. This base is the headless one, which does neither.
class Display {
public:
    virtual ~Display() = default;

    /// Passes on what happened since the last call: input, resizing, minimising, closing.
    virtual void PollEvents() {}
    /// Draws the frame and shows it.
    virtual void Present() {}
    virtual void Minimize() {}
    virtual void OpenLink(const std::string& /*link*/) {}
    virtual float PixelsPerPoint() const { return 1; }
};

} // namespace Engine
