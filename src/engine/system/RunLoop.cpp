#include "engine/system/RunLoop.h"

#include "engine/input/InputQueue.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"
#include "engine/system/OutsideWait.h"

#include <csignal>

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
std::optional<SteadyClock::time_point> lastFrame;
SteadyClock::time_point nextFrame;

SteadyClock::duration Ticks(double seconds) {
    return std::chrono::duration_cast<SteadyClock::duration>(Duration(seconds));
}

/// Gives the time since the previous frame.
double WaitForFrame() {
    std::this_thread::sleep_until(nextFrame);
    const auto now = SteadyClock::now();
    const int rate = Application::TargetFrameRate();
    const auto length = Ticks(1.0 / (rate > 0 ? rate : DefaultFrameRate));
    // Keeps the beat through small delays, but does not hurry to make up for a long one.
    nextFrame = std::max(nextFrame + length, now + length / 2);
    const Duration passed = lastFrame ? now - *lastFrame : length;
    lastFrame = now;
    return passed.count();
}

void Advance(double seconds) {
    if (!paused) FrameLoop::Step(seconds);
}

} // namespace

ENGINE_ON_RESET([] {
    quitting = paused = false;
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
}

void Run() {
    while (!quitting) RunFrame();
}

void RunFrame() {
    const double seconds = WaitForFrame();
    display->PollEvents();
    Advance(seconds);
    if (!paused) display->Present();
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
    if (pause) InputQueue::PostFocusLost();
    World::SetPaused(pause);
}

int Finish() {
    World::Quit();
    display = std::make_unique<Display>();
    return exitCode;
}

} // namespace RunLoop
} // namespace Engine
