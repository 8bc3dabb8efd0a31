#pragma once
#include "engine/system/Display.h"

#include <functional>
#include <memory>

/// Runs the frames of a program, for its `main`.
namespace Engine::RunLoop {

/// Until it is given one, a program is headless.
void SetDisplay(std::unique_ptr<Display> display);
Display& CurrentDisplay();

/// Makes SIGINT and SIGTERM quit the application after the frame, and a broken pipe an ordinary error.
/// A crash prints the stack.
void CatchSignals();

/// Runs frames in real time until the application quits.
void Run();
/// Waits until the target frame rate allows the next frame, and runs it.
void RunFrame();
/// The calling thread's processor time as the last frame's wait began, in seconds, for a program that keeps the cost
/// of its frames: from the first call on, each frame reads it as its wait ends, without a system call where the
/// system allows.
double ProcessorSecondsAtWait();
/// For benchmarks: frames follow each other as fast as they can, with no wait for the screen, and an offscreen display
/// draws each one as a window would.
void SetMeasuring(bool measuring);
bool IsMeasuring();

/// The length of a frame on the driven clock.
inline constexpr double DrivenFrameSeconds = 1.0 / 30;
/// Runs one frame on the driven clock, without drawing. It waits only while an `OutsideWait` is held.
void RunDrivenFrame();

void SetPaused(bool paused);

/// Ends the world, closes the display and gives the exit code.
int Finish();

/// A program's life after its command line: catches the signals, runs `play`, and finishes. A failure that escapes
/// `play` is logged and quits with `BadOptionExitCode` when an argument was wrong, else with 1.
int RunProgram(const std::function<void()>& play);

} // namespace Engine::RunLoop
