/*
 * Runs a popup's show and hide around its tweeners. Both directions count the tweeners they start,
 * and the last to finish completes the step; with none to play, it completes at once. _dismissing
 * tells the two apart and also blocks clicks while the popup leaves. The object must stay active
 * until the hide is complete, since its tweeners live on it and its children.
 */
#include "presentation/shell/PopupWindow.h"

#include "app/App.h"
#include "base/Fields.h"
#include "data/EventHub.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Tweener.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/PopupManager.h"

using Engine::Tweener;

DESCRIBE(PopupWindow, FIELDS(animate, _blockEscape), METHODS(Back))

void PopupWindow::Show() {
    GetObject().SetActive(true);
    SetDismissing(false);
    PlayTweeners(true);
    if (_activeTweeners == 0) OnShow();
}

void PopupWindow::Hide() {
    SetDismissing(true);
    PlayTweeners(false);
    if (_activeTweeners > 0) return;
    CompleteHide();
    EventAllAnimationsFinished.Raise(*this);
}

void PopupWindow::Back() {
    PopupManager::Instance()->Back();
}

void PopupWindow::OnShow() {
    Event<>& synchronized = App::GetEventHub()->OnSynchronizationEvent;
    // Subscribed only once the popup is fully shown; OnHide removes it again.
    synchronized.AddOnce(this, &PopupWindow::RefreshState);
}

void PopupWindow::OnHide() {
    if (App::IsValid()) App::GetEventHub()->OnSynchronizationEvent.Remove(this, &PopupWindow::RefreshState);
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonBack();
}

std::vector<Ref<Tweener>> PopupWindow::Tweeners() const {
    std::vector<Ref<Tweener>> tweeners{GetComponent<Tweener>()};
    for (const auto child : GetObject().Children())
        if (child->ActiveInHierarchy()) tweeners.push_back(child->GetComponent<Tweener>());
    // One that repeats never finishes.
    std::erase_if(tweeners,
                  [](Ref<Tweener> tweener) { return !tweener || tweener->Style() != Engine::TweenStyle::Once; });
    return tweeners;
}

void PopupWindow::PlayTweeners(bool forward) {
    _activeTweeners = 0;
    // Leaves the count at zero, which makes Show and Hide finish without waiting.
    if (!animate || !GetObject().ActiveInHierarchy()) return;
    for (const Ref<Tweener> tweener : Tweeners()) {
        tweener->Play(forward);
        tweener->ResetToBeginning();
        tweener->onFinished.AddOnce(this, &PopupWindow::TweenFinished);
        ++_activeTweeners;
    }
}

void PopupWindow::TweenFinished() {
    // With three tweeners the count goes 3, 2, 1, 0 and only the last call gets past this line. An
    // end that arrives at zero is ignored, so the count cannot turn negative.
    if (_activeTweeners == 0 || --_activeTweeners > 0) return;
    EventAllAnimationsFinished.Raise(*this);
    if (_dismissing)
        CompleteHide();
    else
        OnShow();
}

void PopupWindow::CompleteHide() {
    OnHide();
    if (!_dismissing) return; // a callback has shown it again
    SetDismissing(false);
    GetObject().SetActive(false);
}

void PopupWindow::SetDismissing(bool dismissing) {
    _dismissing = dismissing;
    // A second click on a popup that is fading out would confirm twice, or close the popup beneath.
    GetObject().GetOrAddComponent<Engine::AlphaGroup>()->SetTakesPointer(!dismissing);
}
