/*
 * Gates two guided menu lessons on the player's saved tutorial steps and inventory. Each check
 * ends in one of three ways: it refuses and leaves the step as it was, marks the step finished
 * without starting it, or starts it in the stepper and returns true. The character check also
 * needs the weapon step finished, so the weapon lesson has to be settled first.
 */
#include "bots/tutorial/TutorialMetagameHelper.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/TutorialSteps.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "store/Store.h"

DESCRIBE(TutorialMetagameHelper)

namespace {

namespace Steps = Constants::TutorialSteps;

User::PrivateProfile* Player() {
    return App::IsValid() ? App::PrivateUser().get() : nullptr;
}

bool Affordable(const WeaponDataItem& weapon) {
    const Ref<Store> store = App::GetStore();
    if (!store || !weapon.CanUpgrade()) return false;
    const auto next = weapon.GetNextUpgrade();
    // Both currencies must pass: enough items with too little soft currency still gives false.
    return next && store->CanBuy(*next, Store::Currency::Item) == Store::OrderError::None &&
           store->CanBuy(*next, Store::Currency::Soft) == Store::OrderError::None;
}

} // namespace

bool TutorialMetagameHelper::ShouldActivateWeaponTutorial() {
    User::PrivateProfile* const player = Player();
    if (!player) return false;
    User::TutorialProfile& tutorial = player->Tutorial();
    // Refusing a lesson that has started keeps a repeated call from finishing its step below while
    // it is under way.
    if (tutorial.tutorialStepper.Started(Steps::MenuUpgradeWeapon)) return false;
    if (!tutorial.IsStepFinished(Steps::MenuFirstCrate) || !tutorial.IsStepFinished(Steps::MenuSecondCrate))
        return false;
    if (tutorial.IsStepFinished(Steps::MenuUpgradeWeapon)) return false;
    if (!tutorial.IsStepFinished(Steps::BattleReal, Steps::BattleUltimate)) return false;

    const auto weapons = player->Inventory().GetAllWeapons();
    // A single upgrade on one weapon, not just the starting one, shows that the player knows how,
    // so the step is closed.
    for (const auto& weapon : weapons)
        if (weapon->CurrentNumberOfUpgrades() > 0) {
            tutorial.FinishTutorialStep(Steps::MenuUpgradeWeapon, false);
            return false;
        }
    std::shared_ptr<WeaponDataItem> starting;
    for (const auto& weapon : weapons)
        if (weapon->Category() == WeaponCategory::automatic && weapon->InitialTier() == 0) {
            starting = weapon;
            break;
        }
    // With no automatic weapon of initial tier 0 the step stays open for a later call, whereas one
    // that is found but fails the next test closes it.
    if (!starting) return false;
    if (starting->Owned() && starting->Equipped() && Affordable(*starting)) {
        tutorial.tutorialStepper.Start(Steps::MenuUpgradeWeapon);
        return true;
    }
    tutorial.FinishTutorialStep(Steps::MenuUpgradeWeapon, false);
    return false;
}

bool TutorialMetagameHelper::ShouldActivateCharacterTutorial() {
    User::PrivateProfile* const player = Player();
    if (!player) return false;
    User::TutorialProfile& tutorial = player->Tutorial();
    // After 3 matches this still refuses; from 4 on the other conditions decide.
    if (tutorial.tutorialStepper.Started(Steps::MenuUpgradeCharacter) ||
        player->BattleStats().Matches() < MatchesBeforeCharacterTutorial)
        return false;
    if (!tutorial.IsStepFinished(Steps::MenuFirstCrate) || !tutorial.IsStepFinished(Steps::MenuSecondCrate) ||
        !tutorial.IsStepFinished(Steps::MenuUpgradeWeapon))
        return false;
    if (tutorial.IsStepFinished(Steps::MenuUpgradeCharacter)) return false;
    if (!tutorial.IsStepFinished(Steps::BattleReal, Steps::BattleUltimate, Steps::MenuUpgradeWeapon)) return false;

    const auto characters = player->Inventory().OwnedCharacters();
    for (const auto& character : characters)
        if (character->GetCurrentLevel() > 0) {
            tutorial.FinishTutorialStep(Steps::MenuUpgradeCharacter, false);
            return false;
        }
    // The first upgradable hero is enough. If there is none the step stays open, unlike the
    // weapon's, so a later call can still begin the lesson.
    for (const auto& character : characters)
        if (character->CanUpgradeWithItemsAndSoft()) {
            tutorial.tutorialStepper.Start(Steps::MenuUpgradeCharacter);
            return true;
        }
    return false;
}
