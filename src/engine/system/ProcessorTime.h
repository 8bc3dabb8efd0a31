#pragma once
#include <ctime>
#include <optional>

namespace Engine {

/// The processor time of the calling thread, in seconds. Waiting and being pre-empted add nothing to it, so that it
/// measures work on a busy machine too. Each read is a system call.
inline double ThreadProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

/// The same clock, cheap enough to read around every call into the graphics driver: while the thread runs without
/// being switched out, a read costs no system call. Over any span it gives at least what `ThreadProcessorSeconds`
/// does; it gives more only by time that the processor was taken from the thread without a switch (a virtual
/// machine's host running something else, an interrupt), which falls in the span where it happened. Compare its
/// readings only with each other.
double CheapThreadProcessorSeconds();

/// The calling thread's processor time when it was last switched in, in seconds, read without a system call; null
/// where the system gives no such reading (see `CheapThreadProcessorSeconds`). Read just after a sleep, it is the
/// thread's time as the sleep began. Where the thread has not been switched since the last reading (a sleep whose
/// time had passed already), it is the exact time now, at the cost of a call.
std::optional<double> ThreadProcessorSecondsAtLastSwitch();

/// The processor time of all the process's threads, in seconds: with a software renderer, mostly its rasterizer's.
inline double ProcessProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

} // namespace Engine
