#include "engine/system/ProcessorTime.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Engine;
using namespace std::chrono_literals;

namespace {

/// What a span of this thread's work gave on each clock, in seconds.
struct Advance {
    double cheap = 0, exact = 0;
};

/// The cheap clock's span encloses the exact one's.
template <typename Action> Advance Over(Action&& action) {
    const double cheapStart = CheapThreadProcessorSeconds(), exactStart = ThreadProcessorSeconds();
    action();
    const double exact = ThreadProcessorSeconds() - exactStart;
    return {CheapThreadProcessorSeconds() - cheapStart, exact};
}

/// Spins, reading the cheap clock as the driver's spans do, until the thread has worked `seconds`.
void Work(double seconds) {
    const double end = ThreadProcessorSeconds() + seconds;
    double last = CheapThreadProcessorSeconds();
    while (ThreadProcessorSeconds() < end) {
        for (int read = 0; read < 100; ++read) {
            const double now = CheapThreadProcessorSeconds();
            ASSERT_GE(now, last);
            last = now;
        }
    }
}

/// Works for `seconds`, sleeps, and works as long again.
void WorkAroundASleep(double seconds, std::chrono::milliseconds asleep) {
    Work(seconds);
    std::this_thread::sleep_for(asleep);
    Work(seconds);
}

/// Time that a virtual machine's host takes from the thread counts on the cheap clock alone.
constexpr double Slack = 0.005;
/// The raw monotonic clock and the scheduler's may differ in rate by some parts in a million.
constexpr double Rounding = 1e-5;

void ExpectFollows(const Advance& advance) {
    EXPECT_GE(advance.cheap, advance.exact - Rounding);
    EXPECT_LE(advance.cheap, advance.exact * 1.05 + Slack);
}

/// Reads the clock across sleeps until it reads the processor's counter, as it does once two of its exact readings
/// lie far enough apart to give the counter's rate. False where the counter cannot serve.
bool ReadsTheCounter() {
    const auto start = std::chrono::steady_clock::now();
    while (threadClockAnchor.nanosecondsPerTick == 0 && std::chrono::steady_clock::now() - start < 2s) {
        CheapThreadProcessorSeconds();
        std::this_thread::sleep_for(20ms);
    }
    return threadClockAnchor.nanosecondsPerTick > 0;
}

/// Keeps the calling thread on the processor that it is on, for as long as it lives.
class Pinned {
public:
    Pinned() {
        pthread_getaffinity_np(pthread_self(), sizeof _was, &_was);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    }
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;
    ~Pinned() { pthread_setaffinity_np(pthread_self(), sizeof _was, &_was); }

    void Pin(std::thread& other) const {
        cpu_set_t mine;
        pthread_getaffinity_np(pthread_self(), sizeof mine, &mine);
        pthread_setaffinity_np(other.native_handle(), sizeof mine, &mine);
    }

private:
    cpu_set_t _was{};
};

} // namespace

TEST(ProcessorTime, TheCheapClockCountsWorkAsTheExactOneDoes) {
    for (int round = 0; round < 4; ++round) {
        ExpectFollows(Over([] { Work(0.02); }));
        std::this_thread::sleep_for(1ms);
    }
}

TEST(ProcessorTime, TheCounterCountsWorkAndSleepAsTheExactClockDoes) {
    if (!ReadsTheCounter()) GTEST_SKIP() << "The processor's counter has no steady rate here";
    // Each span starts just after a switch, as time that the host took from the thread before it would be given back
    // from the next exact reading's share, which could make a span that holds one short by that much.
    const auto afterASwitch = [](const auto& action) {
        std::this_thread::sleep_for(1ms);
        return Over(action);
    };
    for (int round = 0; round < 4; ++round) {
        ExpectFollows(afterASwitch([] { Work(0.01); }));
        const Advance asleep = afterASwitch([] { WorkAroundASleep(0.002, 20ms); });
        ExpectFollows(asleep);
        EXPECT_LT(asleep.cheap, 0.015);
    }
    EXPECT_GT(threadClockAnchor.nanosecondsPerTick, 0) << "the clock went back to the system's library";
}

TEST(ProcessorTime, TheCheapClockStandsStillWhileTheThreadSleeps) {
    const Advance advance = Over([] { WorkAroundASleep(0.005, 50ms); });
    ExpectFollows(advance);
    EXPECT_LT(advance.cheap, 0.03);
}

TEST(ProcessorTime, TheCheapClockLeavesOutAnotherThreadBusyOnTheSameProcessor) {
    // Sharing one processor, each thread waits while the other runs: this one's time is some half of what passes.
    const Pinned pinned;
    std::atomic<bool> stop = false;
    std::thread other([&stop] {
        while (!stop.load(std::memory_order_relaxed)) {
        }
    });
    pinned.Pin(other);
    const auto start = std::chrono::steady_clock::now();
    const Advance advance = Over([] { Work(0.06); });
    const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    other.join();
    ExpectFollows(advance);
    // Where the processors could not be shared, as under some sandboxes, the rest still holds.
    if (passed > 1.5 * advance.exact) EXPECT_LT(advance.cheap, 0.75 * passed);
}

TEST(ProcessorTime, AForkedChildCountsOnlyItsOwnTime) {
    CheapThreadProcessorSeconds();
    const pid_t child = fork();
    if (child == 0) {
        const Advance advance = Over([] { std::this_thread::sleep_for(50ms); });
        _exit(advance.cheap < 0.03 && advance.cheap >= advance.exact - Rounding ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
}

TEST(ProcessorTime, AReadingAfterASleepGivesTheTimeAsTheSleepBegan) {
    if (!ThreadProcessorSecondsAtLastSwitch()) GTEST_SKIP() << "The system gives no page of the thread's switches";
    // The page's count starts where the exact clock stood, give or take a moment, so spans are compared.
    std::this_thread::sleep_for(1ms);
    double lastReading = ThreadProcessorSecondsAtLastSwitch().value(), lastExact = ThreadProcessorSeconds();
    for (int round = 0; round < 4; ++round) {
        // Spans of different lengths, which a count from an earlier switch would not give.
        Work(0.002 * (round + 1));
        const double asleep = ThreadProcessorSeconds();
        std::this_thread::sleep_for(2ms);
        const double reading = ThreadProcessorSecondsAtLastSwitch().value();
        EXPECT_NEAR(reading - lastReading, asleep - lastExact, 0.0005);
        lastReading = reading;
        lastExact = ThreadProcessorSeconds();
    }
}
