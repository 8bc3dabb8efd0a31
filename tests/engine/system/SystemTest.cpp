#include "base/Files.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "engine/system/Application.h"
#include "engine/system/ChildProcess.h"
#include "engine/system/FolderLock.h"
#include "engine/system/RunLoop.h"
#include "support/EngineTest.h"

#include <csignal>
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
