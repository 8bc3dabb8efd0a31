/*
 * Draws without a window: `Present` draws a frame only while the run loop is measuring, and `Show`
 * then waits until the device has finished it.
 */
#include "engine/system/device/OffscreenDisplay.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/GlContext.h"
#include "engine/system/RunLoop.h"

#include <utility>

namespace Engine {

OffscreenDisplay::OffscreenDisplay() {
    GlContext::StartOffscreen();
}

OffscreenDisplay::~OffscreenDisplay() {
    GlContext::Stop();
}

void OffscreenDisplay::Present() {
    // Marks nothing pending, so `Show` has no new frame to wait for.
    if (!RunLoop::IsMeasuring()) return;
    Rendering::DrawFrame();
    _framePending = true;
}

void OffscreenDisplay::Show() {
    // As a window's swap does, this waits for the pixels.
    if (std::exchange(_framePending, false)) RenderDevice::Current().Finish();
}

} // namespace Engine
