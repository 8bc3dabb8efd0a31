#pragma once
#include "engine/render/Drawing.h"
#include "engine/system/ProcessorTime.h"
#include "engine/system/RunLoop.h"

namespace Engine {

/// Counts the processor time of the calling scope as the graphics driver's, which benchmarks tell apart from the
/// game's own. It goes around calls that do real work, not around every state change, and only while a benchmark
/// measures: the thread's clock costs a few tens of nanoseconds a reading, and a system call after each switch.
class DriverTime {
public:
    DriverTime() : _start(RunLoop::IsMeasuring() ? CheapThreadProcessorSeconds() : NotTimed) {}
    ~DriverTime() {
        if (_start != NotTimed) Drawing::AddDriverSeconds(CheapThreadProcessorSeconds() - _start);
    }
    DriverTime(const DriverTime&) = delete;
    DriverTime& operator=(const DriverTime&) = delete;

private:
    static constexpr double NotTimed = -1;
    double _start;
};

} // namespace Engine
