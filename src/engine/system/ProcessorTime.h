#pragma once
#include <ctime>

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

/// The processor time of all the process's threads, in seconds: with a software renderer, mostly its rasterizer's.
inline double ProcessProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

} // namespace Engine
