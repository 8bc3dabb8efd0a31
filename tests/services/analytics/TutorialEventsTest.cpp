/*
 * Checks the names and parameters of the tutorial events as the analytics plug-in receives them.
 * Some of them depend on what the preferences remember, others on the time since the tutorial was
 * started.
 */
#include "services/analytics/TutorialEvents.h"
#include "engine/assets/Preferences.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/AnalyticsStandIns.h"
#include "support/EngineTest.h"

using namespace Platform;
using namespace testing;

namespace {

std::vector<std::string> Events() {
    return CallsTo<AnalyticsStandIn>("LogEvent");
}

} // namespace

TEST(TutorialEvents, RepeatsAreToldApartAcrossRestarts) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tutorial-events-preferences.json";
    // A file left by an earlier run would make the first click look like a repeat.
    std::filesystem::remove(file);
    Engine::Preferences::Open(file);
    Analytics::TutorialEquipClicked("carbine");
    // Plays a restart: the values in memory are dropped and the file is read again. A click known
    // from before the restart gets the ending "Re", a repeat within the same run gets "Rep".
    Engine::Preferences::DeleteAll();
    Engine::Preferences::Open(file);
    Analytics::TutorialEquipClicked("carbine");
    Analytics::TutorialGotoEquipSecondary();
    Analytics::TutorialGotoEquipSecondary();

    EXPECT_THAT(Events(), ElementsAre(R"(["TutorialEquipClicked",{"Card":"carbine"},false])",
                                      R"(["TutorialEquipClickedRe",{"Card":"carbine"},false])",
                                      R"(["TutorialGotoEquipSecondary",{},false])",
                                      R"(["TutorialGotoEquipSecondaryRep",{},false])"));
}

TEST(TutorialEvents, AFirstNameSendsBothEventsWithoutAnOldName) {
    Engine::Preferences::SetInt("TutorialStep", 4);
    // A first name sends two events, and the empty old name is left out of both. The later change
    // carries the old name but no tutorial step.
    Analytics::ChangeNickname(true, "Marlo", "");
    Analytics::ChangeNickname(false, "Zed", "Marlo");

    EXPECT_THAT(Events(), ElementsAre(R"(["FirstSetName",{"NewName":"Marlo","TutorialStep":"4"},false])",
                                      R"(["ChangeName",{"NewName":"Marlo","TutorialStep":"4"},false])",
                                      R"(["ChangeName",{"NewName":"Zed","OldName":"Marlo"},false])"));
}

TEST(TutorialEvents, PartsCountFromTheStartOfTheTutorial) {
    Analytics::TutorialPart1End();
    Analytics::StartTutorial();
    // Ends right after the start, so the count is a fraction of a second and begins with 0.
    Analytics::TutorialPart2End();

    const std::vector<std::string> events = Events();
    ASSERT_THAT(events, SizeIs(3));
    // Without a start the count runs from the zero date: tens of billions of seconds.
    EXPECT_THAT(events[0], MatchesRegex(R"(\["TutorialPart1",\{"TimeStamp":"6[0-9]{10}(\.[0-9]+)?"\},false\])"));
    EXPECT_EQ(events[1], R"(["StartTutorial",{},false])");
    EXPECT_THAT(events[2], MatchesRegex(R"(\["TutorialPart2",\{"TimeStamp":"0(\.[0-9]+)?(e-[0-9]+)?"\},false\])"));
}
