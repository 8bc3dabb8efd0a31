/*
 * Runs the home window: it puts a hero on the stage, leads the player through the tutorial and
 * offers what is waiting, such as an unopened chest or a league promotion. Init finds the stage
 * and places a random owned hero, and each arrival from a state without this window repeats the
 * checks and swaps in the hero last viewed. Waiting work, such as opening a chest on the server,
 * runs in routines, while changes of screen go through MenuNavigation or the app state manager.
 * The player's profile is the shared source for these decisions.
 */
#include "ui/home/HomeScreen.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/services/Notifications.h"
#include "core/utils/Dates.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestData.h"
#include "data/items/ChestDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/math/Random.h"
#include "match/manager/CustomMatchConfig.h"
#include "match/manager/MatchManager.h"
#include "presentation/shell/MenuSound.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/Responses.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/ConnectionEvents.h"
#include "services/analytics/InventoryEvents.h"
#include "ui/home/MenuNavigation.h"
#include "ui/home/MenuScreen.h"
#include "ui/home/MenuTutorials.h"

using namespace Engine;
using Constants::AppState;
namespace Steps = Constants::TutorialSteps;

// The character pivot is optional because Init can take it from the menu scene instead.
DESCRIBE(HomeScreen,
         FIELDS(_tutorialBattle, _tutorialBlocker, _tutorialBlockerMenu, _fullScreenBlocker, _freeAndVictoryChests,
                _heroName, _pendingCrateKey, _pendingCratePurchasedDescriptionKey, _pendingCrateRegularDescriptionKey,
                _pendingCrateOpenNowKey),
         OPTIONAL(_topPlayersHome, _heroFaction, _askNotification, _homeSceneCharacterPivot),
         METHODS(OpenPreBattle, OpenQuests))

namespace {

constexpr int DefaultRenderLayer = 0;

// Gives null while the app is not valid, so callers can cover a missing app and a missing user
// with one check.
User::PrivateProfile* Profile() {
    return App::IsValid() ? App::PrivateUser().get() : nullptr;
}

} // namespace

void HomeScreen::Init() {
    WindowBase::Init();
    // The stage lies outside the interface, whose layout would move it.
    if (!_homeSceneCharacterPivot && MenuScene::Current())
        _homeSceneCharacterPivot = MenuScene::Current()->PreviewSlot();
    // Comes after the pivot is found, since PlacePreview puts no model on the stage without one.
    SetHomeCharacter();
}

void HomeScreen::SetHomeCharacter() {
    if (!Profile()) return;
    const auto owned = Profile()->Inventory().OwnedCharacters();
    // With no owned hero there is nothing to draw from, and the stage and name stay as they are.
    if (owned.empty()) return;
    const auto& character = owned.at(Random::Range(0, static_cast<int>(owned.size())));
    PlacePreview(*character->Data());
}

// Adds a model without removing the one before it, so a caller replacing a hero must run
// ClearCharacterPreview first, as UpdateSpawnedCharacter does. The name is written before the
// checks, so it appears even when the template or the pivot is missing.
void HomeScreen::PlacePreview(const CharacterData& character) {
    const Ref<SceneObject> preview = character.HomePreviewTemplate();
    SetText(_heroName, Text::ToUpper(character.Title()));
    if (!preview || !_homeSceneCharacterPivot) return;
    const Ref<SceneObject> instance = Instantiate(preview, Placement{.parent = *_homeSceneCharacterPivot});
    instance->SetLocalPosition(Vector3::Zero);
    // Rotation is taken from the template, while position and scale are reset, so the hero stands
    // at the pivot's origin but keeps the facing it was built with.
    instance->SetLocalRotation(preview->LocalRotation());
    instance->SetLocalScale(Vector3::One);
    instance->SetLayerRecursively(DefaultRenderLayer);
}

void HomeScreen::ClearCharacterPreview() {
    if (!_homeSceneCharacterPivot) return;
    for (const Ref<SceneObject> child : _homeSceneCharacterPivot->Children()) Destroy(child);
}

void HomeScreen::UpdateSpawnedCharacter() {
    // With no hero viewed, the one already on the stage stays.
    if (!App::LastViewedCharacter) return;
    ClearCharacterPreview();
    PlacePreview(*App::LastViewedCharacter);
}

void HomeScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    WindowBase::ProcessEnterState(previousState, currentState, parameter);
    // These checks belong to an arrival. A move between two states that both show this window
    // skips them, so the popup and the promotion are not started again.
    if (ShowsOn(currentState) && !ShowsOn(previousState)) {
        CheckTutorialIndicator();
        CheckPendingChests();
        UpdateSpawnedCharacter();
        CheckPendingLeagueUp();
        if (_topPlayersHome) MenuNavigation::SetupTopPlayers(*_topPlayersHome);
    }
    // Runs on every state change, not just on arrivals. Once a battle state is reached the viewed
    // hero is forgotten, and the next arrival leaves the stage alone unless another has been
    // viewed since.
    if (App::GetAppStateManager()->IsOnBattleState()) App::LastViewedCharacter = nullptr;
}

void HomeScreen::RefreshState() {
    CheckTutorialIndicator();
    CheckPendingChests();
}

void HomeScreen::CheckTutorialIndicator() {
    if (!Profile()) return;
    const User::TutorialProfile& tutorial = Profile()->Tutorial();
    // Each crate is followed by a battle, and the hint shows between the two. With the first crate
    // finished and BattleReal not, battle is true; finishing BattleReal turns it off until the
    // second crate is done.
    const bool battle =
        (tutorial.IsStepFinished(Steps::MenuFirstCrate) && !tutorial.IsStepFinished(Steps::BattleReal)) ||
        (tutorial.IsStepFinished(Steps::MenuSecondCrate) && !tutorial.IsStepFinished(Steps::BattleUltimate));
    SetShown(_tutorialBattle, battle);
    SetShown(_tutorialBlocker, battle);

    const bool battlesDone = tutorial.IsStepFinished(Steps::BattleReal, Steps::BattleUltimate);
    if (battlesDone && !tutorial.IsStepFinished(Steps::SetName)) MenuNavigation::ShowSetName();

    // Covers both pointing at a menu button and step 0 of either upgrade tutorial. While one of
    // them holds, the blocker is up and the chest area is hidden, even when battlesDone is true.
    const bool menuTutorial = MenuTutorials::PointsAtWeapons() || MenuTutorials::PointsAtCharacters() ||
                              tutorial.tutorialStepper.CheckCurrentStep(Steps::MenuUpgradeWeapon, {0}) ||
                              tutorial.tutorialStepper.CheckCurrentStep(Steps::MenuUpgradeCharacter, {0});
    SetShown(_tutorialBlockerMenu, menuTutorial);
    SetShown(_freeAndVictoryChests, battlesDone && !menuTutorial);
}

void HomeScreen::CheckPendingChests() {
    if (!Profile()) return;
    User::ChestInventory& chests = Profile()->GetChestInventory();
    const PendingChests& pendings = chests.GetPendingChests();
    // Leaves when nothing is pending, and also while something is listening to the pending list.
    if (pendings.Count() < 1 || pendings.GetListenerCount() > 0) return;

    // One chest is offered per call, the first in the list; the others wait for a later check.
    const auto pending = pendings.Entries().front();
    if (!App::GetAllChestsData().ValueOr(pending->ItemId())) return;
    const auto chestItem = chests.CreateChestItem(pending->ItemId());
    const auto& description = chestItem->Type() == ChestType::Store ? _pendingCratePurchasedDescriptionKey
                                                                    : _pendingCrateRegularDescriptionKey;
    // The popup's action runs later, so it holds its own shared pointers to the pending entry and
    // the chest item.
    PopupManager::Instance()->ShowScreen<InfoPopup>()->Setup(
        _pendingCrateKey->GetLocalized(), description->GetLocalized(), _pendingCrateOpenNowKey->GetLocalized(),
        [this, pending, chestItem] { StartRoutine(OpenPendingChest(pending, chestItem)); });
}

// Takes its pointers by value, because a routine outlives the call that started it and references
// could dangle after the first wait.
Routine HomeScreen::OpenPendingChest(std::shared_ptr<PendingChest> pending, std::shared_ptr<ChestDataItem> chestItem) {
    const Analytics::CurrencyScope contexts("PendingChest");
    SetShown(_fullScreenBlocker, true);
    // Lowers the blocker on every way out, including the early return after a failed request. It
    // holds a copy of the reference, so it does not reach through this window.
    const ScopeExit done{[blocker = _fullScreenBlocker] { SetShown(blocker, false); }};
    const auto task = Profile()->GetChestInventory().OpenPendingChest(pending);
    co_await task;
    // A faulted task, an empty result and a result without a reward all end here, with no opening
    // screen and no analytics entry.
    if (task->IsFaulted() || !task->Result() || !task->Result()->reward) co_return;
    const auto reward = task->Result()->reward;
    Analytics::OpenChest(*chestItem, *reward);
    MenuNavigation::ShowChestOpening(reward, chestItem);
}

void HomeScreen::CheckPendingLeagueUp() {
    if (!Profile() || !Profile()->PendingLeagueUpDisplay()) return;
    StartRoutine(DisplayLeagueUp(Profile()->League()));
}

// The league is read before the delay, so the number shown is the one held when the routine was
// started. League 3 is shown as a climb from 2, while league 0 only clears the flag.
Routine HomeScreen::DisplayLeagueUp(int league) {
    co_await Seconds{LeagueUpDelay};
    if (Profile()) Profile()->SetPendingLeagueUpDisplay(false);
    if (league > 0) MenuNavigation::ShowLeagueUp(league, league - 1);
}

void HomeScreen::OpenPreBattle() {
    PlayMenuSound(&MenuAudioPlayer::ButtonPreBattle);
    // Until BattleReal is finished, the button skips the pre-battle screen and starts a single
    // player team deathmatch on map 0 with the config at index 1. That list must therefore hold at
    // least two configs, as at() throws otherwise.
    if (Profile()->Tutorial().IsStepFinished(Steps::BattleReal)) {
        Analytics::OpenPreBattlePopup();
        App::GetAppStateManager()->GoToState(AppState::PreBattle);
        return;
    }
    MatchManager& matches = *App::Get<MatchManager>();
    App::PlaySingleplayerMatch(matches.GetMap(0), GameMode::TeamDeathMatch, matches.CustomMatchsConfigs().at(1));
}

void HomeScreen::OpenQuests() {
    MenuNavigation::ShowQuests();
    PlayMenuSound(&MenuAudioPlayer::OpenQuests);
}

Routine HomeScreen::CheckAskNotification() {
    co_await Seconds{1};
    const std::string stored = Preferences::GetText(AskNotificationSaveKey, AskNotificationNotSetValue);
    if (stored == AskNotificationNotSetValue) co_return DisplayAskNotificationDialog(0);
    if (stored == AskNotificationSetValue) co_return Log::Info("yes ");

    // Anything but the two fixed words is read as a count, a comma and a date, so text starting
    // with "2," gives the count "2" and the rest as the date.
    const size_t comma = stored.find(',');
    const std::string count = stored.substr(0, comma);
    // The comma is tested first because npos plus one wraps to 0, and substr would then return the
    // whole text as the date.
    const auto date = Utils::TryParseDateTimeUTC(comma == std::string::npos ? "" : stored.substr(comma + 1));
    if (!date) co_return;
    Log::Info("No {} count {}", date->ToString("O"), count);
    // Asks only once the stored date has passed. A count that is not a number becomes 0 through
    // atoi.
    if (App::UtcNow() > *date) DisplayAskNotificationDialog(std::atoi(count.c_str()));
}

void HomeScreen::DisplayAskNotificationDialog(int) {
    // The answer is marked as asked and saved before the system question appears, so closing the
    // app during it does not bring the question back.
    Preferences::SetText(AskNotificationSaveKey, AskNotificationSetValue);
    Preferences::Save();
    Vexlo::Modules::Notifications::AskForPermission();
}
