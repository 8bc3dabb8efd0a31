/*
 * Checks the game's trusted time, which does not simply follow the device's clock, and the NTP
 * client beside it. The TrustedClock fixture restarts AppDateTime against a small page server
 * whose path decides whether the answer is usable, so a second run can be made to depend on what
 * the first one stored. The NtpClock tests first parse handmade answers and then, where chronyd
 * can be started, ask a real local server.
 */
#include "core/services/AppDateTime.h"

#include "base/Files.h"
#include "core/PageServer.h"
#include "engine/system/ChildProcess.h"
#include "support/EngineTest.h"

#include <pwd.h>
#include <unistd.h>

using Vexlo::AppDateTime;
using Vexlo::Core::Ntp::NtpClock;

namespace {

class TrustedClock : public testing::Test {
protected:
    // The order is fixed: Reset drops the old instance, and the endpoint has to be in the held
    // data before Initialize starts asking.
    void Restart(const std::string& path) {
        AppDateTime::Reset();
        Vexlo::Modules::ModuleData::Held<Vexlo::ClockData>().timeEndpoint = _server.Url(path);
        AppDateTime::Initialize();
    }
    static double SecondsPastAnswer() {
        // The date is the served answer, 1700000000 seconds since 1970, written out in UTC. The
        // result is the time that has passed since that answer.
        return (AppDateTime::UtcNow() - DateTime(2023, 11, 14, 22, 13, 20)).TotalSeconds();
    }

    PageServer _server{{{"/time", "1700000000"}, {"/nonsense", "abc"}}};
};

} // namespace

TEST_F(TrustedClock, StandsStillUntilItHasHeardTheTime) {
    Restart("/nonsense");
    const DateTime first = AppDateTime::UtcNow();
    // The log line proves that the answer came and was rejected; without this wait the comparison
    // could pass before anything had happened.
    ASSERT_TRUE(StepUntilReal([] { return WasLogged("failed to parse text to date abc"); }));
    EXPECT_EQ(AppDateTime::UtcNow(), first);
}

TEST_F(TrustedClock, KeepsItsOffsetAcrossRunsUnlessTheDevicesClockWasSet) {
    Restart("/time");
    ASSERT_TRUE(StepUntilReal(AppDateTime::Validated));
    StepSeconds(2);
    // This run gets no usable time, so being validated at once and standing 2 seconds past the
    // answer can come only from the stored offset.
    Restart("/nonsense");
    EXPECT_TRUE(AppDateTime::Validated());
    EXPECT_NEAR(SecondsPastAnswer(), 2, 0.1);

    // The device's clock jumps eight hours ahead. The resume notices it and marks the time
    // invalid, yet the jump is not added: the result still stands at 2 seconds.
    Clock::Advance(TimeSpan::FromHours(8));
    AppDateTime::Instance()->OnPaused(false);
    EXPECT_TRUE(AppDateTime::Invalid());
    EXPECT_NEAR(SecondsPastAnswer(), 2, 0.1);
}

TEST(NtpClock, IgnoresShortAndEmptyAnswers) {
    // An NTP answer has a 48-byte header that ends with the sending time, four bytes of seconds
    // and four of fraction. A fraction of 0x80000000 is one half, hence the 500 milliseconds. The
    // explicit length 8 keeps the zero bytes of the literal.
    const std::string answer = std::string(40, '\0') + std::string("\xE9\x3C\x7F\x00\x80\x00\x00\x00", 8);
    EXPECT_EQ(NtpClock::ReadAnswer(answer), DateTime(2024, 1, 1).AddMilliseconds(500));
    EXPECT_FALSE(NtpClock::ReadAnswer(answer.substr(0, 47)));
    // The length is right here, but a time of zero counts as no answer.
    EXPECT_FALSE(NtpClock::ReadAnswer(std::string(48, '\0')));
}

// Installing chrony replaces a machine's own time service, so it is not among the project's packages.
TEST(NtpClock, ReadsTheTimeFromChrony) {
    const std::filesystem::path folder = TestFolder();
    // Taking the port from the process id keeps parallel runs mostly apart: process 12345 uses
    // 22345.
    const int port = 20000 + getpid() % 10000;
    // No time source is configured, so "local stratum 1" is what makes chronyd serve this
    // machine's own clock as if it were synchronised.
    Files::WriteAtomically(folder / "chrony.conf",
                           fmt::format("port {}\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 1\n"
                                       "cmdport 0\nbindcmdaddress /\npidfile {}/pid\n",
                                       port, folder.string()));
    // Declared outside the try block so that the process object lives until the test ends.
    std::optional<Engine::ChildProcess> server;
    try {
        // It runs in the foreground as the present user, and leaves the system's clock alone.
        server.emplace(Engine::ChildProcess::Options{
            .program = "chronyd",
            .arguments = {"-4", "-d", "-x", "-U", "-u", getpwuid(getuid())->pw_name, "-f", folder / "chrony.conf"},
            .outputFile = folder / "log"});
    } catch (const std::exception&) {
        GTEST_SKIP() << "chronyd is not on the PATH";
    }

    NtpClock clock;
    const auto askedAgainUntilItListens = [&, nextAttempt = time_t{0}]() mutable {
        if (clock.Ready()) return true;
        // Asks at most once per clock second. The exchange stores the next second on each call but
        // compares the earlier value: after asking in second 100 it holds 101, so further calls in
        // 100 do nothing and the first one in 101 asks again.
        if (std::exchange(nextAttempt, time(nullptr) + 1) <= time(nullptr)) clock.Sync({"127.0.0.1"}, port);
        return false;
    };
    ASSERT_TRUE(StepUntilReal(askedAgainUntilItListens)) << Files::Read(folder / "log");
    EXPECT_NEAR(clock.ServerTime().UnixSeconds(), time(nullptr), 30);
}
