#pragma once
#include "core/Singleton.h"
#include "core/services/NotificationsData.h"
#include "core/services/Parameters.h"

namespace Vexlo::Modules {

/// Schedules local notifications and retention reminders, and registers the player for push. Whenever the application
/// starts, pauses, resumes or quits, all is cancelled and scheduled anew.
class Notifications final : public AutoCreateManager<Notifications> {
    ENGINE_COMPONENT(Notifications)

public:
    using GameNotification = Modules::GameNotification;
    using Provider = std::function<std::vector<GameNotification>()>;

    struct UserData {
        std::string userId;
        std::vector<std::string> optOuts;
    };

    struct Scheduler {
        /// The bytes of the target and the method, by which a scheduler is recognised.
        std::string identity;
        Provider provide;
    };

    static void Initialize();
    /// The remote configuration's section over the asset's.
    static std::shared_ptr<const NotificationsModule::NotificationsData::NotificationsConfig> Config();

    /// A scheduler is asked each time the application goes to the background or quits. Registering it again adds
    /// nothing.
    template <class Target, class Method> static void RegisterLocalScheduler(Target* target, Method method) {
        const Ref<Target> ref = target;
        AddScheduler({BytesOf(ref.GetHandle()) + BytesOf(method),
                      [ref, method] { return ref ? (ref.Get()->*method)() : std::vector<GameNotification>(); }});
    }
    static void ClearRegisterLocalSchedulers();
    static const std::vector<Scheduler>& Schedulers();
    /// Replaces the configured retention messages.
    static void RegisterCustomRetentationMessages(Provider provider);

    static void RescheduleNotificationsManually();
    static void CancelAllLocalNotifications();
    /// What the schedulers return, less what is already due.
    static void ScheduleNotifications();
    static void ScheduleRetationNotifications();
    static void ScheduleLocalNotification(const GameNotification& notification);

    static void UpdatePlayerId();
    static void SetUserPushData(const UserData& data);
    static void SetPushOptOuts(const std::vector<std::string>& optOuts);
    static void SendRemoteNotificationToUser(const std::string& receiverId, const std::string& senderName,
                                             const std::string& message, const Parameters& parameters);
    /// This platform needs no permission.
    static void AskForPermission() {}

    void OnCreated() override;
    void OnStarted() override { HandleApplicationStateChange(false); }
    void OnPaused(bool paused) override { HandleApplicationStateChange(paused); }
    void OnQuitting() override;

private:
    template <class T> static std::string BytesOf(const T& value) {
        return {reinterpret_cast<const char*>(&value), sizeof value};
    }
    static void AddScheduler(Scheduler scheduler);
    static void HandleApplicationStateChange(bool schedule);
};

} // namespace Vexlo::Modules
