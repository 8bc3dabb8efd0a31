#pragma once
#include <cstdint>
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

/// What a reading of `CheapThreadProcessorSeconds` needs to take no call, kept for each thread in one cache line: the
/// last exact reading (the anchor), the processor's time-stamp counter then, and the sequence of the page that the
/// kernel rewrites at each switch of the thread. While that sequence holds, the thread has run without a break since
/// the anchor, and its time has advanced as the counter has.
struct alignas(64) ThreadClockAnchor {
    /// Null, and `nanosecondsPerTick` 0, where the counter cannot serve: every reading then takes a call.
    const volatile uint32_t* sequence = nullptr;
    uint32_t sequenceAtAnchor = 1;
    uint64_t ticksAtAnchor = 0;
    int64_t nanosecondsAtAnchor = 0;
    /// The last reading, which the clock never goes below.
    int64_t lastNanoseconds = 0;
    double nanosecondsPerTick = 0;
};

inline constinit thread_local ThreadClockAnchor threadClockAnchor;

/// Reads the clock where the counter does not serve, or the thread has been switched since the anchor.
double CheapThreadProcessorSecondsSlowly();

/// The same clock, cheap enough to read around every call into the graphics driver: while the thread runs without
/// being switched out, a read costs no system call, and where the processor's time-stamp counter keeps a steady rate,
/// no call into the system's library either, nor its pages: a few tens of nanoseconds, most of them the counter's
/// ordered read. Over a span it gives what `ThreadProcessorSeconds` does, and more by time that the processor was
/// taken from the thread without a switch (a virtual machine's host running something else, an interrupt), which falls
/// in the span where it happened; the exact reading after the next switch gives that back, so that a span that holds
/// one can come out short by as much. Compare its readings only with each other.
///
/// The reading is taken after the thread's state is in the cache: around a call into the driver, which leaves the
/// cache cold, the wait for it falls before the call's end is read, not after.
inline double CheapThreadProcessorSeconds() {
#if defined(__x86_64__)
    ThreadClockAnchor& anchor = threadClockAnchor;
    if (anchor.nanosecondsPerTick > 0) {
        [[maybe_unused]] const uint32_t inCache = *anchor.sequence;
        __builtin_ia32_lfence();
        const uint64_t ticks = __builtin_ia32_rdtsc();
        // A switch before the counter was read has changed the sequence by now.
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        if (*anchor.sequence == anchor.sequenceAtAnchor) {
            const double passed = static_cast<double>(ticks - anchor.ticksAtAnchor) * anchor.nanosecondsPerTick;
            anchor.lastNanoseconds = anchor.nanosecondsAtAnchor + static_cast<int64_t>(passed);
            return static_cast<double>(anchor.lastNanoseconds) / 1e9;
        }
    }
#endif
    return CheapThreadProcessorSecondsSlowly();
}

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
