#include "base/Files.h"
#include "base/ScopeExit.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "engine/system/Application.h"
#include "engine/system/ChildProcess.h"
#include "engine/system/FolderLock.h"
#include "engine/system/FreePort.h"
#include "engine/system/RunLoop.h"
#include "support/EngineTest.h"

#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <thread>

using namespace Engine;
using namespace std::chrono_literals;

TEST(ChildProcess, GetsItsArgumentsAndEnvironmentAsTheyAre) {
    const auto output = TestFolder() / "output";
    ChildProcess child({"sh", {"-c", "echo \"$1 $WORD\"; exit 3", "sh", "a b;$HOME"}, {{"WORD", "c"}}, output});
    EXPECT_EQ(child.WaitForExit(60s), 3);
    EXPECT_EQ(Files::Read(output), "a b;$HOME c\n");
    EXPECT_ANY_THROW(ChildProcess({"no-such-program"}));
}

TEST(ChildProcess, EndsWhenItsParentIsKilled) {
    // The pipe stays open for as long as the grandchild lives.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t parent = fork();
    if (parent == 0) {
        const ChildProcess child({.program = "sleep", .arguments = {"100"}, .descriptor = ends[1]});
        raise(SIGKILL);
    }
    close(ends[1]);
    int status = 0;
    waitpid(parent, &status, 0);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    pollfd hangUp{ends[0], POLLIN};
    EXPECT_EQ(poll(&hangUp, 1, 60'000), 1);
    close(ends[0]);
}

// A program that writes without end, bounded while it runs: the older file holds about a bound's worth, and the
// writer goes on at the start of the emptied one, leaving no hole of zeros where its old end was.
TEST(ChildProcess, ItsOutputFileIsBoundedWhileItWrites) {
    const auto output = TestFolder() / "output";
    constexpr uintmax_t Bound = 64 << 10;
    ChildProcess child(
        {"sh", {"-c", "while :; do echo 'a line that the program writes again and again'; done"}, {}, output});
    int rotations = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         rotations < 3 && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms)) {
        std::error_code ignored;
        const uintmax_t size = std::filesystem::file_size(output, ignored);
        BoundOutputFile(output, Bound);
        if (size >= Bound && std::filesystem::file_size(output, ignored) < size) ++rotations;
    }
    child.Kill();
    ASSERT_EQ(rotations, 3);
    const std::string older = Files::Read(TestFolder() / "output.1"), current = Files::Read(output);
    EXPECT_GE(older.size(), Bound);
    EXPECT_LT(older.size(), 16 * Bound);
    EXPECT_EQ(older.find('\0'), std::string::npos);
    EXPECT_EQ(current.find('\0'), std::string::npos);
    EXPECT_LT(current.size(), 16 * Bound);
}

TEST(FreePort, GivesAPortThatNoOutgoingConnectionCanHoldAndNothingListensOn) {
    // The system gives outgoing connections ports from its own range; one of them holding the port a child was told to
    // listen on would keep the child from binding it.
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int firstEphemeral = 0;
    range >> firstEphemeral;
    std::vector<int> held;
    for (int round = 0; round < 40; ++round) {
        const bool stream = round % 2 == 0;
        const int port = FreePort(stream ? Protocol::Tcp : Protocol::Udp);
        EXPECT_LT(port, firstEphemeral);
        const int listener = socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET,
                            .sin_port = htons(static_cast<uint16_t>(port)),
                            .sin_addr = {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << port;
        if (stream) listen(listener, 1);
        held.push_back(listener);
    }
    for (const int socket : held) close(socket);
}

TEST(FolderLock, WaitsItsPatienceForTheHolderToLetGo) {
    const auto folder = TestFolder() / "data";
    std::optional<FolderLock> holder(std::in_place, folder, "back end");
    EXPECT_THROW(FolderLock(folder, "back end"), Error);
    // The holder lets go a moment later, as one told to end does.
    std::thread release([&holder] {
        std::this_thread::sleep_for(200ms);
        holder.reset();
    });
    EXPECT_NO_THROW(FolderLock(folder, "back end", 5s));
    release.join();
}

TEST(Application, OpensWebLinksOnly) {
    EXPECT_TRUE(Application::OpenLink("https://localhost/terms?player=1"));
    EXPECT_FALSE(WasLogged("player=1"));
    for (const char* link : {"", "file:///etc/passwd", "--help", "javascript:go()", "http://a\nb"})
        EXPECT_FALSE(Application::OpenLink(link)) << link;
}

TEST(Application, APauseStopsTheFramesButNotRealTime) {
    const float start = Time::RealNow();
    const int64_t bootTime = Application::BootTimeMilliseconds();
    RunLoop::SetPaused(true);
    for (int frame = 0; frame < 300; ++frame) RunLoop::RunDrivenFrame();
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_NEAR(Time::RealNow() - start, 10, 0.01);
    EXPECT_NEAR(Application::BootTimeMilliseconds(), bootTime, 2);

    RunLoop::SetPaused(false);
    RunLoop::RunDrivenFrame();
    EXPECT_EQ(Time::FrameCount(), 1);
    FrameLoop::SetDrivenClock(false);
    EXPECT_GE(Time::RealNow() - start, 10);
}

TEST(Application, AProgramThatNeverDrawsNeitherPollsNorPresentsItsDisplay) {
    struct Counting : Display {
        void PollEvents() override { ++polls; }
        void Present() override { ++presents; }
        int polls = 0, presents = 0;
    };
    auto owned = std::make_unique<Counting>();
    const Counting& display = *owned;
    RunLoop::SetDisplay(std::move(owned));
    const ScopeExit restore{[] {
        RenderDevice::NeverDraw(false);
        RunLoop::SetDisplay(std::make_unique<Display>());
    }};
    RunLoop::RunFrame();
    EXPECT_EQ(display.polls, 1);
    EXPECT_EQ(display.presents, 1);
    RenderDevice::NeverDraw();
    RunLoop::RunFrame();
    EXPECT_EQ(display.polls, 1);
    EXPECT_EQ(display.presents, 1);
}

TEST(Application, AFrameIsShownAfterTheNextStepUnlessItsWaitComesFirst) {
    // Each call to the display, with the frames stepped by then.
    struct Recording : Display {
        void PollEvents() override { calls.push_back(fmt::format("poll {}", Time::FrameCount())); }
        void Show() override { calls.push_back(fmt::format("show {}", Time::FrameCount())); }
        void Present() override { calls.push_back(fmt::format("present {}", Time::FrameCount())); }
        std::vector<std::string> calls;
    };
    auto owned = std::make_unique<Recording>();
    const Recording& display = *owned;
    RunLoop::SetDisplay(std::move(owned));
    const ScopeExit restore{[rate = Application::TargetFrameRate()] {
        Application::SetTargetFrameRate(rate);
        RunLoop::SetMeasuring(false);
        RunLoop::SetDisplay(std::make_unique<Display>());
    }};
    // Frames a tenth of a second apart leave a frame that is early a wide margin.
    Application::SetTargetFrameRate(10);
    // Uncapped, the step of frame 1 overlaps the finishing of frame 0, which is shown only then.
    RunLoop::SetMeasuring(true);
    RunLoop::RunFrame();
    RunLoop::RunFrame();
    EXPECT_EQ(display.calls,
              (std::vector<std::string>{"poll 0", "show 1", "present 1", "poll 1", "show 2", "present 2"}));

    // A frame that is early for the frame rate is shown before the wait, not held back by it.
    RunLoop::SetMeasuring(false);
    const size_t before = display.calls.size();
    RunLoop::RunFrame();
    RunLoop::RunFrame();
    const std::vector<std::string> capped(display.calls.begin() + static_cast<std::ptrdiff_t>(before),
                                          display.calls.end());
    EXPECT_EQ(capped, (std::vector<std::string>{"show 2", "poll 2", "show 3", "present 3", "show 3", "poll 3", "show 4",
                                                "present 4"}));
}
