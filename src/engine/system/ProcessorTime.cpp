#include "engine/system/ProcessorTime.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <linux/perf_event.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace Engine {
namespace {

int64_t Nanoseconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

/// The calling thread's processor time, read without a call.
///
/// A task-clock event attached to the thread has its first page rewritten, under the sequence in its `lock`, each
/// time the thread is switched out or in. The page's own times are those of the last switch: without a call they
/// cannot be brought up to date where the kernel gives no time-stamp counter rate (a virtual machine's scheduler
/// clock has none), nor from a count, which a software event does not expose. But a `lock` unchanged since an exact
/// reading means that the thread has run without a break since, so that its processor time has advanced as a clock
/// of steady rate has: the processor's time-stamp counter where it is invariant (read inline, see
/// `CheapThreadProcessorSeconds`), else the raw monotonic clock, which the system reads without a call. The
/// counter's rate is measured against that clock at each exact reading, and serves once they lie far enough apart.
/// A change costs one exact reading.
class ThreadClock {
public:
    constexpr ThreadClock() = default;
    ThreadClock(const ThreadClock&) = delete;
    ThreadClock& operator=(const ThreadClock&) = delete;

    /// In nanoseconds, where the inline reading could not serve.
    int64_t Now() {
        if (_page == nullptr && !Open()) return Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
        ThreadClockAnchor& anchor = threadClockAnchor;
        if (anchor.nanosecondsPerTick == 0) {
            const int64_t wall = Nanoseconds(CLOCK_MONOTONIC_RAW);
            // A switch before the wall clock was read has changed the lock by now.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (_page->lock == anchor.sequenceAtAnchor)
                return anchor.lastNanoseconds = anchor.nanosecondsAtAnchor + (wall - _anchorWall);
        }
        return anchor.lastNanoseconds = Anchor();
    }

    /// In nanoseconds from the exact clock's start: the page's count at its last rewrite, or the exact clock where the
    /// thread has not been switched since the last call. Null where the page cannot be had.
    std::optional<int64_t> AtLastSwitch() {
        if (_page == nullptr && !Open()) return std::nullopt;
        for (;;) {
            const uint32_t lock = _page->lock;
            std::atomic_signal_fence(std::memory_order_seq_cst);
            const int64_t count = _page->offset;
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (lock % 2 != 0 || _page->lock != lock) continue;
            if (std::exchange(_lockAtLastSwitch, lock) == lock) return Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
            return count + _countToExact;
        }
    }

    /// A forked child's only thread starts again from nothing, and its parent's event, which would follow the
    /// parent's thread, is not mapped in the child.
    void Forget() {
        Close();
        _tried = false;
        _anchorWall = _ahead = _countToExact = 0;
        _lockAtLastSwitch = NoLock;
        _rate = {};
        threadClockAnchor = {};
    }

    void Close();

private:
    /// The kernel holds `lock` odd while it rewrites the page, so this matches no page.
    static constexpr uint32_t NoLock = 1;
    /// How far apart two exact readings must lie for the counter's rate between them to serve: the error of a pair of
    /// readings, some tens of nanoseconds, is then a few parts in ten million of it.
    static constexpr int64_t RateBaseNanoseconds = 200'000'000;
    /// Beyond this the rate's error is under a part in ten million, and the wall clock is no longer read.
    static constexpr int64_t RateSettledNanoseconds = 10'000'000'000;
    /// A reading of the wall clock takes some tens of nanoseconds: a few hundred ticks of a counter of some gigahertz.
    static constexpr uint64_t MostTicksAroundAReading = 2'000;

    bool Open();
    int64_t Anchor();
    void MeasureRate(uint64_t ticks, int64_t wall);

    const volatile perf_event_mmap_page* _page = nullptr;
    int _descriptor = -1;
    bool _tried = false;
    /// The raw monotonic clock at the last exact reading.
    int64_t _anchorWall = 0;
    /// How far this clock has run ahead of the exact one.
    int64_t _ahead = 0;
    /// The exact clock less the page's count, as the page was opened; and the lock at the last `AtLastSwitch`.
    int64_t _countToExact = 0;
    uint32_t _lockAtLastSwitch = NoLock;
    /// The counter and the raw monotonic clock at the first exact reading, from which the counter's rate is measured,
    /// and whether it can serve at all.
    struct {
        uint64_t ticks = 0;
        int64_t wall = 0;
        bool usable = false;
        bool settled = false;
    } _rate;
};

// Trivially destroyed, so that a reading finds it with no check that it was made; a thread that opens its page
// makes a `ClosedAtExit` too.
constinit thread_local ThreadClock threadClock;

/// Gives back the thread's page and event as the thread ends.
struct ClosedAtExit {
    ClosedAtExit() = default;
    ClosedAtExit(const ClosedAtExit&) = delete;
    ClosedAtExit& operator=(const ClosedAtExit&) = delete;
    ~ClosedAtExit() { threadClock.Close(); }
};

/// The processor's time-stamp counter, where it keeps one rate whatever the processor's speed and sleep, and this
/// process may read it.
bool CounterIsSteady() {
#if defined(__x86_64__)
    constexpr unsigned PowerLeaf = 0x8000'0007, InvariantCounter = 1u << 8;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid_max(0x8000'0000, nullptr) < PowerLeaf || !__get_cpuid(PowerLeaf, &eax, &ebx, &ecx, &edx))
        return false;
    int readable = 0;
    return (edx & InvariantCounter) != 0 && prctl(PR_GET_TSC, &readable) == 0 && readable == PR_TSC_ENABLE;
#else
    return false;
#endif
}

uint64_t Ticks() {
#if defined(__x86_64__)
    return __builtin_ia32_rdtsc();
#else
    return 0;
#endif
}

size_t PageBytes() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

/// False, for good, where the system refuses the event (`perf_event_paranoid` 3, a sandbox) or does not rewrite its
/// page at a switch: the thread then reads the exact clock.
bool ThreadClock::Open() {
    if (std::exchange(_tried, true)) return false;
    static const bool forgetsOnFork = pthread_atfork(nullptr, nullptr, [] { threadClock.Forget(); }) == 0;
    if (!forgetsOnFork) return false;
    perf_event_attr event{};
    event.size = sizeof event;
    event.type = PERF_TYPE_SOFTWARE;
    event.config = PERF_COUNT_SW_TASK_CLOCK;
    _descriptor = static_cast<int>(syscall(SYS_perf_event_open, &event, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
    if (_descriptor < 0) return false;
    static thread_local ClosedAtExit closes;
    void* page = mmap(nullptr, PageBytes(), PROT_READ, MAP_SHARED, _descriptor, 0);
    if (page == MAP_FAILED) {
        Close();
        return false;
    }
    _page = static_cast<const volatile perf_event_mmap_page*>(page);
    threadClockAnchor.sequence = &_page->lock;
    _rate.usable = CounterIsSteady();
    // A sleep always switches the thread out.
    const uint32_t before = _page->lock;
    const timespec moment{0, 1000};
    nanosleep(&moment, nullptr);
    if (_page->lock == before) {
        Close();
        return false;
    }
    // Just switched in, the thread has run for a moment since the count was written.
    _countToExact = Nanoseconds(CLOCK_THREAD_CPUTIME_ID) - _page->offset;
    return true;
}

int64_t ThreadClock::Anchor() {
    ThreadClockAnchor& anchor = threadClockAnchor;
    for (;;) {
        const uint32_t lock = _page->lock;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        const int64_t exact = Nanoseconds(CLOCK_THREAD_CPUTIME_ID) + _ahead;
        const uint64_t ticks = Ticks();
        const int64_t wall = _rate.settled ? 0 : Nanoseconds(CLOCK_MONOTONIC_RAW);
        const uint64_t ticksAfterWall = _rate.settled ? ticks : Ticks();
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (lock % 2 != 0 || _page->lock != lock) continue;
        // Time taken from the thread without a switch was counted where it fell; giving it back now would move the
        // clock backwards, and shorten whatever span is open.
        _ahead += std::max<int64_t>(0, anchor.lastNanoseconds - exact);
        anchor.nanosecondsAtAnchor = std::max(exact, anchor.lastNanoseconds);
        anchor.ticksAtAnchor = ticks;
        anchor.sequenceAtAnchor = lock;
        _anchorWall = wall;
        // The counter is paired with the wall clock only where nothing came between their readings, such as the
        // host taking the processor for a while: that would be an error of its whole length in the rate.
        if (ticksAfterWall - ticks <= MostTicksAroundAReading) MeasureRate(ticks + (ticksAfterWall - ticks) / 2, wall);
        return anchor.nanosecondsAtAnchor;
    }
}

void ThreadClock::MeasureRate(uint64_t ticks, int64_t wall) {
    if (!_rate.usable || _rate.settled) return;
    if (_rate.ticks == 0) {
        _rate.ticks = ticks;
        _rate.wall = wall;
        return;
    }
    if (wall - _rate.wall < RateBaseNanoseconds || ticks <= _rate.ticks) return;
    threadClockAnchor.nanosecondsPerTick =
        static_cast<double>(wall - _rate.wall) / static_cast<double>(ticks - _rate.ticks);
    _rate.settled = wall - _rate.wall >= RateSettledNanoseconds;
}

void ThreadClock::Close() {
    threadClockAnchor.sequence = nullptr;
    threadClockAnchor.nanosecondsPerTick = 0;
    if (_page != nullptr) munmap(const_cast<perf_event_mmap_page*>(_page), PageBytes());
    if (_descriptor >= 0) close(_descriptor);
    _page = nullptr;
    _descriptor = -1;
}

} // namespace

double CheapThreadProcessorSecondsSlowly() {
    return static_cast<double>(threadClock.Now()) / 1e9;
}

std::optional<double> ThreadProcessorSecondsAtLastSwitch() {
    const auto count = threadClock.AtLastSwitch();
    if (!count) return std::nullopt;
    return static_cast<double>(*count) / 1e9;
}

} // namespace Engine
