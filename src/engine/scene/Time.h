#pragma once

/// The frame loop's clocks, in seconds. The wall clock is `Clock` (base/DateTime.h).
namespace Engine::Time {

inline constexpr float PhysicsStepLength = 0.02f;
/// A longer frame counts as this long for scaled time, so that a stall does not run hundreds of physics steps.
inline constexpr float MaxDelta = 1.0f / 3;

/// Scaled time at the start of this frame; inside a physics step, that step's time.
float Now();
/// The scaled length of this frame; inside a physics step, the step's length.
float Delta();
float UnscaledNow();
float UnscaledDelta();
/// The time of the latest physics step.
float PhysicsNow();
/// Time since the program started, read now. On a driven clock it moves only between frames. A double, so that a
/// server that has run for weeks still tells one physics step from the next.
double RealNow();
int FrameCount();

/// 1 by default, and again whenever a scene replaces the others.
float Scale();
void SetScale(float scale);

} // namespace Engine::Time
