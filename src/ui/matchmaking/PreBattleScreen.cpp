/*
 * Builds and redraws the screen shown before a battle and carries a press of the battle button up
 * to the start of the search. Setup is the hub: entering the state and several clan and hub events
 * lead to it, and it draws from the current profile and squad, not from event arguments. The
 * _initialized flag ties event registration to the building of the loadout cards, so both happen
 * once until UnregisterEvents clears it. Play runs its checks in order and either stops, starts
 * the game, or shows a popup whose callbacks decide. Two stored preferences space out the advice
 * popups.
 */
#include "ui/matchmaking/PreBattleScreen.h"

#include <utility>

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "match/manager/CustomMatchConfig.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "match/network/MultiplayerManager.h"
#include "presentation/shell/MenuSound.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/NotificationManager.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ItemResponses.h"
#include "server/api/MetagameHandlerClient.h"
#include "services/analytics/ConnectionEvents.h"
#include "social/ClanManager.h"
#include "ui/home/MenuNavigation.h"
#include "ui/loadout/LoadoutMenuItem.h"
#include "ui/matchmaking/AdvicePopup.h"
#include "ui/matchmaking/GameModes.h"
#include "ui/matchmaking/MatchmakingPopups.h"
#include "ui/matchmaking/SquadRows.h"

using namespace Engine;
using Constants::AppState;
using User::LoadoutSlots;
namespace Steps = Constants::TutorialSteps;

/// The mode of the tutorial's battle, which this screen starts.
constexpr GameMode TutorialBattleMode = GameMode::TeamDeathMatch;

// The names are those of members declared in the header, so renaming or removing one there means
// changing this list too. The methods listed take no parameters.
DESCRIBE(PreBattleScreen,
         FIELDS(ADVICE_POPUP_BATTLE_INTERVAL, _squadMemberTemplate, _squadContent, _playersOnlineContent, _battleButton,
                _battleButtonHighlightContainer, _battleButtonHighlightTweenPosition, _battleButtonHighlightTweenScale,
                _squadLockedGroup, _squadJoinClanGroup, _squadCreateGroup, _squadActiveGroup, _squadLoadingGroup),
         FIELDS(_squadCreateEmpty, _squadCreateSquadList, _squadItem, _squadListContent, _squadLockedInfoLabel,
                _squadMembersLabel, _battleButtonLabel, _playersOnlineLabel, _battleKey, _waitingSquadLeaderKey,
                _playerReadyKey, _squadLockedInfoKey, _membersOnlineKey, _squadsInfoPopup, _gameModes),
         FIELDS(_couldNotFindMatch, _couldNotConnect, _refundError, _refundCannotJoinBattle, _refundCannotJoinSquad,
                _squadMemberNotReadyTitleKey, _squadMemberNotReadyContentKey, _loadoutItemTemplate, _loadoutsContent,
                _autoFillPopUp, _selectedModeTitle, _selectedModeThumb, _changeModeButton),
         FIELDS(_tutorialBlocker, _gradientMask, _battleTutorialBlocker, _battleTutorialButton, _battleTutorialHand,
                _buyLoadoutTutorialHand, _loadingPanel, _loadoutsScrollRect, _rankedUnlockedFlash,
                _rankedModeUnlockedKey),
         OPTIONAL(_mapDownloadNeededTitle), PROPERTIES(IsSearching, PendingSquadRequest, NewLoadoutIndex),
         METHODS(Play, ShowChangeModePopUp, PlayTutorialBattle, GoToStore, CreateSquad, LeaveSquad, JoinClan,
                 ShowSquadsTip, SetReady))

namespace {

// Expects a loaded private user. Setup returns early when there is none, before its steps read the
// profile.
User::PrivateProfile& Profile() {
    return *App::PrivateUser();
}

// One currency below zero is enough; a balance of exactly zero does not block the battle.
bool BalanceNegative() {
    return Profile().HardCurrency() < 0 || Profile().SoftCurrency() < 0;
}

void ShowError(const Ref<LocalizationKey>& title, const Ref<LocalizationKey>& text) {
    PopupManager::Instance()->ShowScreen<ErrorPopup>()->Setup(title->GetLocalized(), text->GetLocalized());
}

Ref<AdvicePopup> ShowAdvicePopup() {
    return PopupManager::Instance()->ShowScreen<AdvicePopup>();
}

} // namespace

// The wait grows with each dismissal. With an interval of 4, a stored count of 0 gives a countdown
// of 4 and a new count of 1, and a count of 1 gives 8 and 2. At 24 the clamp holds the count, so
// the countdown levels off at 25 * 4 = 100.
PreBattleScreen::AdviceCounters PreBattleScreen::AdviceCounters::AfterBattleAnyway(int dismissCount, int interval) {
    return {(dismissCount + 1) * interval, std::clamp(dismissCount + 1, 0, MaxAdviceDismissCount)};
}

void PreBattleScreen::Init() {
    WindowBase::Init();
    SetEnabled(false);
}

void PreBattleScreen::Finish() {
    WindowBase::Finish();
    UnregisterEvents();
}

void PreBattleScreen::ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) {
    // Moving between two states that both show this screen goes straight to the base class,
    // without a rebuild or a second unlock notice.
    if (!ShowsOn(currentState) || ShowsOn(previousState))
        return WindowBase::ProcessEnterState(previousState, currentState, parameter);
    // The modes are refreshed before Setup, which reads the selected one for the mode line.
    _gameModes->Refresh();
    // Equality limits the notice to entries made while the match count stands exactly at the
    // threshold: with a threshold of 10 it appears at 10 matches, not at 9 or 11.
    if (Profile().BattleStats().Matches() == GameCatalog::Rules().matchmaker.ranked.blockedForNMatches) {
        NotificationManager::Toast(Text::ToUpper(_rankedModeUnlockedKey->GetLocalized()));
        StartRoutine(FlashUnlocked());
    }
    Setup();
    WindowBase::ProcessEnterState(previousState, currentState, parameter);
}

Routine PreBattleScreen::FlashUnlocked() {
    co_await Seconds{1};
    _rankedUnlockedFlash->SetActive(true);
    const Ref<Tweener> tween = _rankedUnlockedFlash->GetComponent<Tweener>();
    // Rewinding first lets a repeated flash play from its start instead of from where the last one
    // ended.
    tween->ResetToBeginning();
    tween->PlayForward();
    co_await Seconds{tween->Duration() + 0.1f};
    _rankedUnlockedFlash->SetActive(false);
}

void PreBattleScreen::Setup() {
    // Events that arrive while a match is being entered must not rebuild the screen, and without a
    // user there is no profile to draw from.
    if (_enteringMatch || !App::PrivateUser()) return;
    SetShown(_loadingPanel, false);
    RegisterEvents();
    SetupLoadOut();
    // RegisterEvents and SetupLoadOut both read this flag and do their first-time work while it is
    // false. Setting it before them would leave the screen without handlers and without cards.
    _initialized = true;
    SetupSquad();
    SetupBattleButton();
    SetOnlinePlayers();
    // Comes last because, during the tutorial, it overrides the mode line and the change-mode
    // button that SetupBattleButton has just set.
    CheckTutorial();
}

void PreBattleScreen::RegisterEvents() {
    // Setup runs on many events, so without this test the handlers would be added again on each
    // pass.
    if (!App::IsValid() || _initialized) return;
    ClanManager& clans = *App::GetClanManager();
    clans.EventUpdateLocalPlayerSquad.Add(this, &PreBattleScreen::OnUpdateLocalPlayerSquad);
    // The five events share one handler, which ignores the squad it is given and runs Setup. The
    // loop works because their types are the same.
    for (auto* event : {&clans.EventJoinedSquad, &clans.EventSquadCreated, &clans.EventLeftSquad,
                        &clans.EventSquadStatus, &clans.EventGenericSquadUpdate})
        event->Add(this, &PreBattleScreen::OnSquadEvent);
    clans.EventRemoveSquad.Add(this, &PreBattleScreen::OnSquadRemoved);
    clans.EventSquadBattle.Add(this, &PreBattleScreen::UpdateSquadOnList);
    clans.EventPlayerStatusChanged.Add(this, &PreBattleScreen::UpdatePlayerStatus);
    EventHub& hub = *App::GetEventHub();
    hub.LevelChanged.Add(this, &PreBattleScreen::OnLevelChanged);
    hub.LoadoutChanged.Add(this, &PreBattleScreen::LoadoutChanged);
    hub.EventLoadoutSlotChanged.Add(this, &PreBattleScreen::FlashFeedback);
    MultiplayerManager& multiplayer = *App::Get<MultiplayerManager>();
    multiplayer.OnConnectionError.Add(this, &PreBattleScreen::OnConnectionError);
    multiplayer.OnClientConnectedSuccess.Add(this, &PreBattleScreen::OnClientConnected);
}

// Mirrors RegisterEvents: a handler added there needs its removal here, or the event could still
// call a finished screen.
void PreBattleScreen::UnregisterEvents() {
    // The exchange reads and clears the flag in one step, so a second call does nothing, while a
    // later Setup would register again and build new cards.
    if (!App::IsValid() || !std::exchange(_initialized, false)) return;
    // The managers are fetched and tested one by one, so one that is already gone does not stop
    // the removal from the others.
    if (const Ref<ClanManager> clans = App::GetClanManager()) {
        clans->EventUpdateLocalPlayerSquad.Remove(this, &PreBattleScreen::OnUpdateLocalPlayerSquad);
        for (auto* event : {&clans->EventJoinedSquad, &clans->EventSquadCreated, &clans->EventLeftSquad,
                            &clans->EventSquadStatus, &clans->EventGenericSquadUpdate})
            event->Remove(this, &PreBattleScreen::OnSquadEvent);
        clans->EventRemoveSquad.Remove(this, &PreBattleScreen::OnSquadRemoved);
        clans->EventSquadBattle.Remove(this, &PreBattleScreen::UpdateSquadOnList);
        clans->EventPlayerStatusChanged.Remove(this, &PreBattleScreen::UpdatePlayerStatus);
    }
    if (const Ref<EventHub> hub = App::GetEventHub()) {
        hub->LevelChanged.Remove(this, &PreBattleScreen::OnLevelChanged);
        hub->LoadoutChanged.Remove(this, &PreBattleScreen::LoadoutChanged);
        hub->EventLoadoutSlotChanged.Remove(this, &PreBattleScreen::FlashFeedback);
    }
    if (const Ref<MultiplayerManager> multiplayer = App::Get<MultiplayerManager>()) {
        multiplayer->OnConnectionError.Remove(this, &PreBattleScreen::OnConnectionError);
        multiplayer->OnClientConnectedSuccess.Remove(this, &PreBattleScreen::OnClientConnected);
    }
}

// The local transform is reset after parenting, so the copy sits at its parent's origin, unrotated
// and at scale one, whatever values the template carries.
Ref<SceneObject> PreBattleScreen::InstantiateItem(Ref<SceneObject> original, Ref<SceneObject> parent) const {
    const Ref<SceneObject> item = Instantiate(original, Placement{.parent = parent, .active = true});
    item->SetLocalPosition(Vector3::Zero);
    item->SetLocalRotation(Quaternion::Identity);
    item->SetLocalScale(Vector3::One);
    return item;
}

// ---- Loadouts ----

void PreBattleScreen::SetupLoadOut() {
    // Later passes redraw the existing cards in place and keep their handlers. Cards for new
    // loadouts are added by LoadoutChanged.
    if (_initialized) {
        for (int index = 0; index < std::ssize(_loadouts); ++index)
            _loadouts[index]->Setup(index, LoadoutSlots::Character, false);
        return;
    }
    _loadouts.clear();
    const int owned = static_cast<int>(Profile().GetLoadouts().size());
    for (int index = 0; index < owned; ++index) AddLoadoutCard(index);
    // One card past the owned loadouts offers the next purchase until the limit is reached. With 2
    // owned and a limit of 4 there are cards 0, 1 and 2, the last one for buying; with 4 owned
    // there is no extra card.
    if (owned < GameCatalog::Rules().global.maxLoadouts) AddLoadoutCard(owned);
}

// The index must equal the current size of _loadouts, because the card is appended and later
// looked up by its loadout index.
void PreBattleScreen::AddLoadoutCard(int index) {
    const Ref<LoadoutMenuItem> card =
        InstantiateItem(_loadoutItemTemplate, _loadoutsContent->GetObject())->GetComponent<LoadoutMenuItem>();
    card->Setup(index, LoadoutSlots::Character, false);
    // The handler is chosen by what is owned at this moment. A purchase card that becomes an owned
    // loadout gets its selection handler later, in LoadoutChanged.
    if (index < std::ssize(Profile().GetLoadouts()))
        card->EventLoadoutSelected.Add(this, &PreBattleScreen::ShowLoadoutInventory);
    else
        card->EventLoadoutPurchased.Add(this, &PreBattleScreen::NewLoadoutPurchased);
    _loadouts.push_back(card);
}

// Redraws one card, and extends the row when the last one changes. With 2 owned and a limit of 4,
// card 2 is the purchase card; once it is bought and reported here it gains the selection handler,
// and as 3 owned is below 4, card 3 is added for the next purchase.
void PreBattleScreen::LoadoutChanged(int index) {
    if (_loadouts.empty() || index >= std::ssize(_loadouts)) return;
    _loadouts[index]->Setup(index, LoadoutSlots::Character, false);
    if (index != std::ssize(_loadouts) - 1) return;
    // The last card changes again and again once it is an owned loadout; it must open the loadout once.
    _loadouts[index]->EventLoadoutSelected.AddOnce(this, &PreBattleScreen::ShowLoadoutInventory);
    if (std::ssize(Profile().GetLoadouts()) < GameCatalog::Rules().global.maxLoadouts)
        AddLoadoutCard(static_cast<int>(_loadouts.size()));
}

void PreBattleScreen::FlashFeedback(int loadoutIndex, LoadoutSlots slot) {
    if (loadoutIndex >= 0 && loadoutIndex < std::ssize(_loadouts))
        _loadouts[loadoutIndex]->FlashFeedback(loadoutIndex, slot);
}

// Selecting a card does nothing until the tutorial's purchase step is finished. The event's last
// argument is dropped, and false is passed on in its place.
void PreBattleScreen::ShowLoadoutInventory(std::shared_ptr<BaseItem> item, int index, LoadoutSlots slot, bool) {
    if (Profile().Tutorial().IsStepFinished(Steps::BuyLoadout))
        MenuNavigation::OpenLoadoutInventory(std::move(item), index, slot, false);
}

void PreBattleScreen::NewLoadoutPurchased(int loadoutIndex) {
    _newLoadoutIndex = loadoutIndex;
    // Index 1 is the second loadout, the one bought in the tutorial. It is filled without asking,
    // and the hand and the scroll lock of that stage are lifted at once. For other indexes the
    // player confirms first.
    if (loadoutIndex == 1) {
        StartRoutine(AutoLoadoutTask());
        SetShown(_buyLoadoutTutorialHand, false);
        if (_loadoutsScrollRect) _loadoutsScrollRect->SetEnabled(true);
        return;
    }
    PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(_autoFillPopUp, true,
                                                                     [this] { AutoFillLoadout(); });
}

void PreBattleScreen::AutoFillLoadout() {
    StartRoutine(AutoLoadoutTask());
}

// Asks the server to fill the loadout and applies the answer to the local profile. A fault or an
// empty result ends it before anything is changed; while the purchase step is still unfinished,
// CheckTutorial starts it again on a later Setup.
Routine PreBattleScreen::AutoLoadoutTask() {
    SetShown(_loadingPanel, true);
    // Hides the panel on each way out of the coroutine, early returns included. The panel is
    // captured by value, so the cleanup does not reach through this.
    const ScopeExit hide{[panel = _loadingPanel] { SetShown(panel, false); }};
    // Copied before the wait, because another purchase could change _newLoadoutIndex while the
    // request runs, and the answer belongs to the loadout that was asked for.
    const int index = _newLoadoutIndex;
    const auto request = App::MetagameClient()->AutoequipLoadout(index);
    co_await request;
    if (request->IsFaulted() || !request->Result()) co_return;
    Profile().AutoEquipLoadout(index, request->Result()->loadout);
    SetupLoadOut();
    // The step must be finished before CheckTutorial runs, which would otherwise find a second
    // loadout with the step still open and start this task again.
    Profile().Tutorial().FinishTutorialStep(Steps::BuyLoadout);
    CheckTutorial();
}

// ---- Tutorial ----

void PreBattleScreen::CheckTutorial() {
    // Picks one of three stages: the normal screen once both steps are finished, the purchase
    // stage with fewer than two loadouts and the purchase step open, or the tutorial battle. Each
    // stage sets the visibility of the shared objects itself, since an earlier stage may have left
    // them either way.
    const User::TutorialProfile& tutorial = Profile().Tutorial();
    const int loadouts = static_cast<int>(Profile().GetLoadouts().size());
    const bool bought = tutorial.IsStepFinished(Steps::BuyLoadout);
    const auto scroll = [this](bool enabled) {
        if (_loadoutsScrollRect) _loadoutsScrollRect->SetEnabled(enabled);
    };
    if (!tutorial.IsStepFinished(Steps::BattleUltimate)) ShowTutorialBattleMode();
    if (bought && tutorial.IsStepFinished(Steps::BattleUltimate)) {
        SetShown(_gradientMask, true);
        SetShown(_battleButton, true);
        for (const auto& hidden :
             {_battleTutorialButton, _buyLoadoutTutorialHand, _tutorialBlocker, _battleTutorialBlocker})
            SetShown(hidden, false);
        return scroll(true);
    }
    // The purchase stage. Scrolling is locked, as it would move the cards away from under the
    // pointing hand.
    if (!bought && loadouts < 2) {
        SetShown(_battleButton, true);
        SetShown(_buyLoadoutTutorialHand, true);
        SetShown(_tutorialBlocker, true);
        for (const auto& hidden : {_battleTutorialButton, _gradientMask, _battleTutorialBlocker})
            SetShown(hidden, false);
        return scroll(false);
    }
    if (!bought) {
        // Bought just before a restart: the second loadout is the one to fill.
        _newLoadoutIndex = 1;
        StartRoutine(AutoLoadoutTask());
    }
    // The tutorial battle replaces the normal button with its own. The blocker and the hand appear
    // from the second loadout on.
    SetShown(_gradientMask, false);
    SetShown(_battleButton, false);
    SetShown(_battleTutorialButton, true);
    SetShown(_battleTutorialBlocker, loadouts > 1);
    SetShown(_battleTutorialHand, loadouts > 1);
}

void PreBattleScreen::ShowTutorialBattleMode() {
    // The next battle is the tutorial's, a deathmatch whatever the rotation gives, and the mode line says so, from
    // before the second loadout is bought until it is played.
    if (const Ref<GameModeData> mode = App::Get<MatchManager>()->GetMode(TutorialBattleMode)) ShowModeLine(*mode);
    // SetupBattleButton may have enabled this button earlier in the same Setup, so it has to be
    // turned off here.
    _changeModeButton->SetInteractable(false);
}

// Starts a single-player match directly, without the balance, squad and advice checks of Play. The
// map and the match settings come from fixed values, whatever mode is selected.
void PreBattleScreen::PlayTutorialBattle() {
    MatchManager& matches = *App::Get<MatchManager>();
    App::PlaySingleplayerMatch(matches.GetMap(0), TutorialBattleMode, matches.CustomMatchsConfigs().at(2));
}

// ---- The battle button ----

void PreBattleScreen::SetupBattleButton() {
    // Setup calls this repeatedly, so the old handlers are cleared first; otherwise one press
    // could run Play several times, or a former follower's button could still run SetReady.
    _battleButton->onClick.Clear();
    SetShown(_battleButtonHighlightContainer, false);
    if (_battleButtonHighlightTweenScale) _battleButtonHighlightTweenScale->SetEnabled(false);
    // A follower is by definition in a squad, so the pointer dereferenced here is not null.
    if (IsSquadFollower()) return SetupMemberBattleButton(*App::GetClanManager()->LocalPlayerSquad());

    _battleButton->onClick.Add(this, &PreBattleScreen::Play);
    SetText(_battleButtonLabel, Text::ToUpper(_battleKey->GetLocalized()));
    _changeModeButton->SetInteractable(true);
    SetupGameModeInfo(_gameModes->SelectedMode());
}

// Shows the mode and also makes it the current choice. A missing mode leaves both as they were.
void PreBattleScreen::SetupGameModeInfo(Ref<GameModeData> mode) {
    if (!mode) return;
    ShowModeLine(*mode);
    _gameModes->SetMode(mode->GetGameType());
}

void PreBattleScreen::ShowModeLine(const GameModeData& mode) {
    SetText(_selectedModeTitle, mode.TitleAbbreviationKey()->GetLocalized());
    SetSprite(_selectedModeThumb, mode.Thumbnail());
}

void PreBattleScreen::ShowChangeModePopUp() {
    PopupManager::Instance()->ShowScreen<SelectGameModePopup>()->Setup(
        [this](Ref<GameModeData> mode) { SetupGameModeInfo(mode); });
}

// The order matters: a running search, a negative balance and the follower role each end the press
// before a popup about the squad or an advice can open.
void PreBattleScreen::Play() {
    if (IsSearching()) return;
    if (BalanceNegative()) return ShowError(_refundError, _refundCannotJoinBattle);
    if (IsSquadFollower()) return;
    // Confirming goes directly to StartGame, so such a battle shows no advice and leaves the
    // countdown as it was.
    if (ShowSquadNotReadyWarning()) {
        PopupManager::Instance()->ShowScreen<ConfirmationPopup>()->Setup(
            Text::ToUpper(_squadMemberNotReadyTitleKey->GetLocalized()),
            Text::ToUpper(_squadMemberNotReadyContentKey->GetLocalized()), true, [this] { StartGame(); });
        return;
    }
    const int countdown = Preferences::GetInt(AdviceCountdownKey);
    // A stored 4 lets four presses through at once, leaving 3, 2, 1 and 0. The fifth finds 0 and
    // looks for an advice.
    if (countdown > 0) {
        Preferences::SetInt(AdviceCountdownKey, countdown - 1);
        return StartGame();
    }
    if (!ShowAdvice()) StartGame();
}

// Shows at most one advice, by priority: chest, better weapon, weapon upgrade, character,
// consumable. Returns false with no popup opened when none applies, and Play then starts the game
// itself. The callbacks hold copies of the items and the index, as they run after this method has
// returned.
bool PreBattleScreen::ShowAdvice() {
    const User::ChestInventory::AdviceChestIndex chest = Profile().GetChestInventory().GetIdleChestIndex();
    const auto upgradableWeapon = Profile().GetUpgradableWeaponAdvice();
    const User::PrivateProfile::WeaponAdvice better = Profile().GetBetterWeaponAdvice();
    const auto character = Profile().GetUpgradableCharAdvice();
    const auto consumable = Profile().GetUpgradableConsumableAdvice();
    const auto battle = [this] { BattleAnyway(); };
    using Type = AdvicePopup::AdviceType;
    if (chest.chestIndex >= 0) {
        ShowAdvicePopup()->Setup(
            chest.hasOpenChest ? Type::OpenChest : Type::IdleChest,
            [this, index = chest.chestIndex] { GoToChests(index); }, battle);
    } else if (better.strongerWeapon) {
        ShowAdvicePopup()->Setup(
            better.weakerWeapon, better.strongerWeapon,
            [this, better] { GoToBetterWeapon(better.weakerWeapon, better.strongerWeapon); }, battle);
    } else if (upgradableWeapon) {
        ShowAdvicePopup()->Setup(
            Type::Upgrade, upgradableWeapon, [this, upgradableWeapon] { GoToNewWeapon(upgradableWeapon); }, battle);
    } else if (character) {
        ShowAdvicePopup()->Setup(character, [this, character] { GoToChar(character); }, battle);
    } else if (consumable) {
        ShowAdvicePopup()->Setup(consumable, [this, consumable] { GoToConsumable(consumable); }, battle);
    } else {
        return false;
    }
    return true;
}

void PreBattleScreen::StartGame() {
    PlayMenuSound(&MenuAudioPlayer::ButtonBattle);
    Analytics::ClickBattle();
    StartRoutine(FindMatch());
}

// The new countdown must be stored before the search, so that the following presses already use
// it. The stored dismiss count makes the next wait longer.
void PreBattleScreen::BattleAnyway() {
    const AdviceCounters counters =
        AdviceCounters::AfterBattleAnyway(Preferences::GetInt(AdviceDismissCountKey), ADVICE_POPUP_BATTLE_INTERVAL);
    Preferences::SetInt(AdviceCountdownKey, counters.countdown);
    Preferences::SetInt(AdviceDismissCountKey, counters.dismissCount);
    StartGame();
}

// ---- The advice's ways ----

void PreBattleScreen::GoToChests(int chestIndex) {
    // Following an advice sets the plain interval and leaves the dismiss count alone, so the wait
    // does not grow as it does in BattleAnyway. The other advice targets do the same.
    Preferences::SetInt(AdviceCountdownKey, ADVICE_POPUP_BATTLE_INTERVAL);
    App::GetAppStateManager()->GoToState(AppState::Home);
    Profile().GetChestInventory().RaiseChestSlotHighlight(chestIndex);
    PlayMenuSound(&MenuAudioPlayer::OpenStore);
}

void PreBattleScreen::GoToBetterWeapon(const std::shared_ptr<WeaponDataItem>& weaker,
                                       const std::shared_ptr<WeaponDataItem>& stronger) {
    Preferences::SetInt(AdviceCountdownKey, ADVICE_POPUP_BATTLE_INTERVAL);
    const int loadout = Profile().ItemEquippedInLoadout(weaker->GetUniqueId());
    const auto& loadouts = Profile().GetLoadouts();
    // The stronger weapon is shown for the slot that holds the weaker one. If the weaker one is in
    // no valid loadout, the slot falls back to the primary weapon, while the index is passed on as
    // it was found.
    const LoadoutSlots slot = loadout >= 0 && loadout < std::ssize(loadouts)
                                  ? loadouts[loadout]->ItemEquippedInSlot(weaker->GetUniqueId())
                                  : LoadoutSlots::PrimaryWeapon;
    MenuNavigation::OpenLoadoutInventory(stronger, loadout, slot, true);
    PlayMenuSound(&MenuAudioPlayer::ButtonGeneral);
}

void PreBattleScreen::GoToNewWeapon(const std::shared_ptr<WeaponDataItem>& weapon) {
    Preferences::SetInt(AdviceCountdownKey, ADVICE_POPUP_BATTLE_INTERVAL);
    MenuNavigation::OpenArmoury(weapon);
    PlayMenuSound(&MenuAudioPlayer::ButtonGeneral);
}

void PreBattleScreen::GoToChar(std::shared_ptr<CharacterDataItem> character) {
    Preferences::SetInt(AdviceCountdownKey, ADVICE_POPUP_BATTLE_INTERVAL);
    MenuNavigation::OpenCharacters(std::move(character));
    PlayMenuSound(&MenuAudioPlayer::ButtonGeneral);
}

void PreBattleScreen::GoToConsumable(const std::shared_ptr<ConsumableDataItem>& consumable) {
    Preferences::SetInt(AdviceCountdownKey, ADVICE_POPUP_BATTLE_INTERVAL);
    MenuNavigation::OpenArmoury(consumable);
}

// This is not an advice target, so the countdown stays untouched.
void PreBattleScreen::GoToStore() {
    App::GetAppStateManager()->GoToState(AppState::Packs);
    PlayMenuSound(&MenuAudioPlayer::OpenStore);
}
