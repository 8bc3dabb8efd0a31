/*
 * Binds EGL to the render device: either a `GlDevice` is installed over a context the caller has
 * made current, or a context without a surface is made here first. `display` and `context` are
 * shared by the functions, and `context` stays empty for a window, so that `Stop` leaves the
 * window's own context alone.
 */
#include "engine/render/device/GlContext.h"

#include "engine/render/device/GlDevice.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/core.h>
#include <utility>

namespace Engine::GlContext {
namespace {

EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;

void Require(bool succeeded, std::string_view step) {
    if (!succeeded) throw std::runtime_error(fmt::format("Cannot {} (EGL error {:#x})", step, eglGetError()));
}

} // namespace

void StartInWindow() {
    RenderDevice::Install(std::make_unique<GlDevice>(GlDevice::Output::Window));
}

void StartOffscreen() {
    Stop();
    display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    Require(display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr), "open a surfaceless display");
    Require(eglBindAPI(EGL_OPENGL_ES_API), "select OpenGL ES");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    Require(context != EGL_NO_CONTEXT, "create an OpenGL ES 3.0 context");
    Require(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context), "use the OpenGL ES context");
    // With no surface there is no default framebuffer, so the device must draw into one of its
    // own.
    RenderDevice::Install(std::make_unique<GlDevice>(GlDevice::Output::Memory));
}

void Stop() {
    // The device goes first, while the context it used is still current.
    RenderDevice::Install(nullptr);
    if (context == EGL_NO_CONTEXT) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, std::exchange(context, EGL_NO_CONTEXT));
}

} // namespace Engine::GlContext
