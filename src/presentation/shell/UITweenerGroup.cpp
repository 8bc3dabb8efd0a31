/*
 * Runs a set of tweeners as one play, forward or backward, and acts on the object when the last
 * one that counts has ended. Play and PlayBackward either start at once or park a routine that
 * calls them again later. Running groups enter a list shared by all groups, which a group coming
 * up may wait on. The finished signals lead to TweenFinished, where the direction flag picks the
 * ending. Disabling the object takes the group off the list and drops what it had parked.
 */
#include "presentation/shell/UITweenerGroup.h"

#include "base/Fields.h"
#include "engine/ui/Tweener.h"

#include <algorithm>

using Engine::Tweener;

DESCRIBE(UITweenerGroup,
         FIELDS(_playOnEnable, _disableOnFinishForward, _disableAndRestartAfterPlay, _disableOnFinishBackward,
                _waitOtherTweens, _playFromCurrentPosition, _ignoreChildren, _controlExtraGraphics),
         METHODS(Play, PlayBackward))
DESCRIBE(UITweenerControl, FIELDS(playOnEnable, playBackwards, waitForFinish))

namespace {

bool IsWaitedFor(const Tweener& tweener) {
    const auto control = tweener.GetComponent<UITweenerControl>();
    return !control || control->WaitForFinish();
}

bool MayPlayBackward(const Tweener& tweener) {
    const auto control = tweener.GetComponent<UITweenerControl>();
    return !control || control->PlayBackwards();
}

} // namespace

const std::vector<Ref<Tweener>>& UITweenerGroup::Tweeners() {
    if (!_tweeners) _tweeners = _ignoreChildren ? GetComponents<Tweener>() : GetComponentsInChildren<Tweener>();
    // Tweeners destroyed since the last call are dropped here, so callers need no null check.
    std::erase_if(*_tweeners, [](Ref<Tweener> tweener) { return !tweener; });
    return *_tweeners;
}

bool UITweenerGroup::ActiveTweeners() {
    return std::ranges::any_of(Tweeners(),
                               [](Ref<Tweener> tweener) { return tweener->Enabled() && IsWaitedFor(*tweener); });
}

void UITweenerGroup::OnCreated() {
    for (const Ref<Tweener> tweener : Tweeners()) {
        if (tweener->Enabled()) tweener->ResetToBeginning();
        // Nothing moves until a play enables the tweeners again.
        tweener->SetEnabled(false);
        if (IsWaitedFor(*tweener)) tweener->onFinished.AddOnce(this, &UITweenerGroup::TweenFinished);
    }
}

void UITweenerGroup::OnEnabled() {
    if (!_playOnEnable) return;
    if (!_waitOtherTweens || _runningTweeners.empty())
        PlayInternal();
    else if (!_waiting)
        StartRoutine(WaitEnable());
}

void UITweenerGroup::OnDisabled() {
    // Left in the shared list, a disabled group would keep the others waiting with no play to end.
    std::erase(_runningTweeners, Ref(this));
    StopAllRoutines();
    _waiting = false;
}

void UITweenerGroup::Play() {
    // Read before the activation below, which runs OnEnabled; that already starts or queues the
    // play, and going on would start it twice.
    const bool playsByItself = !GetObject().ActiveSelf() && _playOnEnable;
    GetObject().SetActive(true);
    if (playsByItself) return;

    if (!IsRunning() || _playFromCurrentPosition)
        PlayInternal();
    else if (!_waiting)
        StartRoutine(WaitPlay());
}

void UITweenerGroup::PlayBackward() {
    // Hidden even when the backward play itself must still wait.
    ShowExtraGraphics(false);
    GetObject().SetActive(true);
    if (IsRunning() && !_playFromCurrentPosition) {
        if (!_waiting) StartRoutine(WaitPlayBackward());
        return;
    }

    JoinRunning();
    backward = true;
    // The loop runs on a copy, because a finish signal that arrives meanwhile calls Tweeners(),
    // which may erase from the cached list.
    for (const Ref<Tweener> tweener : std::vector(Tweeners())) {
        if (MayPlayBackward(*tweener))
            tweener->PlayReverse();
        else if (_disableOnFinishBackward)
            tweener->GetObject().SetActive(false);
    }
    // With no waited tweener running, no finish signal would end the play, so it is ended here.
    if (!ActiveTweeners()) TweenFinished();
}

bool UITweenerGroup::IsRunning() const {
    return std::ranges::any_of(_runningTweeners, [this](Ref<UITweenerGroup> group) { return &*group == this; });
}

void UITweenerGroup::JoinRunning() {
    // Under a hidden parent nothing moves, and the others would wait for ever.
    if (!_playFromCurrentPosition && !IsRunning() && GetObject().ActiveInHierarchy()) _runningTweeners.push_back(this);
}

void UITweenerGroup::PlayInternal() {
    JoinRunning();
    backward = false;
    for (const Ref<Tweener> tweener : std::vector(Tweeners())) {
        tweener->GetObject().SetActive(true);
        if (_playFromCurrentPosition)
            tweener->PlayForward();
        else
            tweener->Replay();
    }
    if (!ActiveTweeners()) TweenFinished();
}

void UITweenerGroup::TweenFinished() {
    // Each waited tweener reports its own end. With three of different lengths, the first two
    // calls stop here and the last one goes on.
    if (ActiveTweeners()) return;
    FinishPlay();
    FinishBackward();
}

void UITweenerGroup::FinishPlay() {
    // This applies to both directions, so it stands before the test of the direction.
    if (_disableAndRestartAfterPlay) ResetAndDeactivate();
    if (backward) return;

    ShowExtraGraphics(true);
    std::erase(_runningTweeners, Ref(this));
    // A parked routine would be stopped by OnDisabled, so the object stays active while a play is
    // waiting.
    if (_disableOnFinishForward && !_waiting) ResetAndDeactivate();
}

void UITweenerGroup::FinishBackward() {
    if (!backward) return;
    std::erase(_runningTweeners, Ref(this));
    backward = false;
    if (_disableOnFinishBackward && !_waiting) GetObject().SetActive(false);
}

void UITweenerGroup::ResetAndDeactivate() {
    for (const Ref<Tweener> tweener : Tweeners()) tweener->ResetToBeginning();
    GetObject().SetActive(false);
}

void UITweenerGroup::ShowExtraGraphics(bool shown) {
    // Only a group that hides itself after a backward play controls these objects.
    if (!_disableOnFinishBackward) return;
    for (const auto object : _controlExtraGraphics) object->SetActive(shown);
}

Routine UITweenerGroup::WaitEnable() {
    for (const Ref<Tweener> tweener : Tweeners()) {
        // Held at the start, the tweeners show their first frame while other groups finish.
        tweener->SetToStart();
        tweener->SetEnabled(false);
    }
    _waiting = true;
    while (!_runningTweeners.empty()) co_await NextFrame{};
    // Cleared before the play, which may end at once and would otherwise skip the deactivation in
    // FinishPlay.
    _waiting = false;
    PlayInternal();
}

Routine UITweenerGroup::WaitPlay() {
    co_await WaitUntilStill();
    // Goes through Play again rather than PlayInternal, so the object's state and the running list
    // are judged afresh.
    Play();
}

Routine UITweenerGroup::WaitPlayBackward() {
    co_await WaitUntilStill();
    PlayBackward();
}

Routine UITweenerGroup::WaitUntilStill() {
    _waiting = true;
    while (IsRunning()) co_await NextFrame{};
    _waiting = false;
}

std::vector<Ref<Tweener>> UITweenerControl::Tweeners() const {
    return GetComponents<Tweener>();
}

void UITweenerControl::OnEnabled() {
    if (!playOnEnable) return;
    for (const Ref<Tweener> tweener : Tweeners()) tweener->Replay();
}
