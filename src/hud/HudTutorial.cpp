/*
 * Drives the panels of the tutorial overlay. The show methods for the message, background, aim and
 * move panels go through `Play`, which runs a panel's tweener and, on the way out, has a matching
 * hide method deactivate the object when the animation finishes. The end of the tutorial is a
 * separate path: `ShowTutorialEnd` stores a callback and slides in the last panel, then
 * `TutorialEndContinue` runs that callback after a delay.
 */
#include "hud/HudTutorial.h"

#include "base/Log.h"
#include "bots/tutorial/TutorialHints.h"
#include "core/localization/LocalizationKey.h"
#include "engine/input/Input.h"
#include "hud/Hud.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(HudTutorial, FIELDS(_completeFeedback, _bg, _aimTutorial, _moveTutorial, _endTutorial, _message, _helperThumb),
         METHODS(TutorialEndContinue, HideMessage, HideBg, HideAim, HideMove))

namespace {

constexpr float ContinueSeconds = 2;

} // namespace

void HudTutorial::OnCreated() {
    // These start inactive, so a request to hide one before it was ever shown does nothing in
    // `Play`.
    for (const Ref<Tweener> panel : {_bg, _aimTutorial, _moveTutorial}) panel->GetObject().SetActive(false);
    _message->GetObject().SetActive(false);
    _completeFeedback->SetActive(false);
}

void HudTutorial::Play(const Ref<Tweener>& panel, bool active, void (HudTutorial::*hide)()) {
    // Drops a hide still pending from an earlier slide-out. Without this, a panel shown again
    // halfway out would be deactivated as soon as its forward animation finished.
    if (hide) panel->onFinished.Remove(this, hide);
    if (active) {
        panel->GetObject().SetActive(true);
        panel->PlayForward();
        panel->ResetToBeginning();
        panel->PlayForward();
        return;
    }
    // A panel that is already hidden stays so.
    if (!panel->GetObject().ActiveSelf()) return;
    panel->PlayReverse();
    panel->ResetToBeginning();
    // The object has to stay active while it slides out, so deactivation waits for the finish
    // event. It is registered once per slide-out, before the final play call.
    if (hide) panel->onFinished.AddOnce(this, hide);
    panel->PlayReverse();
}

void HudTutorial::DisplayMessage(const std::string& msg) {
    _message->SetMessage(msg);
}

void HudTutorial::DisplayMessage(const Ref<LocalizationKey>& byTouch, const Ref<LocalizationKey>& byKeys) {
    const bool keys = byKeys && Input::DeviceInUse() == InputDevice::KeyboardAndMouse;
    // A lesson without `byKeys` falls back to `byTouch` even on keyboard and mouse. If the chosen
    // key is null, the previous text stays.
    if (const Ref<LocalizationKey>& shown = keys ? byKeys : byTouch) DisplayMessage(shown->GetLocalized());
}

void HudTutorial::CompleteStep(uint32_t step) {
    _message->CompleteStep(step);
}

void HudTutorial::ShowMessagePanel(bool active) {
    Play(_message->GetComponent<Tweener>(), active, &HudTutorial::HideMessage);
}

void HudTutorial::HideMessage() {
    _message->GetObject().SetActive(false);
}

void HudTutorial::HideAim() {
    _aimTutorial->GetObject().SetActive(false);
}

void HudTutorial::HideMove() {
    _moveTutorial->GetObject().SetActive(false);
}

void HudTutorial::HideBg() {
    _bg->GetObject().SetActive(false);
    Log::Info("HideBgFinished");
}

void HudTutorial::ShowBg(bool active, bool block) {
    // Set before `Play`, so the blocking state changes at once, at the start of a slide and even
    // when the background is already hidden.
    if (const auto image = _bg->GetComponent<Image>()) image->SetHit(block);
    Play(_bg, active, &HudTutorial::HideBg);
}

void HudTutorial::ShowAimTutorial(bool active) {
    Play(_aimTutorial, active, &HudTutorial::HideAim);
}

void HudTutorial::ShowMoveTutorial(bool active) {
    Play(_moveTutorial, active, &HudTutorial::HideMove);
}

void HudTutorial::ShowTutorialEnd(std::function<void()> continueCallback) {
    // A later call replaces the stored callback.
    _tutorialEndContinueCallback = std::move(continueCallback);
    // No hide method is passed because this panel is only ever played forward here.
    Play(_endTutorial, true, nullptr);
}

void HudTutorial::TutorialEndContinue() {
    StartRoutine(ContinueLater());
}

Routine HudTutorial::ContinueLater() {
    co_await Seconds{ContinueSeconds};
    // Read after the wait, so the callback that runs is the one stored at that moment; an empty
    // one is skipped.
    if (_tutorialEndContinueCallback) _tutorialEndContinueCallback();
}

void HudTutorial::ShowTutorialEndFeedback() {
    if (const Ref<Hud> hud = Hud::Instance()) hud->ShowVictoryScreen();
}

void HudTutorial::SetThumbTarget(Ref<Collider> target) {
    _helperThumb->SetTarget(target);
}

void HudTutorial::StopThumb() {
    _helperThumb->Stop();
}
