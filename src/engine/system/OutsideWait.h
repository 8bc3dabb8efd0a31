#pragma once
#include <atomic>

namespace Engine {

/// Hold one while an answer from another process or thread is awaited. A driven clock runs no faster than real time
/// meanwhile, so that the game's time-outs do not expire before the answer could have come.
class OutsideWait {
public:
    OutsideWait() { ++_count; }
    OutsideWait(const OutsideWait&) : OutsideWait() {}
    OutsideWait& operator=(const OutsideWait&) = default;
    ~OutsideWait() { --_count; }

    static bool Any() { return _count > 0; }

private:
    static inline std::atomic<int> _count = 0;
};

} // namespace Engine
