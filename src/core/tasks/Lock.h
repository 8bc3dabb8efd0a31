#pragma once
#include "engine/routines/Routine.h"

namespace Framework {

/// Lets routines take turns: `const auto held = co_await lock.GetWaitTask();`. It does not exclude other threads, and
/// must outlive the routines that use it.
class Lock {
    struct Release {
        void operator()(Lock* lock) const { lock->Dispose(); }
    };

public:
    /// Holds the lock until it is reset or destroyed.
    using Held = std::unique_ptr<Lock, Release>;

    bool IsLocked() const { return _locked; }
    void Dispose() { _locked = false; }

    RoutineOf<Held> GetWaitTask() {
        while (_locked) co_await NextFrame{};
        _locked = true;
        co_return Held(this);
    }

private:
    bool _locked = false;
};

} // namespace Framework
