#pragma once

/// Starts and stops drawing through OpenGL ES 3.0. Without either start the null device stays in place.
///
/// A program with a window asks for an ES 3.0 context with a 24-bit depth buffer and no multisampling, makes it
/// current, calls `StartInWindow`, and then each frame: `Screen::SetSize` (in pixels), `Rendering::DrawFrame`, swap.
namespace Engine::GlContext {

/// Draws into the default framebuffer of the context that is current.
void StartInWindow();
/// Makes a context that needs no display, and draws into memory. Throws when the system has none to give.
void StartOffscreen();
/// Puts the null device back. Call it before the window's context is deleted.
void Stop();

} // namespace Engine::GlContext
