/*
 * Decides whether the menu bar may lead to a screen, and when a tutorial hand is shown. The weapon
 * and character tutorials share two helpers, Blocks and PointsAt, which combine the profile's
 * tutorial stepper with the current app state.
 */
#include "ui/home/MenuTutorials.h"

#include "app/App.h"
#include "bots/tutorial/TutorialMetagameHelper.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/user/PrivateProfile.h"

using Constants::AppState;
namespace Steps = Constants::TutorialSteps;

namespace MenuTutorials {
namespace {

const User::TutorialStepper& Stepper() {
    return App::PrivateUser()->Tutorial().tutorialStepper;
}

AppState Current() {
    return App::GetAppStateManager()->CurrentState();
}

// On the tutorial's own screen every target is refused. From home only that screen is open: with
// the weapon tutorial started, Weapons passes and Clan is blocked. Other screens are not
// restricted.
bool Blocks(UniqueId tutorial, AppState screen, AppState target) {
    if (!Stepper().Started(tutorial)) return false;
    return Current() == screen || (target != screen && Current() == AppState::Home);
}

bool PointsAt(UniqueId tutorial, bool (TutorialMetagameHelper::*begins)()) {
    if (!App::IsValid() || Current() != AppState::Home) return false;
    const Ref<TutorialMetagameHelper> helper = App::Get<TutorialMetagameHelper>();
    // Without a helper, only being at step 0 shows the hand.
    return (helper && ((*helper).*begins)()) || Stepper().CheckCurrentStep(tutorial, {0});
}

} // namespace

bool MayLeave(AppState target) {
    // Without a profile there is no stepper to ask, so nothing is held back.
    if (!App::IsValid() || !App::PrivateUser()) return true;
    return !Blocks(Steps::MenuUpgradeWeapon, AppState::Weapons, target) &&
           !Blocks(Steps::MenuUpgradeCharacter, AppState::Characters, target);
}

bool PointsAtWeapons() {
    return PointsAt(Steps::MenuUpgradeWeapon, &TutorialMetagameHelper::ShouldActivateWeaponTutorial);
}

bool PointsAtCharacters() {
    return PointsAt(Steps::MenuUpgradeCharacter, &TutorialMetagameHelper::ShouldActivateCharacterTutorial);
}

} // namespace MenuTutorials
