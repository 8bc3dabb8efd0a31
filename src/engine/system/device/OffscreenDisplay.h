#pragma once
#include "engine/system/Display.h"

namespace Engine {

/// Can draw without a desktop, and does so only when a screenshot is taken, or for a benchmark that measures frames.
class OffscreenDisplay final : public Display {
public:
    OffscreenDisplay();
    ~OffscreenDisplay() override;

    void Present() override;
    void Show() override;

private:
    bool _framePending = false;
};

} // namespace Engine
