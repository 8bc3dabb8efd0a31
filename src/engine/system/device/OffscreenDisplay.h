#pragma once
#include "engine/render/device/GlContext.h"
#include "engine/system/Display.h"

namespace Engine {

/// Can draw without a desktop, and does so only when a screenshot is taken.
class OffscreenDisplay final : public Display {
public:
    OffscreenDisplay() { GlContext::StartOffscreen(); }
    ~OffscreenDisplay() override { GlContext::Stop(); }
};

} // namespace Engine
