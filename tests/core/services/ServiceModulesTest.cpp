#include "core/services/DRAVOData.h"
#include "core/services/GDPRHelper.h"
#include "core/services/Monitor.h"
#include "core/services/Notifications.h"
#include "core/services/PlayerProfile.h"
#include "core/services/Region.h"
#include "core/storage/FileSystemFinder.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/UserFolders.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/DeviceStandIns.h"
#include "platform/plugins/ServiceStandIns.h"
#include "support/EngineTest.h"

using namespace Platform;
using namespace testing;
using namespace Vexlo::Modules;

namespace {

std::vector<std::string> ScheduledTags() {
    std::vector<std::string> tags;
    for (const Json& entry : StandIn::Get<NotificationStandIn>().Scheduled().Items())
        tags.push_back(entry["tag"].AsText());
    return tags;
}

// Offers one reminder that is already an hour late and one that is due in an hour; the late one
// must not be scheduled.
struct Reminders : Tracked {
    std::vector<GameNotification> Due() const {
        return {{.AnalyticsId = "past", .FireUtcDate = Clock::UtcNow().AddHours(-1)},
                {.AnalyticsId = "chest", .FireUtcDate = Clock::UtcNow().AddHours(1)}};
    }
};

TEST(Monitor, MergesItsDefaultsAndDropsEmptyEntries) {
    // The event's own entry wins over the default, so b is 3 and not 2. Entries with an empty key
    // or an empty value vanish, and the remaining values are sent as text, with true as "True".
    Monitor("Chan", {{"a", 1}, {"b", 2}}).LogEvent("ev", {{"b", 3}, {"c", true}, {"", 5}, {"d", ""}});
    EXPECT_THAT(CallsTo<MonitoringStandIn>("send"), ElementsAre(R"(["Chan.ev",{"a":"1","b":"3","c":"True"}])"));
}

TEST(ModuleData, PrefersTheDevicesOwnAsset) {
    // Both assets describe the same type. The one whose resource name carries the platform's
    // suffix is chosen, which gives level 2.
    UseContent({{"plain.yaml", "{asset: DRAVOData, resource: DRAVOData, iOSLogLevel: 1}"},
                {"device.yaml", "{asset: DRAVOData, resource: DRAVOData_Android, iOSLogLevel: 2}"}});
    EXPECT_EQ(DRAVOModule::DRAVOData::Data().iOSLogLevel, 2);
    EXPECT_FALSE(ModuleData::Load<NotificationsModule::NotificationsData>());
}

TEST(GDPRHelper, ConsentComesBackByMessageUnlessThePlugInIsSilent) {
    using Status = GDPRHelper::GDPRConsentStatus;
    auto& plugin = StandIn::Get<ConsentStandIn>();
    plugin.inGdprCountry = true;
    std::vector<Status> resolved;
    GDPRHelper::OnConsentResolvedAction.Add([&](Status status) { resolved.push_back(status); });
    GDPRHelper::Initialize();
    EXPECT_TRUE(GDPRHelper::ShouldAskForConsent());

    // A silent plug-in takes the call but sends no message, which shows that GrantConsent does not
    // announce the consent by itself.
    plugin.SetMode(StandIn::Mode::Silent);
    GDPRHelper::GrantConsent();
    StepFrames(2);
    EXPECT_THAT(resolved, IsEmpty());

    plugin.SetMode(StandIn::Mode::Succeed);
    GDPRHelper::GrantConsent();
    // The reply is a message handled while frames run, so the listener has nothing to hear until
    // they are stepped.
    StepFrames(2);
    EXPECT_THAT(resolved, ElementsAre(Status::ConsentGranted));
}

TEST(Region, IsReadAgainAtAPause) {
    auto& device = StandIn::Get<DeviceInfoStandIn>();
    device.region = "BR";
    EXPECT_EQ(Vexlo::Region::Id(), "BR");
    device.region = "PT";
    // The first read is kept, so a change on the device stays unseen until the pause.
    EXPECT_EQ(Vexlo::Region::Id(), "BR");
    Engine::World::SetPaused(true);
    EXPECT_EQ(Vexlo::Region::Id(), "PT");
}

TEST(FileSystemFinder, FallsBackToTheDataFolder) {
    // In this mode the call to the activity throws. The finder catches it, puts the text into the
    // error argument and returns an empty path, which makes GetFilePath turn to the data folder.
    StandIn::Get<ActivityStandIn>().SetMode(StandIn::Mode::Fail);
    std::string error;
    EXPECT_EQ(FileSystemFinder::GetAndroidDataPathWay1(error), "");
    EXPECT_THAT(error, StartsWith("exception: "));
    EXPECT_EQ(FileSystemFinder::GetFilePath(), Engine::UserFolders::Data());
}

TEST(Notifications, TheBackgroundHoldsTheSchedulersAndTheForegroundOnlyRetention) {
    Engine::Preferences::SetText("RemoteConfig.CacheData", R"({"VexloNotifications": {"RetentionDays": [1, 3]}})");
    Reminders reminders;
    Notifications::Initialize();
    Notifications::RegisterLocalScheduler(&reminders, &Reminders::Due);
    // Registering the same scheduler twice has no further effect: "chest" appears once in the
    // lists below.
    Notifications::RegisterLocalScheduler(&reminders, &Reminders::Due);
    Notifications::RegisterCustomRetentationMessages(
        [] { return std::vector<GameNotification>{{.Message = "Come back"}}; });

    Engine::World::SetPaused(true);
    EXPECT_THAT(ScheduledTags(), ElementsAre("chest", "retention1", "retention3"));
    // The delay is in seconds: day 3 gives 3 * 86400 = 259200. The single custom message serves
    // both retention days.
    EXPECT_EQ(CallsTo<NotificationStandIn>("DisplayLater").back(), R"(["retention3","","Come back",259200])");
    // Coming back cancels what the schedulers asked for, since the player is in the game, but
    // leaves the retention messages standing.
    Engine::World::SetPaused(false);
    EXPECT_THAT(ScheduledTags(), ElementsAre("retention1", "retention3"));
    // Quitting schedules again just as a pause does.
    Engine::World::Quit();
    EXPECT_THAT(ScheduledTags(), ElementsAre("chest", "retention1", "retention3"));
}

TEST(Notifications, RetentionDaysThatNoDelayReachesAreLeftOut) {
    // The delay in seconds has to fit a signed 32-bit integer, whose maximum is 2147483647. Day
    // 24855 gives 2147472000 and fits; day 24856 gives 2147558400 and does not. Day 3000000 is
    // there because its product, cut to 32 bits, would come out as a plausible 1501962240, so a
    // check for negative results would let it through.
    Engine::Preferences::SetText("RemoteConfig.CacheData",
                                 R"({"VexloNotifications": {"RetentionDays": [-2, 2, 24856, 3000000, 24855]}})");
    Notifications::Initialize();
    Notifications::RegisterCustomRetentationMessages(
        [] { return std::vector<GameNotification>{{.Message = "Come back"}}; });
    Notifications::ScheduleRetationNotifications();
    EXPECT_THAT(ScheduledTags(), ElementsAre("retention2", "retention24855"));
}

TEST(Notifications, ThePictureOrLayoutChoosesTheCall) {
    // The cases run in order of precedence: a picture address beats a picture name, which beats a
    // title colour. A background icon alone does not call for the custom layout.
    const std::pair<GameNotification, const char*> cases[] = {
        {{.PictureUrl = "url", .PictureName = "name"}, "DisplayLaterWithUrlPicture"},
        {{.PictureName = "name", .TitleColor = "red"}, "DisplayLaterWithLocalPicture"},
        {{.TitleColor = "red"}, "DisplayLaterWithCustomNotification"},
        {{.BackgroundIcon = "icon"}, "DisplayLater"},
    };
    Notifications::Initialize();
    for (const auto& [notification, method] : cases) {
        Notifications::ScheduleLocalNotification(notification);
        EXPECT_EQ(StandIn::Get<NotificationStandIn>().Calls().back().method, method);
    }
}

TEST(Notifications, RegistersEachNewPlayerIdForPush) {
    Notifications::Initialize();
    // Repeated and empty ids cause no call. Setting opt-outs registers the current id once more,
    // now with the list.
    for (const char* id : {"first", "first", "", "second"}) Vexlo::PlayerProfile::SetPlayerId(id);
    Notifications::SetPushOptOuts({"clan"});
    EXPECT_THAT(CallsTo<NotificationStandIn>("EnablePush"),
                ElementsAre(R"(["first"])", R"(["second"])", R"(["second",["clan"]])"));
}

TEST(Notifications, ADisabledModuleNeverCallsThePlugIn) {
    Engine::Preferences::SetText("RemoteConfig.CacheData", R"({"VexloNotifications": {"Enable": false}})");
    Notifications::Initialize();
    Vexlo::PlayerProfile::SetPlayerId("player");
    // Manual rescheduling and the pause are both tried, as either would otherwise reach the
    // plug-in.
    Notifications::RescheduleNotificationsManually();
    Engine::World::SetPaused(true);
    EXPECT_THAT(StandIn::Get<NotificationStandIn>().Calls(), IsEmpty());
}

} // namespace
