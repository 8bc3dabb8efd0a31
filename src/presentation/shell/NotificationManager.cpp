/*
 * Plays the menu's banners and toasts through one cycle: animate in, hold for the banner's
 * duration, animate out. Each frame an idle channel takes the front of its queue, and the
 * payload's type picks the banner. SetUp fills it before Show makes it active, so it does not
 * appear with the last payload's text. Both tween ends arrive in one handler per channel, where
 * flags tell opening from closing: the first starts the hold, the second frees the channel.
 */
#include "presentation/shell/NotificationManager.h"

#include "core/localization/LocalizationKey.h"
#include "engine/ui/Slider.h"
#include "presentation/shell/UiKit.h"

#include <algorithm>

using namespace Engine;

DESCRIBE(NotificationBase, FIELDS(_duration))
DESCRIBE(NotificationAction, FIELDS(_title, _message, _actionLabel, _countdownSlider), METHODS(ButtonClicked))
DESCRIBE(NotificationQuest, FIELDS(_title, _commonBg, _vipBg, _quest, _values, _slider, _filledFeedback))
DESCRIBE(NotificationToast, FIELDS(_message))
DESCRIBE(NotificationManager, FIELDS(_questGroup, _actionGroup, _tweener, _toastGroup, _tweenerToast),
         PROPERTIES(IsShowingBanner, IsShowingToast))

namespace {

constexpr float QuestFillPause = 0.2f;
constexpr float FeedbackLinger = 0.1f;

/// Plays it from the start in that direction.
void RestartTween(Tweener& tweener, bool forward) {
    tweener.Play(forward);
    tweener.ResetToBeginning();
    tweener.Play(forward);
}

} // namespace

void NotificationBase::Show(float) {
    GetObject().SetActive(true);
}

// ---- The action banner ----

void NotificationAction::SetUp(const std::shared_ptr<NotificationBaseInfo>& payload) {
    // The cast gives null for another payload type, and the next lines read through it; CheckQueue
    // picks this banner by the same cast.
    _notificationAction = std::dynamic_pointer_cast<NotificationActionInfo>(payload);
    _pressed = false;
    SetText(_title, _notificationAction->Title);
    SetText(_message, _notificationAction->Message);
    SetText(_actionLabel, _notificationAction->ActionLabel);
}

// The manager passes the slide-in time as the delay, so the bar drains just while the banner is
// held.
void NotificationAction::Show(float delay) {
    _countdownSlider->SetRange(0, _duration);
    _countdownSlider->SetValue(_duration);
    GetObject().SetActive(true);
    StartRoutine(Countdown(delay));
}

Routine NotificationAction::Countdown(float delay) {
    co_await Seconds{delay};
    // With a duration of 3, 1.5 seconds left give a factor of 0.5 and a bar at 1.5. On the last
    // step the rest may fall below zero, which the clamp turns into an empty bar.
    for (float remaining = _duration; remaining > 0; co_await NextFrame{}) {
        remaining -= Time::Delta();
        const float factor = std::clamp(remaining / _countdownSlider->Max(), 0.0f, 1.0f);
        _countdownSlider->SetValue(std::lerp(_countdownSlider->Min(), _countdownSlider->Max(), factor));
    }
}

void NotificationAction::ButtonClicked() {
    // The flag is set before the action runs, so a second press, even from within the action,
    // returns at once. SetUp clears it for the next payload.
    if (std::exchange(_pressed, true)) return;
    if (_notificationAction && _notificationAction->Action) _notificationAction->Action();
    if (EventDismiss.Count() > 0) EventDismiss.Raise();
}

// ---- The quest banner ----

void NotificationQuest::SetUp(const std::shared_ptr<NotificationBaseInfo>& payload) {
    _questInfo = std::dynamic_pointer_cast<NotificationQuestInfo>(payload);
    SetText(_title, _quest->GetLocalized() + " " + _questInfo->Title);
    _title->SetColor(_questInfo->IsVip ? Color::Black : Color::White);
    _values->SetColor(Color::Black);
    _slider->SetRange(0, static_cast<float>(_questInfo->Total));
    _slider->SetValue(static_cast<float>(_questInfo->From));
    ShowValue(_questInfo->From);
    SetShown(_commonBg, !_questInfo->IsVip);
    SetShown(_vipBg, _questInfo->IsVip);
}

void NotificationQuest::ShowValue(int value) const {
    SetText(_values, Format("{0}/{1}", value, _questInfo->Total));
}

void NotificationQuest::Show(float delay) {
    GetObject().SetActive(true);
    StartRoutine(Fill(delay));
}

Routine NotificationQuest::Fill(float delay) {
    co_await Seconds{delay};
    // The fill is a second shorter than the hold, but lasts at least one. A duration of 3 gives 2;
    // after the pause of 0.2 it leaves about 0.8 seconds for the feedback.
    const float fillTime = std::max(_duration - 1, 1.0f);
    const auto from = static_cast<float>(_questInfo->From), to = static_cast<float>(_questInfo->To);
    for (float elapsed = 0; elapsed < fillTime; co_await NextFrame{}) {
        elapsed += Time::Delta();
        const float value = std::lerp(from, to, std::clamp(elapsed / fillTime, 0.0f, 1.0f));
        _slider->SetValue(value);
        // Rounded down, so a point shows only once the bar reaches it: halfway from 2 to 5 is 3.5
        // and reads 3.
        ShowValue(static_cast<int>(std::floor(value)));
    }
    _slider->SetValue(to);
    ShowValue(_questInfo->To);
    _filledFeedback->SetActive(true);
    const Ref<Tweener> flash = _filledFeedback->GetComponent<Tweener>();
    flash->ResetToBeginning();
    flash->PlayForward();
    co_await Seconds{flash->Duration() + FeedbackLinger};
    _filledFeedback->SetActive(false);
}

// ---- The toast ----

void NotificationToast::SetUp(const std::shared_ptr<NotificationBaseInfo>& payload) {
    _toastInfo = std::dynamic_pointer_cast<NotificationToastInfo>(payload);
    SetText(_message, _toastInfo->Msg);
}

// ---- The manager ----

void NotificationManager::Toast(const std::string& text) {
    if (_instance) _instance->ShowToast(std::make_shared<ToastInfo>(text));
}

void NotificationManager::OnCreated() {
    if (_instance) return Destroy(Ref<Object>(*this));
    _instance = *this;
}

void NotificationManager::ShowToast(std::shared_ptr<ToastInfo> payload) {
    // The count compares pointers, not texts. Two records with equal text offered before the next
    // frame both enter the queue and play in turn.
    if (_animatingToast || std::ranges::count(_toastQueue, payload) > 0) return;
    _toastQueue.push_back(std::move(payload));
}

void NotificationManager::OnFrame() {
    if (!_animating)
        CheckQueue();
    else if (_actionGroup->GetObject().ActiveSelf() && _actionGroup->Overtaken())
        ForceDismiss();
    if (!_animatingToast) CheckToastQueue();
}

void NotificationManager::CheckQueue() {
    if (_notificationQueue.empty()) return;
    const auto payload = _notificationQueue.front();
    _notificationQueue.pop_front();
    if (const auto action = std::dynamic_pointer_cast<ActionInfo>(payload)) {
        // An offer overtaken while it waited is dropped unseen; _animating stays false, so the
        // next payload is tried a frame later.
        if (!action->Wanted()) return;
        ShowNotificationInternal(payload, *_actionGroup, _tweener->Duration());
        _actionGroup->EventDismiss.Add(this, &NotificationManager::ForceDismiss);
    } else {
        ShowNotificationInternal(payload, *_questGroup, _tweener->Duration() + QuestFillPause);
    }
}

void NotificationManager::ShowNotificationInternal(const std::shared_ptr<NotificationBaseInfo>& payload,
                                                   NotificationBase& banner, float delay) {
    Show();
    _timeShowing = banner.Duration();
    banner.SetUp(payload);
    banner.Show(delay);
}

void NotificationManager::Show() {
    _opening = true;
    _animating = true;
    _slidingOut = false;
    _tweener->onFinished.AddOnce(this, &NotificationManager::Finished);
    RestartTween(*_tweener, true);
}

// Runs at the end of both slides. _closing is already set during the hold, so the next end, once
// Close has played the tween backwards, hides the groups.
void NotificationManager::Finished() {
    if (_opening) {
        _closeRoutine = StartRoutine(WaitForTimeAndClose());
        _opening = false;
        _closing = true;
    } else if (_closing) {
        DisableGroups();
        _closing = false;
    }
}

Routine NotificationManager::WaitForTimeAndClose() {
    co_await Seconds{_timeShowing};
    Close();
}

void NotificationManager::Close() {
    _slidingOut = true;
    _tweener->onFinished.AddOnce(this, &NotificationManager::Finished);
    RestartTween(*_tweener, false);
}

// Reached from the button's event and from OnFrame, which calls it on each frame that an overtaken
// banner is active; without _slidingOut the slide-out would start over every time.
void NotificationManager::ForceDismiss() {
    // A press while the banner slides in closes it as one shown would; once it slides out it is on its way.
    if (!_animating || _slidingOut) return;
    // Left running, the hold timer would call Close again during the slide-out.
    _closeRoutine.Stop();
    // During the slide-in Finished has not yet switched these flags. Still marked as opening, the
    // end of the slide-out would start another hold.
    _opening = false;
    _closing = true;
    Close();
}

void NotificationManager::DisableGroups() {
    _actionGroup->EventDismiss.Remove(this, &NotificationManager::ForceDismiss);
    // Both go off, whichever was shown, and OnDisabled stops a countdown or fill that is still
    // running.
    _actionGroup->GetObject().SetActive(false);
    _questGroup->GetObject().SetActive(false);
    _animating = false;
    _slidingOut = false;
}

void NotificationManager::CheckToastQueue() {
    if (_toastQueue.empty()) return;
    const auto payload = _toastQueue.front();
    _toastQueue.pop_front();
    ShowToastInternal(payload);
}

// Follows the banner's cycle with flags and a tween of its own, so neither channel waits for the
// other.
void NotificationManager::ShowToastInternal(const std::shared_ptr<NotificationBaseInfo>& payload) {
    _openingToast = true;
    _animatingToast = true;
    _tweenerToast->onFinished.AddOnce(this, &NotificationManager::FinishedToast);
    RestartTween(*_tweenerToast, true);
    _timeShowingToast = _toastGroup->Duration();
    _toastGroup->SetUp(payload);
    _toastGroup->Show(0);
}

void NotificationManager::FinishedToast() {
    if (_openingToast) {
        _closeToastRoutine = StartRoutine(WaitForTimeAndCloseToast());
        _openingToast = false;
        _closingToast = true;
    } else if (_closingToast) {
        DisableToastGroups();
        _closingToast = false;
    }
}

Routine NotificationManager::WaitForTimeAndCloseToast() {
    co_await Seconds{_timeShowingToast};
    CloseToast();
}

void NotificationManager::CloseToast() {
    _tweenerToast->onFinished.AddOnce(this, &NotificationManager::FinishedToast);
    RestartTween(*_tweenerToast, false);
}

void NotificationManager::DisableToastGroups() {
    _toastGroup->GetObject().SetActive(false);
    _animatingToast = false;
}
