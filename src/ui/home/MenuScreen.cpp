/*
 * Drives the menu's frame around the screens: the navigation buttons with their marks, alerts and
 * tutorial hands, and the player's trophies and league. Open is the gate for navigation, asking
 * the tutorial before it changes state and picking an item worth upgrading as the target.
 * Displayed values are rebuilt from the profile by RefreshState, on entering a state or on the
 * next frame after a refresh was requested. The store button is worked out apart from the rest, on
 * every frame. Event handlers are registered in Init and must be removed in Finish.
 */
#include "ui/home/MenuScreen.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/LeagueData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "presentation/audio/MixLevels.h"
#include "presentation/shell/MenuBackKey.h"
#include "presentation/shell/MenuSound.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/LeagueBadgeController.h"
#include "store/OfferManager.h"
#include "ui/home/MenuNavigation.h"
#include "ui/home/MenuTutorials.h"
#include "ui/settings/SettingsPopup.h"

using namespace Engine;
using Constants::AppState;
namespace Steps = Constants::TutorialSteps;

DESCRIBE(MenuScreen,
         FIELDS(_menuPanel, _confirmExit, _trophiesLabel, _leagueLabel, _leagueBadgeAnchor, _leagueBadgeTemplate,
                _mercenariesButtonHighlight, _mercenariesButtonLabel, _mercenariesIcon, _mercenariesAlertIcon,
                _mercenariesAlertLabel, _armoryButtonHighlight),
         FIELDS(_armoryButtonLabel, _armoryIcon, _armoryAlertIcon, _armoryAlertLabel, _storeButtonHighlight,
                _storeButtonFreeChestHighlight, _storeButtonLabel, _storeIcon, _highlightIconColor,
                _tutorialHandWeapons, _tutorialHandCharacters, _tutorialBlock, _tutorialBlockOpeningChar,
                _tutorialBlockOpeningWpn),
         OPTIONAL(_currentMarks, _soundMixLevels, _leagueIcon, _storeAlertIcon, _clanButtonHighlight, _clanButtonLabel,
                  _clanIcon),
         METHODS(OpenHome, OpenCharacters, OpenWeapons, OpenPacks, OpenRanking, OpenLeague, OpenClan, OpenSettings,
                 Escape))
DESCRIBE(MenuScene, FIELDS(_previewSlot), OPTIONAL(_findButton, _findingButton, _errorPopup))

namespace {

// Takes the first match in the order of the list, not the best one, and gives null when nothing
// owned can be upgraded.
template <class Item> std::shared_ptr<Item> FirstUpgradable(const std::vector<std::shared_ptr<Item>>& items) {
    for (const auto& item : items)
        if (item->Owned() && item->CanUpgradeWithItems()) return item;
    return nullptr;
}

template <class Item> int CountUpgradable(const std::vector<std::shared_ptr<Item>>& items) {
    return static_cast<int>(std::ranges::count_if(items, [](const auto& item) { return item->CanUpgradeWithItems(); }));
}

template <class Item> int CountNew(const std::vector<std::shared_ptr<Item>>& items) {
    return static_cast<int>(std::ranges::count_if(items, [](const auto& item) { return item->IsNew(); }));
}

// Icon and label are tested apart, so a button that has only one of them still gets its colour.
void PaintButton(const Ref<Image>& icon, const Ref<Label>& label, Color color) {
    if (icon) icon->SetColor(color);
    if (label) label->SetColor(color);
}

} // namespace

// Holds back the alerts on the navigation buttons while the tutorial steps named here are open, so
// they do not compete with its hints.
bool MenuScreen::HideMenuNewAlert() {
    return !App::PrivateUser()->Tutorial().IsStepFinished(Steps::MenuUpgradeWeapon, Steps::BattleReal,
                                                          Steps::BattleUltimate);
}

void MenuScreen::Init() {
    WindowBase::Init();
    const Ref<SceneObject> badge =
        Instantiate(_leagueBadgeTemplate, Placement{.parent = *_leagueBadgeAnchor, .active = true});
    // The controller is looked up on the new instance, not on the template, so later updates reach
    // the badge on screen. RefreshState allows for a badge without one.
    _leagueBadgeController = badge->GetComponent<LeagueBadgeController>();
    if (_soundMixLevels) _soundMixLevels->GetSoundLevels();
    EventHub& hub = *App::GetEventHub();
    // Each handler added here has a matching Remove in Finish. A new one needs both, or the hub
    // would keep calling a window that is finished.
    hub.LeaguePromoted.Add(this, &MenuScreen::OnLeagueChanged);
    hub.LeagueDemoted.Add(this, &MenuScreen::OnLeagueChanged);
    hub.TrophiesChanged.Add(this, &MenuScreen::OnTrophiesChanged);
    hub.ItemAmountChanged.Add(this, &MenuScreen::OnItemAmountChanged);
    hub.ItemIsNewChanged.Add(this, &MenuScreen::OnItemIsNewChanged);
}

void MenuScreen::Finish() {
    WindowBase::Finish();
    // When the app is closing, the hub may be gone before this window, and then there is nothing
    // to unregister from.
    if (!App::IsValid() || !App::GetEventHub()) return;
    EventHub& hub = *App::GetEventHub();
    hub.LeaguePromoted.Remove(this, &MenuScreen::OnLeagueChanged);
    hub.LeagueDemoted.Remove(this, &MenuScreen::OnLeagueChanged);
    hub.TrophiesChanged.Remove(this, &MenuScreen::OnTrophiesChanged);
    hub.ItemAmountChanged.Remove(this, &MenuScreen::OnItemAmountChanged);
    hub.ItemIsNewChanged.Remove(this, &MenuScreen::OnItemIsNewChanged);
}

void MenuScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    WindowBase::ProcessEnterState(previousState, currentState, parameter);
    // Two screens may share a button.
    for (const auto& [state, mark] : _currentMarks)
        if (mark) mark->SetActive(false);
    // A state without a mark of its own leaves them all off.
    if (const auto mark = _currentMarks.ValueOr(currentState)) mark->SetActive(true);
    RefreshState();
}

void MenuScreen::ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) {
    WindowBase::ProcessLeaveState(currentState, nextState, parameter);
}

void MenuScreen::OnFrame() {
    // The flag is read and cleared in one step before the refresh, so several requests between two
    // frames cost one rebuild, and one raised during the rebuild is kept for the next frame.
    if (std::exchange(_pendingRefresh, false)) RefreshState();
    // Checked each frame, so a free chest that becomes ready shows up without waiting for a
    // refresh.
    UpdateStoreAlert();
}

void MenuScreen::Open(AppState state) {
    // A refusal by the tutorial ends the call before the sound and before any change of state.
    if (!MenuTutorials::MayLeave(state)) return;
    const AppState current = App::GetAppStateManager()->CurrentState();
    // Only the sound depends on the state being different; a press on the current screen's button
    // still goes on to the navigation below.
    if (state != current) PlayMenuSound(&MenuAudioPlayer::OpenSideMenus);

    const User::PlayerInventory& inventory = App::PrivateUser()->Inventory();
    switch (state) {
    case AppState::Home:
    case AppState::Packs:
    case AppState::League:
    case AppState::Ranking:
    case AppState::Clan: App::GetAppStateManager()->GoToState(state); break;
    case AppState::Weapons:
        // Weapons come before consumables. With one upgradable weapon and three upgradable
        // consumables the weapon is opened, and with neither the armoury gets null and opens
        // without a target.
        if (const auto weapon = FirstUpgradable(inventory.GetAllWeapons()))
            MenuNavigation::OpenArmoury(weapon);
        else
            MenuNavigation::OpenArmoury(FirstUpgradable(inventory.GetAllConsumables()));
        break;
    // Passes null when no owned character can be upgraded, which opens the screen without a chosen
    // one.
    case AppState::Characters: MenuNavigation::OpenCharacters(FirstUpgradable(inventory.GetAllCharacters())); break;
    default: break;
    }
}

void MenuScreen::OpenSettings() {
    PopupManager::Instance()->ShowScreen<SettingsPopup>();
}

void MenuScreen::Escape() {
    MenuBackKey::HandleEscape(_confirmExit);
}

void MenuScreen::RefreshState() {
    // A refresh can arrive while there is no app or no user, and the labels then keep their last
    // values.
    if (!App::IsValid() || !App::PrivateUser()) return;
    const User::PrivateProfile& profile = *App::PrivateUser();
    SetNumber(_trophiesLabel, profile.Trophies());
    // An unknown league leaves the old title in place, while the badge below is still updated with
    // the number.
    if (const Ref<LeagueData> league = GameCatalog::Get().FindLeague(profile.League()))
        SetText(_leagueLabel, Text::ToUpper(league->Title()));
    if (_leagueBadgeController) _leagueBadgeController->UpdateBadge(profile.League());

    const bool hide = HideMenuNewAlert();
    const User::PlayerInventory& inventory = profile.Inventory();
    const auto weapons = inventory.GetAllWeapons();
    const auto consumables = inventory.GetAllConsumables();
    const auto characters = inventory.GetAllCharacters();
    // The armoury button stands for two kinds of item, so both its upgrades and its new items are
    // sums. Two upgradable weapons and one upgradable consumable count as 3.
    ShowCounts({_armoryButtonHighlight, _armoryButtonLabel, _armoryIcon, _armoryAlertIcon, _armoryAlertLabel}, hide,
               CountUpgradable(weapons) + CountUpgradable(consumables), CountNew(weapons) + CountNew(consumables));
    ShowCounts({_mercenariesButtonHighlight, _mercenariesButtonLabel, _mercenariesIcon, _mercenariesAlertIcon,
                _mercenariesAlertLabel},
               hide, CountUpgradable(characters), CountNew(characters));
    CheckTutorialIndicator();
}

// New items win over upgrades, so a button shows either the glow or the number. With fresh 2 and
// upgrades 3 it glows without a number; with fresh 0 and upgrades 3 it shows 3; with hide set it
// shows neither and is painted white.
void MenuScreen::ShowCounts(const NavigationButton& button, bool hide, int upgrades, int fresh) const {
    const bool glow = !hide && fresh >= 1;
    SetShown(button.highlight, glow);
    SetShown(button.alertIcon, !glow && !hide && upgrades >= 1);
    // The number is written only while its icon is visible, so a hidden label may hold an old
    // count.
    if (!glow && !hide && upgrades >= 1) SetNumber(button.alertLabel, upgrades);
    PaintButton(button.icon, button.label, glow ? _highlightIconColor : Color::White);
}

void MenuScreen::UpdateStoreAlert() {
    if (!App::IsValid() || !App::PrivateUser()) return;
    const auto& freeChest = App::PrivateUser()->GetChestInventory().GetFreeChest();
    const bool hide = HideMenuNewAlert();
    // There may be no free chest at all, which counts as one that cannot be opened.
    const bool chest = freeChest && freeChest->CanOpen();
    const Ref<OfferManager> offers = App::GetOfferManager();
    // The tutorial's hide is already part of offer, while chest needs its own test further down.
    const bool offer = offers && (offers->HasNewOffers() || offers->HasUnclaimedFreeOffers()) && !hide;
    // A chest that can be opened takes the place of the offer highlight, so the two are not lit
    // together. The icon's colour follows the offer alone: with both present, the chest highlight
    // shows on a button painted in the highlight colour.
    SetShown(_storeButtonHighlight, offer && !chest);
    SetShown(_storeButtonFreeChestHighlight, chest && !hide);
    PaintButton(_storeIcon, _storeButtonLabel, offer ? _highlightIconColor : Color::White);
}

void MenuScreen::CheckTutorialIndicator() {
    const bool weapons = MenuTutorials::PointsAtWeapons();
    const bool characters = MenuTutorials::PointsAtCharacters();
    SetShown(_tutorialHandWeapons, weapons);
    SetShown(_tutorialBlockOpeningWpn, weapons);
    SetShown(_tutorialHandCharacters, characters);
    SetShown(_tutorialBlockOpeningChar, characters);
    // The common block is up while either hand is shown, whereas the blocks above belong to one
    // target each. All of them are set on every call, so a finished step also clears its own
    // hints.
    SetShown(_tutorialBlock, weapons || characters);
}
