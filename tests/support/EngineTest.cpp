/*
 * Drives the engine's frame loop from a test and swaps in small sets of content. Waiting is
 * counted either in fixed frames of game time or against the real clock, and both end in the same
 * frame step. Questions about the log and the test's folder go to the current TestScope. Content
 * is written below that folder and compiled there, and becomes the engine's data only if it has no
 * problems.
 */
#include "support/EngineTest.h"

#include "base/Files.h"
#include "base/Text.h"
#include "engine/assets/Resources.h"
#include "engine/pack/ContentCompiler.h"
#include "engine/scene/FrameLoop.h"
#include "support/TestScope.h"

#include <chrono>
#include <thread>

namespace {

// Emptied first, so that files from an earlier call in the same test are not compiled along.
std::filesystem::path WriteContent(const TestContent& files) {
    const std::filesystem::path folder = TestFolder() / "content";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : files) Files::WriteAtomically(folder / name, text);
    return folder;
}

// Rounds, because a quotient just below a whole number would otherwise lose a frame; 0.5 s makes
// 25 frames.
int FramesIn(double seconds) {
    return static_cast<int>(std::lround(seconds / TestFrameSeconds));
}

} // namespace

void StepFrames(int count) {
    for (int i = 0; i < count; ++i) Engine::FrameLoop::Step(TestFrameSeconds);
}

void StepSeconds(double seconds) {
    StepFrames(FramesIn(seconds));
}

bool StepUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the first step and again after the last: 0.1 s allows five
    // steps and six tests.
    for (int left = FramesIn(seconds); !condition(); --left) {
        if (left <= 0) return false;
        StepFrames();
    }
    return true;
}

bool StepUntilReal(const std::function<bool()>& condition, double seconds) {
    using namespace std::chrono;
    // The game's clock keeps pace with the real one, so that its time-outs mean what they say.
    constexpr auto Pause = milliseconds(2);
    for (const auto deadline = steady_clock::now() + duration<double>(seconds); !condition();) {
        // Comes after the condition, so one that holds by now counts even when the deadline has
        // passed.
        if (steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(Pause);
        Engine::FrameLoop::Step(duration<double>(Pause).count());
    }
    return true;
}

std::vector<std::string> TakeFaults() {
    return TestScope::Current().TakeFaults();
}
bool WasLogged(std::string_view text) {
    return TestScope::Current().WasLogged(text);
}
int TimesLogged(std::string_view text) {
    return TestScope::Current().TimesLogged(text);
}
std::filesystem::path TestFolder() {
    return TestScope::Current().Folder();
}

std::filesystem::path SourceFolder() {
    return std::filesystem::canonical(Files::ProgramFolder() / "../../..");
}

void UseContent(const TestContent& files) {
    Engine::ContentCompiler compiler(WriteContent(files));
    if (!compiler.Compile()) throw Error("The test's content has problems:\n" + Text::Join(compiler.Problems(), "\n"));
    compiler.WriteTo(TestFolder() / "data");
    Engine::Resources::SetDataFolder(TestFolder() / "data");
}

std::string ContentProblems(const TestContent& files) {
    // The outcome of compiling is not needed: no problems give an empty text. The engine's data
    // folder stays as it was.
    Engine::ContentCompiler compiler(WriteContent(files));
    compiler.Compile();
    return Text::Join(compiler.Problems(), "\n");
}
