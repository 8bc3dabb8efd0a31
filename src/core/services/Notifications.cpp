/*
 * Schedules local notifications and registers the player for push messages through one plug-in
 * wrapper. Local ones come from registered schedulers and from the retention messages of the
 * configuration; both pass through ScheduleLocalNotification, which turns a date into a delay and
 * picks the plug-in method. OnCreated binds the wrapper, and until then calls that need it do
 * nothing. Rescheduling starts by cancelling what was scheduled before, so that nothing is shown
 * twice. The schedulers and the wrapper live in `state`, which survives the component.
 */
#include "core/services/Notifications.h"

#include "base/JsonMapping.h"
#include "core/services/AppDateTime.h"
#include "core/services/PlayerProfile.h"
#include "core/services/RemoteConfig.h"
#include "engine/math/Random.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"
#include "services/analytics/AnalyticsModule.h"

#include <algorithm>
#include <fmt/core.h>
#include <limits>

namespace Vexlo::Modules {

/// What the plug-in takes for the custom layout.
struct AndroidCustomNotification {
    DESCRIBED(AndroidCustomNotification)
    std::string backgroundImage;
    std::string backgroundIcon;
    std::string notificationIcon;
    std::string title;
    std::string titleColor;
    std::string description;
    std::string descriptionColor;
    // Carries the notification's `AnalyticsId`.
    std::string tag;
    int delayInSeconds = 0;
};

DESCRIBE(AndroidCustomNotification, FIELDS(backgroundImage, backgroundIcon, notificationIcon, title, titleColor,
                                           description, descriptionColor, tag, delayInSeconds))
DESCRIBE(Notifications, ADDED_BY_CODE)

namespace {

using NotificationsModule::NotificationsData;

// Put before each picture name given in a notification, so the configuration holds the names
// without it.
const std::string ImagePrefix = "notification_";
/// The device takes a delay in whole seconds, as a 32-bit number.
constexpr int LongestRetentionDay = std::numeric_limits<int32_t>::max() / (24 * 60 * 60);

/// Outside the component, which destroys itself when the module is disabled.
struct State {
    std::vector<Notifications::Scheduler> schedulers;
    // When set, replaces the configured retention messages entirely; the two are not mixed.
    Notifications::Provider customRetentationMessages;
    /// Unbound in the editor and while the module is disabled; nothing is sent then.
    std::optional<Platform::PluginClass> wrapper;
} state;

ENGINE_ON_RESET([] { state = {}; })

bool CanPush() {
    // The wrapper is tested first, so the configuration is not consulted while nothing could be
    // sent.
    return state.wrapper && Notifications::Config()->PushEnable;
}

AndroidCustomNotification CustomLayoutOf(const GameNotification& notification, int delay) {
    return {.backgroundImage = ImagePrefix + notification.BackgroundImage,
            .backgroundIcon = ImagePrefix + notification.BackgroundIcon,
            .notificationIcon = ImagePrefix + notification.NotificationIcon,
            .title = notification.Title,
            .titleColor = notification.TitleColor,
            .description = notification.Message,
            .descriptionColor = notification.DescriptionColor,
            .tag = notification.AnalyticsId,
            .delayInSeconds = delay};
}

} // namespace

void Notifications::Initialize() {
    Instance();
}

std::shared_ptr<const NotificationsData::NotificationsConfig> Notifications::Config() {
    using Record = NotificationsData::NotificationsConfig;
    // The asset's values, copied into a new record, serve as the default for the remote
    // configuration. Callers keep the shared pointer while they read, so the record cannot vanish
    // under them.
    return RemoteConfig::Get("VexloNotifications", std::make_shared<Record>(NotificationsData::Data().Config));
}

void Notifications::AddScheduler(Scheduler scheduler) {
    // One scheduler per identity: a second registration is ignored and the first stays in place.
    if (std::ranges::count(state.schedulers, scheduler.identity, &Scheduler::identity) > 0) return;
    state.schedulers.push_back(std::move(scheduler));
}

void Notifications::ClearRegisterLocalSchedulers() {
    state.schedulers.clear();
}

const std::vector<Notifications::Scheduler>& Notifications::Schedulers() {
    return state.schedulers;
}

void Notifications::RegisterCustomRetentationMessages(Provider provider) {
    state.customRetentationMessages = std::move(provider);
}

void Notifications::RescheduleNotificationsManually() {
    CancelAllLocalNotifications();
    ScheduleNotifications();
    ScheduleRetationNotifications();
}

void Notifications::CancelAllLocalNotifications() {
    if (state.wrapper) state.wrapper->Call("Clear");
}

void Notifications::ScheduleNotifications() {
    // Iterates over a copy, because a provider may itself add or clear schedulers, which would
    // invalidate iterators into the original.
    for (const Scheduler& scheduler : std::vector(state.schedulers)) {
        for (const GameNotification& notification : scheduler.provide()) {
            // A date that has passed is skipped here, since its delay would be zero or negative.
            if (notification.FireUtcDate > AppDateTime::UtcNow()) ScheduleLocalNotification(notification);
        }
    }
}

void Notifications::ScheduleRetationNotifications() {
    // Holds one configuration for the whole run, so the days and the messages come from the same
    // record.
    const auto config = Config();
    if (!config->RetentionEnable) return;
    const std::vector<GameNotification> messages =
        state.customRetentationMessages ? state.customRetentationMessages() : config->RetentionNotifications;
    // Without this, the pick below would index into an empty list.
    if (messages.empty()) return;

    // A day has 86,400 seconds, so 24855 is the last day accepted: it makes 2,147,472,000 seconds,
    // while 24856 would pass the 32-bit limit of 2,147,483,647.
    for (const int day : config->RetentionDays) {
        // The days come from the remote configuration: one that no delay can reach is left out.
        if (day < 0 || day > LongestRetentionDay) continue;
        // Each day draws its own message at random, so one text may serve several days. It is a
        // copy, and the changes below leave the list as it was.
        GameNotification message = messages.at(Engine::Random::Range(0, static_cast<int>(messages.size())));
        // Day 3 becomes "retention3", which keeps the days apart whichever message was drawn.
        message.AnalyticsId = fmt::format("retention{}", day);
        message.FireUtcDate = AppDateTime::UtcNow().AddDays(day);
        ScheduleLocalNotification(message);
    }
}

void Notifications::ScheduleLocalNotification(const GameNotification& n) {
    if (!state.wrapper || !Config()->LocalEnable) return;
    // Uses the same clock that the fire dates are compared with and built from, so an offset
    // between device and server does not distort the delay.
    const double seconds = (n.FireUtcDate - AppDateTime::UtcNow()).TotalSeconds();
    // Converting a double outside the range of int is undefined behaviour, so a far date is
    // clamped first.
    const int delay = static_cast<int>(std::clamp<double>(seconds, INT32_MIN, INT32_MAX));
    // Passes the arguments that these methods have in common, in the order the plug-in expects,
    // followed by those of the single method.
    const auto display = [&](const char* method, const auto&... more) {
        state.wrapper->Call(method, n.AnalyticsId, n.Title, n.Message, delay, more...);
    };

    // The first match wins: a picture from a URL goes before a local one, and either goes before
    // the custom layout. The plain form remains when none of these fields is filled.
    if (!n.PictureUrl.empty()) {
        display("DisplayLaterWithUrlPicture", n.PictureUrl, n.PictureTitle, n.PictureText);
    } else if (!n.PictureName.empty()) {
        display("DisplayLaterWithLocalPicture", ImagePrefix + n.PictureName, n.PictureTitle, n.PictureText);
    } else if (!n.BackgroundImage.empty() || !n.TitleColor.empty() || !n.DescriptionColor.empty()) {
        // The custom layout travels as a single JSON text, whose keys are the field names of
        // `AndroidCustomNotification`; renaming a field changes what the plug-in receives.
        state.wrapper->Call("DisplayLaterWithCustomNotification", ToJson(CustomLayoutOf(n, delay)).ToString());
    } else {
        display("DisplayLater");
    }
}

void Notifications::UpdatePlayerId() {
    const std::string playerId = PlayerProfile::PlayerId();
    // The id may still be empty at start-up; the PlayerIdChanged handler calls this again when it
    // changes.
    if (CanPush() && !playerId.empty()) state.wrapper->Call("EnablePush", playerId);
}

void Notifications::SetUserPushData(const UserData& data) {
    if (CanPush() && !data.userId.empty()) state.wrapper->Call("EnablePush", data.userId, ToJson(data.optOuts));
}

void Notifications::SetPushOptOuts(const std::vector<std::string>& optOuts) {
    if (!optOuts.empty()) SetUserPushData({PlayerProfile::PlayerId(), optOuts});
}

void Notifications::SendRemoteNotificationToUser(const std::string& receiverId, const std::string&,
                                                 const std::string& message, const Parameters&) {
    if (CanPush()) state.wrapper->Call("SendPush", receiverId, message, Json::Object());
}

void Notifications::OnCreated() {
    AutoCreateManager::OnCreated();
    PlayerProfile::PlayerIdChanged().Add(this, [] { UpdatePlayerId(); });
    // The component is destroyed within this call, so the method must return at once without
    // touching its members. The wrapper is not bound on this path, which leaves the static methods
    // without effect.
    if (!Config()->Enable) return Engine::DestroyNow(GetObject());

    Analytics::Initialize();
    RemoteConfig::Initialize();
    if (!Engine::Application::IsEditor()) {
        const NotificationsData& data = NotificationsData::Data();
        // In an editor this is skipped, so nothing scheduled there reaches a device.
        state.wrapper.emplace("com.vexlo.libs.notifications.engine.NotificationWrapper");
        state.wrapper->Call("Init", Platform::CurrentActivity(), data.ProjectId, data.GoogleCloudManagerAppId, false);
    }
    // Comes after the wrapper is bound, as CanPush would refuse it before. It covers an id that
    // was known before the handler was added.
    UpdatePlayerId();
}

void Notifications::OnQuitting() {
    // Schedules while the module's services are still there, before the base class handles the
    // quit.
    HandleApplicationStateChange(true);
    AutoCreateManager::OnQuitting();
}

void Notifications::HandleApplicationStateChange(bool schedule) {
    if (!NotificationsData::Data().useAutomaticScheduling) return;
    CancelAllLocalNotifications();
    if (schedule) ScheduleNotifications();
    // Retention messages are set again in both cases, since the cancelling above removed them too;
    // `schedule` governs only the registered schedulers. Their delays thus count from the latest
    // change of state.
    ScheduleRetationNotifications();
}

} // namespace Vexlo::Modules
