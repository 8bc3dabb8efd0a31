/*
 * Checks which analytics events leave the game and in what form. Events pass through the module to
 * its loggers, and the tests read back the calls that the analytics, crash log and monitoring
 * plug-ins received. The match tests work on shared analytics state: StartMatch supplies the facts
 * of a match, and pause, quit and the next StartGame decide whether and why a departure is
 * reported. Calls are compared as JSON text, so the order of parameters matters.
 */
#include "services/analytics/Analytics.h"
#include "core/services/PlayerProfile.h"
#include "engine/assets/Preferences.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/AnalyticsStandIns.h"
#include "platform/plugins/ServiceStandIns.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/AnalyticsState.h"
#include "services/analytics/OfferEvents.h"
#include "support/EngineTest.h"

using namespace Platform;
using namespace testing;
using Module = Vexlo::Modules::Analytics;

namespace {

// Each element is one call as a JSON array: the event name, its parameters, and whether it is
// timed.
std::vector<std::string> Events() {
    return CallsTo<AnalyticsStandIn>("LogEvent");
}

// Replaces the reader of match facts as well as noting the start, since later events take team and
// kills from that reader.
void StartMatch() {
    Analytics::GetState().readMatch = [] { return Analytics::MatchFacts{.matchId = "m1", .team = "B", .kills = 3}; };
    Analytics::NoteMatchStart("m1", UniqueId::Empty);
}

TEST(AnalyticsModule, EachLoggerClassGetsAnEventOnce) {
    Module::AddLogger(std::make_shared<CrashReportAnalyticsLogger>());
    // A second logger of the same class is not added, so the event is logged once and the plug-in
    // gets one Init.
    Module::AddLogger(std::make_shared<CrashReportAnalyticsLogger>());
    Module::Initialize();
    Analytics::SendEvent("Shot", {{"Hit", true}, {"Range", 2.5f}, {"Note", ""}}, true);

    // The empty Note is dropped here, while the crash log below still lists it.
    EXPECT_THAT(Events(), ElementsAre(R"(["Shot",{"Hit":"True","Range":"2.5"},true])"));
    EXPECT_THAT(CallsTo<CrashLogStandIn>("Log"),
                ElementsAre(R"(["Event: Shot - Timed: True Params: Hit: True\nRange: 2.5\nNote: \n"])"));
    EXPECT_THAT(CallsTo<AnalyticsStandIn>("Init"), SizeIs(1));
}

TEST(AnalyticsModule, WorksOnWithoutTheLoggersThatCannotBeMade) {
    UseContent({{"analytics.yaml", R"(
asset: AnalyticsData
resource: AnalyticsData
AvailableAnalyticsLoggers:
  - {Logger: Unknown, Enable: true}
  - {Logger: Vexlo.Modules.AnalyticsModule.ZircalAnalyticsLogger, Enable: false}
  - {Logger: CrashReportAnalyticsLogger, Enable: true}
)"}});
    // No Initialize comes first. The unknown and the disabled logger are passed over, and the
    // third still receives the event.
    Module::LogEvent("Shot");
    Module::SetHeaderModifier("key", 1);

    EXPECT_THAT(CallsTo<CrashLogStandIn>("Log"), SizeIs(1));
    EXPECT_THAT(CallsTo<MonitoringStandIn>("send"),
                ElementsAre(R"(["Analytics.faildToInstantiate",{"logger":"Unknown"}])"));
    EXPECT_TRUE(WasLogged("Zircal could not be instantiated"));
    EXPECT_EQ(Module::AdId(), "");
}

TEST(AnalyticsModule, ReportsAnUpdateOnceAndTagsThePlayer) {
    Engine::Preferences::SetText("AnalyticsInstallVersion", "older");
    for (int run = 1; run <= 2; ++run) {
        // Reset stands for a restart while the preferences persist, so the second round is no
        // first session and does not report the update again.
        Module::Reset();
        EXPECT_EQ(Module::IsFirstSession(), run == 1);
        StepFrames();
    }
    EXPECT_THAT(Events(), ElementsAre(R"(["AppUpdate",{"OldVersion":"older"},false])"));

    Module::SetHeaderModifier("Group", 2);
    Vexlo::PlayerProfile::SetPlayerId("p1");
    EXPECT_EQ(CallsTo<AnalyticsStandIn>("SetHeader").back(), R"([{"Group":"2","VexloPlayerId":"p1"}])");
}

TEST(Analytics, TheNextStartReportsAMatchThatWasNotLeft) {
    Analytics::OnApplicationPause(true);
    // No match was noted, so this pause leaves nothing to report.
    Analytics::StartGame();
    EXPECT_FALSE(Analytics::Minimized());

    StartMatch();
    Analytics::OnApplicationPause(true);
    Analytics::StartGame();

    StartMatch();
    Analytics::OnApplicationPause(true);
    // Coming back from the pause changes the reason: a match last seen paused counts as AppKilled,
    // one last seen in the foreground as AppCrashed.
    Analytics::OnApplicationPause(false);
    Analytics::StartGame();
    // The first start has used up the noted match, so this one sends nothing.
    Analytics::StartGame();

    EXPECT_THAT(Events(), ElementsAre(R"(["LeaveGame",{"BattleId":"m1","Reason":"AppKilled"},false])",
                                      R"(["LeaveGame",{"BattleId":"m1","Reason":"AppCrashed"},false])"));
    Vexlo::Parameters stats;
    Analytics::LoadStats(stats);
    EXPECT_EQ(stats.At("BattleKills").ToString(), "3");
}

TEST(Analytics, AQuitInAMatchIsNoCrashButLeavesAnEarlierCrashToReport) {
    StartMatch();
    Analytics::OnApplicationQuit();
    Analytics::StartGame();
    EXPECT_THAT(Events(), IsEmpty());

    // A run that crashed in a match, then one that quits before its login: the crash is still told.
    StartMatch();
    // Imitates a new process: no match is running, but the one noted earlier is still on record,
    // and the quit must not erase it.
    Analytics::SetMatchRunning(false);
    Analytics::OnApplicationQuit();
    Analytics::StartGame();
    EXPECT_THAT(Events(), ElementsAre(R"(["LeaveGame",{"BattleId":"m1","Reason":"AppCrashed"},false])"));
}

TEST(Analytics, AnOfferMadeBeforeSignInNamesNoPlayer) {
    const UniqueId offer = UniqueId::Generate(), pack = UniqueId::Generate();
    Analytics::OnInvalidOfferGenerated(offer, pack);
    EXPECT_THAT(Events(), ElementsAre(Format(R"(["InvalidOfferGenerated",{{"OfferId":"{0}","PackId":"{1}"}},false])",
                                             offer, pack)));
}

TEST(Analytics, MatchHistoryGoesOutAtEachHalfMinutePassed) {
    StartMatch();
    // 31 passes the mark at 30, and 95 passes both 60 and 90 but sends one event, for 90. 96
    // passes no new mark. The player is in team B, so the second score is the user's.
    for (const float elapsed : {10, 29, 31, 95, 96}) Analytics::PlayerMatchHistory(elapsed, 1, 2);
    EXPECT_THAT(Events(), ElementsAre(AllOf(HasSubstr(R"("BattleTime":"30")"), HasSubstr(R"("UserTeamPoints":"2")")),
                                      HasSubstr(R"("BattleTime":"90")")));
}

TEST(Analytics, MatchHistoryDueWhileTheMatchCannotBeReadGoesOutOnceItCan) {
    StartMatch();
    int reads = 0;
    bool readable = false;
    Analytics::GetState().readMatch = [&]() -> std::optional<Analytics::MatchFacts> {
        ++reads;
        if (!readable) return std::nullopt;
        return Analytics::MatchFacts{.matchId = "m1", .team = "A"};
    };
    for (const float elapsed : {10, 20, 29}) Analytics::PlayerMatchHistory(elapsed, 1, 2);
    EXPECT_EQ(reads, 0);
    for (const float elapsed : {31, 40}) Analytics::PlayerMatchHistory(elapsed, 1, 2);
    EXPECT_THAT(Events(), IsEmpty());
    readable = true;
    Analytics::PlayerMatchHistory(45, 1, 2);
    Analytics::PlayerMatchHistory(50, 1, 2);
    // Before 30 seconds nothing is due and nothing is read. 31 and 40 try and fail, 45 succeeds,
    // and 50 is not due again, which makes three reads. The late event still carries 30 as its
    // time.
    EXPECT_EQ(reads, 3);
    EXPECT_THAT(Events(), ElementsAre(AllOf(HasSubstr(R"("BattleTime":"30")"), HasSubstr(R"("UserTeamPoints":"1")"))));
}

} // namespace
