#include "app/StartUp.h"
#include "base/CommandLine.h"
#include "base/Log.h"
#include "base/Version.h"
#include "engine/assets/Preferences.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundOutput.h"
#include "engine/audio/device/SoundDevice.h"
#include "engine/control/RemoteControl.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/system/Application.h"
#include "engine/system/FolderLock.h"
#include "engine/system/RunLoop.h"
#include "engine/system/UserFolders.h"
#include "engine/system/device/OffscreenDisplay.h"
#include "engine/system/device/Window.h"
#include "platform/backend/BackendFolder.h"
#include "platform/backend/BackendProcess.h"
#include "platform/sockets/SourceAddress.h"

#include <CLI/CLI.hpp>

using namespace Engine;

namespace {

constexpr int MaxSide = 8192;
constexpr const char* TitleScene = "Title";

struct Options {
    std::string dataFolder;
    std::string backendFolder;
    std::string scene;
    int width = 1280;
    int height = 720;
    bool touch = false;
    bool fullscreen = false;
    bool headless = false;
    std::string screenshot;
    double screenshotAfter = 1;

    // For the journeys.
    std::optional<int> controlDescriptor;
    bool offscreen = false;
    bool drivenClock = false;
    /// Where the connections to the back end and the chat leave from, so that many clients of one machine count as
    /// players of many.
    std::string sourceAddress;
};

/// What must outlast the world.
std::optional<FolderLock> dataLock;
std::optional<Platform::BackendProcess> ownBackend;

void WatchOwnBackend() {
    if (ownBackend) ownBackend->KeepRunning();
}

ENGINE_SYSTEM(Loading, WatchOwnBackend)

void ReadSize(const std::string& text, Options& options) {
    char rest = 0;
    const bool twoNumbers = std::sscanf(text.c_str(), "%5dx%5d%c", &options.width, &options.height, &rest) == 2;
    if (!twoNumbers || std::min(options.width, options.height) < 1 || std::max(options.width, options.height) > MaxSide)
        throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, such as 1280x720");
}

void DeclareOptions(CLI::App& line, Options& options) {
    line.set_version_flag("--version", std::string(ProgramVersion()));
    line.add_option("--data-dir", options.dataFolder, "Where your files are kept (default: under $XDG_DATA_HOME)")
        ->option_text("DIR");
    line.add_option("--backend", options.backendFolder, "Join the running back end that has this public folder")
        ->check(CLI::ExistingDirectory)
        ->option_text("DIR");
    line.add_option("--scene", options.scene, "Start in this scene")->option_text("NAME");
    line.add_flag("--touch", options.touch, "Use the touch controls, with the mouse as a finger");
    line.add_option_function<std::string>(
            "--size", [&options](const std::string& text) { ReadSize(text, options); }, "The window's size")
        ->option_text("WxH");
    line.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    auto* headless = line.add_flag("--headless", options.headless, "Run without a window, drawing or sound");
    auto* screenshot = line.add_option("--screenshot", options.screenshot, "Open no window; save a PNG and quit");
    screenshot->option_text("FILE")->excludes(headless);
    line.add_option("--after", options.screenshotAfter, "Game time before the screenshot (default: 1)")
        ->option_text("SECONDS")
        ->needs(screenshot);

    const std::string hidden;
    line.add_option("--control-fd", options.controlDescriptor)->group(hidden);
    line.add_flag("--offscreen", options.offscreen)->group(hidden);
    line.add_flag("--driven-clock", options.drivenClock)->group(hidden);
    line.add_option("--source-address", options.sourceAddress)->check(CLI::ValidIPV4)->group(hidden);
}

bool HasWindow(const Options& options) {
    return !options.headless && !options.offscreen && options.screenshot.empty();
}

void OpenDevices(const Options& options) {
    Screen::SetSize(options.width, options.height);
    if (options.touch) InputQueue::FixDevice(InputDevice::Touch);
    // The window first: without a desktop there is nothing to play, and no sound device needs to be tried.
    if (HasWindow(options))
        RunLoop::SetDisplay(std::make_unique<Window>(
            Window::Options{"Gravik Brawl", options.width, options.height, options.fullscreen, options.touch}));
    else if (!options.headless)
        RunLoop::SetDisplay(std::make_unique<OffscreenDisplay>());
    if (HasWindow(options)) Sound::SetOutput(OpenSoundDevice());
}

void OpenUserFiles(const Options& options) {
    UserFolders::Use(options.dataFolder.empty() ? UserFolders::Default() : std::filesystem::path(options.dataFolder));
    dataLock.emplace(UserFolders::Data(), "Gravik Brawl");
    Log::WriteToFile(UserFolders::Data() / "client.log");
    Preferences::Open(UserFolders::Data() / "preferences");
}

/// Our own back end starts at once, so that it gets ready while the window and the sound device open.
void StartOwnBackend(const Options& options) {
    if (!options.backendFolder.empty()) return;
    // A developer scene searches for no match.
    ownBackend.emplace(UserFolders::Data() / "backend",
                       std::vector<std::string>{"--match-servers", options.scene.empty() ? "2" : "0"},
                       Platform::BackendProcess::Wait::Later);
}

void JoinBackend(const Options& options) {
    if (!options.backendFolder.empty()) return Platform::BackendFolder::Join(options.backendFolder);
    ownBackend->WaitUntilReady();
    Platform::BackendFolder::Join(ownBackend->DataFolder());
}

/// Until the back end is ready and the first scene has loaded, which takes seconds at a first start, a new window would
/// stay black: it shows the title at once, and the first scene's splash takes over from it.
void ShowTitle(const Options& options) {
    if (!HasWindow(options) || !Scenes::Exists(TitleScene)) return;
    Scenes::LoadNow(TitleScene);
    // A frame is shown as the next one begins.
    for (int frame = 0; frame < 2; ++frame) RunLoop::RunFrame();
}

void LoadFirstScene(const Options& options) {
    const std::string name = options.scene.empty() ? Scenes::NameAt(0) : options.scene;
    if (!Scenes::Exists(name)) throw Error(ErrorKind::Argument, fmt::format("There is no scene named '{}'", name));
    Scenes::LoadNow(name);
    StartUp::AfterFirstScene();
}

void TakeScreenshot(const Options& options) {
    for (double time = 0; time < options.screenshotAfter && !Application::IsQuitting();
         time += RunLoop::DrivenFrameSeconds)
        RunLoop::RunDrivenFrame();
    Rendering::Screenshot().SavePng(std::filesystem::absolute(options.screenshot));
}

void Play(const Options& options, std::optional<RemoteControl>& control) {
    FrameLoop::SetDrivenClock(options.drivenClock || !options.screenshot.empty());
    OpenUserFiles(options);
    StartOwnBackend(options);
    OpenDevices(options);
    StartUp::BeforeFirstScene();
    ShowTitle(options);
    JoinBackend(options);
    LoadFirstScene(options);

    if (control)
        control->Run();
    else if (!options.screenshot.empty())
        TakeScreenshot(options);
    else
        RunLoop::Run();
}

} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): what escapes ends the program, with its message
int main(int argc, char** argv) {
    Options options;
    CLI::App line("Gravik Brawl, a four-against-four hero shooter.", "gravik");
    UseReadableHelp(line);
    DeclareOptions(line, options);
    if (const auto stop = ParseCommandLine(line, argc, argv)) return *stop;
    Platform::SetSourceAddress(options.sourceAddress);

    // It outlives the world, so that it hears the faults of the shutdown too.
    std::optional<RemoteControl> control;
    const int exitCode = RunLoop::RunProgram([&] {
        if (options.controlDescriptor) control.emplace(*options.controlDescriptor);
        Play(options, control);
    });
    Sound::SetOutput(nullptr);
    ownBackend.reset();
    return exitCode;
}
