#pragma once

namespace Engine {

/// The frame loop's time in full precision, for the engine's own waits. The game reads `Time`.
struct Clocks {
    double scaled = 0, scaledDelta = 0;
    double unscaled = 0, unscaledDelta = 0;
    double physics = 0;
    /// Added to real time: what passed between frames on a driven clock, and what keeps a change of clock seamless.
    double realOffset = 0;
    float scale = 1;
    int frame = 0;
    bool inPhysicsStep = false;
    bool driven = false;

    double Now() const { return inPhysicsStep ? physics : scaled; }
    double RealNow() const;

    /// Forgives the rounding in a sum of frames, so that five frames of 0.02 s are 0.1 s.
    static bool HasPassed(double moment, double now) { return now >= moment - 1e-6; }
};

extern Clocks clocks;

} // namespace Engine
