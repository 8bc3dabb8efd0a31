#pragma once
#include "presentation/shell/UiTypes.h"

#include <deque>

namespace Engine {
class Slider;
}
#include <functional>

/// What a banner or toast shows. Each offer is a record of its own.
struct NotificationBaseInfo {
    virtual ~NotificationBaseInfo() = default;
};

/// A banner or toast of the menu, which the manager slides or fades in and out.
class NotificationBase : public Engine::Component {
    ENGINE_COMPONENT(NotificationBase)

public:
    float Duration() const { return _duration; }
    virtual void SetUp(const std::shared_ptr<NotificationBaseInfo>& payload) = 0;
    /// Activates it; a banner begins its own motion after the delay.
    virtual void Show(float delay);

    void OnDisabled() override { StopAllRoutines(); }

protected:
    /// How long it stays fully shown.
    float _duration = 3;
};

/// A banner with a title, a message and a button, whose bar drains while it is shown.
class NotificationAction final : public NotificationBase {
    ENGINE_COMPONENT(NotificationAction)

public:
    struct NotificationActionInfo : NotificationBaseInfo {
        NotificationActionInfo(std::string title, std::string message, std::string actionLabel,
                               std::function<void()> action)
            : Title(std::move(title)),
              Message(std::move(message)),
              ActionLabel(std::move(actionLabel)),
              Action(std::move(action)) {}
        std::string Title, Message, ActionLabel;
        std::function<void()> Action;
        /// Asked while the banner waits and shows; one that answers no has been overtaken and goes.
        std::function<bool()> StillWanted;
        bool Wanted() const { return !StillWanted || StillWanted(); }
    };

    /// After the button has run the action.
    Event<> EventDismiss;

    void SetUp(const std::shared_ptr<NotificationBaseInfo>& payload) override;
    void Show(float delay) override;
    /// Runs the action once; later presses on the same banner do nothing.
    void ButtonClicked();
    bool Overtaken() const { return _notificationAction && !_notificationAction->Wanted(); }

private:
    Routine Countdown(float delay);

    Ref<Engine::Label> _title, _message, _actionLabel;
    Ref<Engine::Slider> _countdownSlider;
    std::shared_ptr<NotificationActionInfo> _notificationAction;
    bool _pressed = false;
};

/// A banner that fills a quest's bar from its old points to its new ones.
class NotificationQuest final : public NotificationBase {
    ENGINE_COMPONENT(NotificationQuest)

public:
    struct NotificationQuestInfo : NotificationBaseInfo {
        NotificationQuestInfo(std::string title, int from, int to, int total, bool isVip)
            : Title(std::move(title)), From(from), To(to), Total(total), IsVip(isVip) {}
        std::string Title;
        int From = 0, To = 0, Total = 0;
        bool IsVip = false;
    };

    void SetUp(const std::shared_ptr<NotificationBaseInfo>& payload) override;
    void Show(float delay) override;

private:
    Routine Fill(float delay);
    void ShowValue(int value) const;

    Ref<Engine::Label> _title;
    Ref<Engine::SceneObject> _commonBg, _vipBg;
    Ref<LocalizationKey> _quest;
    Ref<Engine::Label> _values;
    Ref<Engine::Slider> _slider;
    Ref<Engine::SceneObject> _filledFeedback;
    std::shared_ptr<NotificationQuestInfo> _questInfo;
};

/// A one-line message.
class NotificationToast final : public NotificationBase {
    ENGINE_COMPONENT(NotificationToast)

public:
    struct NotificationToastInfo : NotificationBaseInfo {
        explicit NotificationToastInfo(std::string message) : Msg(std::move(message)) {}
        std::string Msg;
    };

    void SetUp(const std::shared_ptr<NotificationBaseInfo>& payload) override;

private:
    Ref<Engine::Label> _message;
    std::shared_ptr<NotificationToastInfo> _toastInfo;
};

/// The menu's banners, queued and shown one at a time, and its toasts, of which one shows at a time and those
/// offered meanwhile are dropped. The two channels run side by side.
class NotificationManager final : public Engine::Component {
    ENGINE_COMPONENT(NotificationManager)

public:
    using QuestInfo = NotificationQuest::NotificationQuestInfo;
    using ActionInfo = NotificationAction::NotificationActionInfo;
    using ToastInfo = NotificationToast::NotificationToastInfo;

    static Ref<NotificationManager> Instance() { return _instance; }
    /// A toast of this text, when the menu is there to show it.
    static void Toast(const std::string& text);

    void ShowNotification(std::shared_ptr<QuestInfo> payload) { _notificationQueue.push_back(std::move(payload)); }
    void ShowNotification(std::shared_ptr<ActionInfo> payload) { _notificationQueue.push_back(std::move(payload)); }
    void ShowToast(std::shared_ptr<ToastInfo> payload);

    bool IsShowingBanner() const { return _animating; }
    bool IsShowingToast() const { return _animatingToast; }

    void OnCreated() override;
    void OnFrame() override;

private:
    void CheckQueue();
    void CheckToastQueue();
    void ShowNotificationInternal(const std::shared_ptr<NotificationBaseInfo>& payload, NotificationBase& banner,
                                  float delay);
    void Show();
    void Close();
    void Finished();
    Routine WaitForTimeAndClose();
    void ForceDismiss();
    void DisableGroups();
    void ShowToastInternal(const std::shared_ptr<NotificationBaseInfo>& payload);
    void FinishedToast();
    Routine WaitForTimeAndCloseToast();
    void CloseToast();
    void DisableToastGroups();

    static inline Ref<NotificationManager> _instance;
    Ref<NotificationQuest> _questGroup;
    Ref<NotificationAction> _actionGroup;
    Ref<Engine::Tweener> _tweener;
    bool _opening = false, _closing = false, _animating = false;
    /// The banner is on its way out; a press of its button then changes nothing.
    bool _slidingOut = false;
    float _timeShowing = 0;
    std::deque<std::shared_ptr<NotificationBaseInfo>> _notificationQueue;
    Ref<NotificationToast> _toastGroup;
    Ref<Engine::Tweener> _tweenerToast;
    bool _openingToast = false, _closingToast = false, _animatingToast = false;
    float _timeShowingToast = 0;
    std::deque<std::shared_ptr<NotificationBaseInfo>> _toastQueue;
    RoutineHandle _closeRoutine, _closeToastRoutine;
};
