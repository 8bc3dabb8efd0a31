#pragma once
#include "engine/render/Picture.h"

/// The frame as a whole.
namespace Engine::Rendering {

struct FrameCounts {
    int drawCalls = 0;
    int triangles = 0;
    /// Processor time spent inside the graphics driver on this thread, which a software renderer makes large.
    double driverSeconds = 0;
    /// How many times that time was measured: each is two readings of the thread's clock.
    int driverSpans = 0;
};

/// Draws the enabled cameras in order, then the overlays, then the developer interface. The run loop calls it after
/// the late-frame hooks. It costs nothing with the null device, and nothing in the game depends on its being called.
void DrawFrame();
/// Has `prepare` run at the start of every frame that is really drawn.
bool BeforeDrawing(void (*prepare)());
/// Draws the scene as it stands and reads the screen back: `Screenshot().SavePng(file)`.
Picture Screenshot();
FrameCounts LastFrame();

inline constexpr int HighestQualityLevel = 5;
/// Levels 0 and 1 have sun shadows of static things only, drawn once, and blob shadows under the rest. From 2
/// everything casts shadows, and from 3 edges are smoothed. Higher levels keep detailed models further away.
int QualityLevel();
void SetQualityLevel(int level);

} // namespace Engine::Rendering
