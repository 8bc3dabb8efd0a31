/*
 * Adds intro and outro animation to a background that follows the application's state. Show
 * activates the content, collects the tweeners the first time and plays the intro; Dismiss plays
 * the outro and leaves the hiding to its end. Each tweener's finished signal leads to
 * CheckAnimationEnd, which acts once none is running. Two flags tell which animation is under way,
 * and starting one clears the other's. A synchronization event calls RefreshState from Init until
 * Finish.
 */
#include "presentation/shell/WindowBase.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "data/EventHub.h"
#include "engine/ui/Tweener.h"

using Engine::Tweener;
using Engine::TweenStyle;

namespace {

/// Stops each tweener that still exists, and applies the operations to it.
template <class... Operations> void StopAnd(const std::vector<Ref<Tweener>>& tweeners, Operations... operations) {
    for (const Ref<Tweener> tweener : tweeners) {
        // The lists outlive the first showing, so a tweener in them may have been destroyed.
        if (!tweener) continue;
        tweener->SetEnabled(false);
        (std::invoke(operations, *tweener), ...);
    }
}

bool IsRunning(Ref<Tweener> tweener) {
    return tweener && tweener->IsActiveAndEnabled();
}

} // namespace

DESCRIBE(WindowBase,
         FIELDS(_autoGetTweeners, _autoGetAnimationGroup, _playReverseOnDismiss, _customIntroTweeners,
                _customOutroTweeners),
         METHODS(ListTweeners, Back))

void WindowBase::Init() {
    WindowBackgroundBase::Init();
    App::GetEventHub()->OnSynchronizationEvent.Add(this, &WindowBase::RefreshState);
}

void WindowBase::Finish() {
    WindowBackgroundBase::Finish();
    if (App::IsValid() && App::GetEventHub())
        App::GetEventHub()->OnSynchronizationEvent.Remove(this, &WindowBase::RefreshState);
}

void WindowBase::Show() {
    if (!_content) return;
    // The content must be active before the tweeners are collected, since Prepare rejects those
    // inactive in the hierarchy.
    WindowBackgroundBase::Show();
    InitializeTweeners();
    PlayIntro();
}

void WindowBase::Dismiss() {
    if (IsContentShown()) PlayOutro();
}

void WindowBase::InitializeTweeners() {
    if (!_content || std::exchange(_tweenersInitialized, true)) return;
    if (_autoGetTweeners) {
        Tweeners found = _content->GetComponentsInChildren<Tweener>();
        std::erase_if(found, [this](Ref<Tweener> tweener) { return tweener->Group() != _autoGetAnimationGroup; });
        _introTweeners = Prepare(found);
    } else {
        _introTweeners = Prepare(_customIntroTweeners);
        if (!_playReverseOnDismiss) _outroTweeners = Prepare(_customOutroTweeners);
    }
}

WindowBase::Tweeners WindowBase::Prepare(Tweeners candidates) {
    std::erase_if(candidates, [](Ref<Tweener> tweener) {
        // A tweener that does not play just once might never finish, and IsAnimating would then
        // hold up the end.
        return !tweener || !tweener->GetObject().ActiveInHierarchy() || tweener->Style() != TweenStyle::Once;
    });
    StopAnd(candidates, &Tweener::SetToStart);
    for (const Ref<Tweener> tweener : candidates) tweener->onFinished.AddOnce(this, &WindowBase::CheckAnimationEnd);
    return candidates;
}

void WindowBase::PlayIntro() {
    _playingIntro = true;
    // An intro that interrupts an outro cancels its ending, so the content is not hidden under the
    // returning window.
    _playingOutro = false;
    StopAnd(_outroTweeners, &Tweener::SetToStart);
    StopAnd(_introTweeners, &Tweener::SetToStart, &Tweener::PlayForward);
    // With no tweeners at all, no signal would come, so the intro ends here.
    CheckAnimationEnd();
}

void WindowBase::PlayOutro() {
    _playingIntro = false;
    _playingOutro = true;
    if (_playReverseOnDismiss)
        StopAnd(_introTweeners, &Tweener::SetToEnd, &Tweener::PlayReverse);
    else
        StopAnd(_introTweeners, &Tweener::SetToEnd);
    StopAnd(_outroTweeners, &Tweener::SetToStart, &Tweener::PlayForward);
    CheckAnimationEnd();
}

bool WindowBase::IsAnimating() const {
    return std::ranges::any_of(_introTweeners, IsRunning) || std::ranges::any_of(_outroTweeners, IsRunning);
}

void WindowBase::CheckAnimationEnd() {
    if (IsAnimating()) return;
    // The flag is cleared before the event is raised, so a further call, even from a listener,
    // does not announce the same end twice.
    if (std::exchange(_playingIntro, false)) {
        RaiseFinishedIntroAnimation();
    } else if (std::exchange(_playingOutro, false)) {
        HideContent();
        RaiseFinishedOutroAnimation();
    }
}

void WindowBase::ListTweeners() const {
    // Inactive tweeners are listed too, although Prepare would leave them out.
    for (const Ref<Tweener> tweener : _content->GetComponentsInChildren<Tweener>(Engine::Inactive::Include))
        if (tweener->Style() == TweenStyle::Once) Log::Info("{}", tweener->GetObject().Path());
}

void WindowBase::Back() {
    const Ref<AppStateManager> states = App::GetAppStateManager();
    if (states->CanGoToPreviousState())
        states->GoToPreviousState();
    else
        states->GoToState(Constants::AppState::Home);
}
