/*
 * Runs the home screen's quest button and the question asked before a quest is skipped. The button
 * works out its look anew from the tutorial state on each Setup, while OnEnabled covers the time
 * before Setup is called. The skip popup keeps its two callbacks until the player answers, closes
 * itself and then calls the chosen one.
 */
#include "progression/quests/QuestHomeButton.h"

#include "app/App.h"
#include "core/TutorialSteps.h"
#include "data/items/ChestDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Button.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/quests/QuestPopup.h"
#include "store/ui/StoreScreens.h"

namespace Steps = Constants::TutorialSteps;

DESCRIBE(QuestHomeButton, FIELDS(_buttonActive, _buttonInactive, _clickArea, _questChestProgress, _questChest, _locked),
         METHODS(OpenQuests))
DESCRIBE(SkipConfirmationPopup,
         FIELDS(_content, _hardCostText, _freeSkipKey, _paidSkipKey, _yesSceneObject, _cancelSceneObject,
                _paidSkipSceneObject),
         METHODS(Confirm, Deny))

namespace {

// Without a user the answer is false, so the button starts out locked.
bool Unlocked() {
    const auto user = App::PrivateUser();
    return user && user->Tutorial().IsStepFinished(Steps::BattleReal, Steps::BattleUltimate);
}

} // namespace

void QuestHomeButton::OnEnabled() {
    if (!Unlocked())
        Setup(false, nullptr);
    else if (_clickArea) {
        _clickArea->SetInteractable(true);
        SetShown(_locked, false);
        SetShown(_questChestProgress, true);
    }
}

void QuestHomeButton::Setup(bool isActive, const std::shared_ptr<ChestDataItem>& questChest) {
    const bool unlocked = Unlocked();
    // The points are written even while the button is locked and the label hidden, so OnEnabled
    // can show the label later without filling it again.
    if (questChest)
        SetText(_questChestProgress,
                ToText(questChest->currentUnlockPoints) + "/" + ToText(questChest->UnlockPoints()));
    SetShown(_questChest, unlocked && questChest);
    if (unlocked && questChest) StoreScreens::ShowChestPicture(_questChest, *questChest->Data());
    if (_clickArea) _clickArea->SetInteractable(unlocked);
    // Exactly one of the three looks is on: unlocked with isActive false gives the inactive one,
    // and a locked button shows the lock whatever isActive says.
    SetShown(_buttonActive, unlocked && isActive);
    SetShown(_buttonInactive, unlocked && !isActive);
    SetShown(_locked, !unlocked);
    SetShown(_questChestProgress, unlocked);
}

void QuestHomeButton::OpenQuests() {
    if (const auto audio = MenuAudioPlayer::Instance()) audio->OpenQuests();
    if (const auto popup = PopupManager::Instance()->ShowScreen<QuestPopup>()) popup->Setup();
}

void SkipConfirmationPopup::Setup(int cost, std::function<void()> onConfirm, std::function<void()> onDismiss) {
    // A cost of 0 or less is free and shows the yes and cancel pair; a cost of 20 shows the paid
    // button and writes 20 as the price.
    const bool free = cost < 1;
    SetShown(_yesSceneObject, free);
    SetShown(_cancelSceneObject, free);
    SetShown(_paidSkipSceneObject, !free);
    SetText(_content, (free ? _freeSkipKey : _paidSkipKey)->GetLocalized());
    if (!free) SetNumber(_hardCostText, cost);
    _onConfirm = std::move(onConfirm);
    _onDismiss = std::move(onDismiss);
}

void SkipConfirmationPopup::Confirm() {
    // The callback is copied before Back closes the popup, so it can still be called whatever
    // closing does to this object.
    const auto confirm = _onConfirm;
    Back();
    if (confirm) confirm();
}

void SkipConfirmationPopup::Deny() {
    const auto dismiss = _onDismiss;
    Back();
    if (dismiss) dismiss();
}
