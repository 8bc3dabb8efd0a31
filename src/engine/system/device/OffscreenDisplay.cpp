#include "engine/system/device/OffscreenDisplay.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/GlContext.h"
#include "engine/system/RunLoop.h"

namespace Engine {

OffscreenDisplay::OffscreenDisplay() {
    GlContext::StartOffscreen();
}

OffscreenDisplay::~OffscreenDisplay() {
    GlContext::Stop();
}

void OffscreenDisplay::Present() {
    if (!RunLoop::IsMeasuring()) return;
    Rendering::DrawFrame();
    // As a window's swap does, this waits for the pixels.
    RenderDevice::Current().Finish();
}

} // namespace Engine
