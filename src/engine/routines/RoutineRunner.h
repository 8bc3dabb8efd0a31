#pragma once
#include "engine/scene/Component.h"

namespace Engine {

/// Resumes routines and makes delayed calls, for the frame loop.
class RoutineRunner {
public:
    enum class Moment { Frame, AfterPhysicsStep, EndOfFrame };

    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(RunningRoutine& routine);
    /// Those that are due at this moment, in the order started.
    static void Resume(Moment moment);
    static void RunDueCalls();

private:
    static void Step(RunningRoutine& routine);
};

} // namespace Engine
