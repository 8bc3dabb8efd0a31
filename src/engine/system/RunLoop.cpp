#include "engine/system/RunLoop.h"

#include "base/CommandLine.h"
#include "base/DateTime.h"
#include "base/Error.h"
#include "base/Log.h"
#include "engine/audio/Sound.h"
#include "engine/input/InputQueue.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Clocks.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"
#include "engine/system/OutsideWait.h"
#include "engine/system/ProcessorTime.h"

#include <csignal>
#include <ctime>
#include <execinfo.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Engine {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Duration = std::chrono::duration<double>;

constexpr int DefaultFrameRate = 60;

std::unique_ptr<Display> display = std::make_unique<Display>();
/// Set by the signal handler too.
std::atomic<bool> quitting = false;
int exitCode = 0;
bool paused = false;
bool measuring = false;
std::optional<SteadyClock::time_point> lastFrame;
bool keepsProcessorTime = false;
double processorSecondsAtWait = 0;
SteadyClock::time_point nextFrame;

SteadyClock::duration Ticks(double seconds) {
    return std::chrono::duration_cast<SteadyClock::duration>(Duration(seconds));
}

/// Gives the time since the previous frame.
/// Until the steady clock reaches `due`, without reading it first. Interrupted by a signal, it sleeps on unless that
/// asked to quit.
void SleepUntil(SteadyClock::time_point due) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
    const timespec until{.tv_sec = static_cast<time_t>(sinceEpoch / 1'000'000'000),
                         .tv_nsec = static_cast<long>(sinceEpoch % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR && !quitting) {
    }
}

double ProcessorSecondsNow() {
    const auto atSwitch = ThreadProcessorSecondsAtLastSwitch();
    return atSwitch ? *atSwitch : ThreadProcessorSeconds();
}

double WaitForFrame() {
    if (!measuring) {
        // A frame that is due later is shown now, so that the wait does not hold it back too.
        if (!RenderDevice::NeverDraws() && SteadyClock::now() < nextFrame) display->Show();
        SleepUntil(nextFrame);
    }
    if (keepsProcessorTime) processorSecondsAtWait = ProcessorSecondsNow();
    const auto now = SteadyClock::now();
    const int rate = Application::TargetFrameRate();
    const auto length = Ticks(1.0 / (rate > 0 ? rate : DefaultFrameRate));
    // Keeps the beat through small delays, but does not hurry to make up for a long one.
    nextFrame = std::max(nextFrame + length, now + length / 2);
    const Duration passed = lastFrame ? now - *lastFrame : length;
    lastFrame = now;
    return passed.count();
}

void PrintStackAndDie(int signal) {
    constexpr int MaxDepth = 24;
    void* frames[MaxDepth];
    backtrace_symbols_fd(frames, backtrace(frames, MaxDepth), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Advance(double seconds) {
    if (!paused) return FrameLoop::Step(seconds);
    if (!clocks.driven) return;
    clocks.realOffset += seconds;
    Clock::Advance(TimeSpan::FromTicks(std::llround(seconds * TimeSpan::TicksPerSecond)));
}

} // namespace

ENGINE_ON_RESET([] {
    quitting = paused = false;
    measuring = false;
    exitCode = 0;
})

void Application::Quit(int code) {
    if (!quitting.exchange(true)) exitCode = code;
}

bool Application::IsQuitting() {
    return quitting;
}

bool Application::IsPaused() {
    return paused;
}

namespace RunLoop {

void SetDisplay(std::unique_ptr<Display> newDisplay) {
    display = std::move(newDisplay);
}

Display& CurrentDisplay() {
    return *display;
}

void CatchSignals() {
    for (const int number : {SIGINT, SIGTERM}) std::signal(number, [](int) { quitting = true; });
    std::signal(SIGPIPE, SIG_IGN);
    // The sanitizers print a better stack themselves.
    if (__has_feature(address_sanitizer)) return;
    // The first use loads a library, which a crashed program may be unable to do.
    void* frame = nullptr;
    backtrace(&frame, 1);
    for (const int number : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGTRAP}) std::signal(number, PrintStackAndDie);
}

void Run() {
    while (!quitting) RunFrame();
}

void RunFrame() {
    const double seconds = WaitForFrame();
    // A program that never draws has no screen to show on or hear from.
    const bool draws = !RenderDevice::NeverDraws();
    if (draws) display->PollEvents();
    Advance(seconds);
    if (!draws) return;
    // The last frame was being finished while the game went on: a software renderer's threads filled in its last
    // pixels, a graphics card drew it. Shown only now, the wait for it is mostly over.
    display->Show();
    if (!paused) display->Present();
}

double ProcessorSecondsAtWait() {
    if (!std::exchange(keepsProcessorTime, true)) processorSecondsAtWait = ProcessorSecondsNow();
    return processorSecondsAtWait;
}

void SetMeasuring(bool on) {
    measuring = on;
}

bool IsMeasuring() {
    return measuring;
}

void RunDrivenFrame() {
    const auto due = SteadyClock::now() + Ticks(DrivenFrameSeconds);
    while (OutsideWait::Any() && SteadyClock::now() < due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lastFrame.reset();
    display->PollEvents();
    Advance(DrivenFrameSeconds);
}

void SetPaused(bool pause) {
    if (std::exchange(paused, pause) == pause) return;
    Log::Info("{}", pause ? "The device paused the game" : "The game goes on after the device's pause");
    if (pause) InputQueue::PostFocusLost();
    Sound::SetPaused(pause);
    World::SetPaused(pause);
}

int Finish() {
    World::Quit();
    display = std::make_unique<Display>();
    return exitCode;
}

int RunProgram(const std::function<void()>& play) {
    CatchSignals();
    try {
        play();
    } catch (const std::exception& problem) {
        Log::Error("{}", problem.what());
        Application::Quit(KindOf(std::current_exception()) == ErrorKind::Argument ? BadOptionExitCode : 1);
    }
    return Finish();
}

} // namespace RunLoop
} // namespace Engine
