#pragma once
#include <ctime>

namespace Engine {

/// The processor time of the calling thread, in seconds. Waiting and being pre-empted add nothing to it, so that it
/// measures work on a busy machine too.
inline double ThreadProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

/// The processor time of all the process's threads, in seconds: with a software renderer, mostly its rasterizer's.
inline double ProcessProcessorSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

} // namespace Engine
