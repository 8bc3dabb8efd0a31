/*
 * Runs the screen from which a player comes back into the match. Init builds one card for each
 * usable loadout of the player's profile, and OnFrame then passes each card its remaining wait. A
 * click travels from the card's EventSelected through LoadoutSelected to SpawnNow, which checks
 * the wait again and sends the loadout's index to the player controller. That index is a position
 * in the profile's own list, which the timers share, so cards are matched to it by IndexOf and not
 * by their place on screen. A separate panel names the eliminator.
 */
#include "hud/SpawnScreen.h"

#include "app/App.h"
#include "core/TutorialSteps.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableData.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/Loadout.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollView.h"
#include "hud/Hud.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/UiKit.h"
#include "ui/loadout/LoadoutMenuItem.h"

#include <cmath>

using namespace Engine;

DESCRIBE(KillerPanelController,
         FIELDS(_killerName, _killerClanBadge, _killerClanName, _noClanKey, _weaponGroup, _silencer, _weaponName,
                _weaponLevel, _weaponThumb, _characterGroup, _characterName, _characterLevel, _characterThumb,
                _powerUpGroup, _powerUpName, _playerLevel, _powerUpThumb))
DESCRIBE(LoadoutSpawnItem,
         FIELDS(_loadoutItem, _waitPanel, _waitTime, _waitFill, _respawnNowHardCost, _currentHard,
                _getMoreLoadoutsPanel, _hint, _chosen),
         PROPERTIES(Waiting), METHODS(Selected))
DESCRIBE(SpawnScreen, FIELDS(_loadoutSpawnItemTemplate, _loadoutPanel, _loadoutContent, _content, _blockPanel,
                             _killedByPanel, _rankingButton, _scroll, _autoDeploy, _autoDeployKey))

namespace {

/// A dead player sees who did it before the loadouts.
constexpr float RevealAfterDeathSeconds = 4;
// Time a card must be ready, added up while it stays enabled, before its hint appears.
constexpr float HintSeconds = 5;

Ref<LeagueData> LeagueAt(int league) {
    return GameCatalog::Get().FindLeague(league);
}

/// Half away from zero, with no decimals.
std::string WholeSeconds(float seconds) {
    // std::round takes 2.5 to 3 and 0.4 to 0.
    return ToText(static_cast<int>(std::round(seconds)));
}

} // namespace

// ---- Killed-by panel ----

void KillerPanelController::Setup(Ref<PlayerController> killedBy, Ref<CollectibleItemData> itemData) {
    const NetworkUserProfile& profile = *killedBy->UserProfile();
    // May be null. The name is still shown then, the badge gets null and the clan text falls back
    // to the no-clan key.
    const User::PublicProfile* publicProfile = profile.publicProfile.get();
    _killerName->SetText(Hud::Instance()->ShownName(killedBy));
    const bool hasClan = publicProfile && !publicProfile->clanName.empty();
    _killerClanBadge->Setup(publicProfile ? publicProfile->clanBadge : nullptr);
    _killerClanName->SetText(hasClan ? publicProfile->clanName : _noClanKey->GetLocalized());
    // The groups below need both the item and the profile that holds its level.
    if (!itemData || !publicProfile) return;

    // Turns on the given group and turns off the other two, so a panel used again does not keep
    // the group of an earlier elimination.
    const auto show = [this](Ref<SceneObject> group) {
        for (const Ref<SceneObject> each : {_weaponGroup, _characterGroup, _powerUpGroup})
            each->SetActive(each == group);
    };
    // The item arrives as its base type; the first cast that succeeds picks the group. A type that
    // matches none of the three changes no group.
    if (const auto weapon = itemData.As<WeaponData>()) {
        show(_weaponGroup);
        const auto item = publicProfile->GetWeaponInLoadouts(weapon->GetUniqueId());
        _weaponName->SetText(weapon->Title());
        _weaponThumb->SetSprite(weapon->Icon());
        // The level comes from the killer's own copy of the weapon and is shown counting from 1,
        // so a stored 0 reads 1.
        if (item) SetNumber(_weaponLevel, item->GetCurrentLevel() + 1);
        _silencer->SetActive(weapon->Info().category == WeaponCategory::automatic && publicProfile->hasVip);
    } else if (const auto character = itemData.As<CharacterData>()) {
        show(_characterGroup);
        _silencer->SetActive(false);
        _characterName->SetText(character->Title());
        _characterThumb->SetSprite(character->BigIcon());
        for (const auto& item : publicProfile->GetAllCharacctersInLoadouts())
            if (item && item->GetUniqueId() == character->GetUniqueId()) {
                SetNumber(_characterLevel, item->GetCurrentLevel() + 1);
                break;
            }
    } else if (const auto consumable = itemData.As<ConsumableData>()) {
        show(_powerUpGroup);
        _silencer->SetActive(false);
        _powerUpName->SetText(consumable->Title());
        _powerUpThumb->SetSprite(consumable->StoreIcon());
        for (const auto& item : publicProfile->GetAllConsumablesInLoadouts())
            if (item && item->GetUniqueId() == consumable->GetUniqueId()) {
                // This label takes the consumable's level, whatever its name suggests.
                SetNumber(_playerLevel, item->GetCurrentLevel() + 1);
                break;
            }
    }
}

// ---- Loadout cards ----

void LoadoutSpawnItem::Setup(std::shared_ptr<User::Loadout> loadout, int loadoutIndex, bool ready) {
    _loadout = std::move(loadout);
    // A timer of 0 out of 1 gives an empty fill without dividing by zero. The screen's OnFrame
    // replaces these values with the real wait.
    UpdateWaitingState(ready, 0, 1);
    _loadoutItem->Setup(_loadout, loadoutIndex);
    _getMoreLoadoutsPanel->SetActive(false);
    const auto player = App::PrivateUser();
    if (const auto league = player ? LeagueAt(player->League()) : nullptr)
        SetNumber(_respawnNowHardCost, league->Info().respawnCostHC);
}

// Here `state` means ready, so the wait panel is its opposite. With 4 seconds left of 10 the fill
// is 0.4 and the text is 4. `fullTime` is the divisor and must not be zero.
void LoadoutSpawnItem::UpdateWaitingState(bool state, float timer, float fullTime) {
    _waitPanel->SetActive(!state);
    _waitFill->SetFillAmount(timer / fullTime);
    _waitTime->SetText(WholeSeconds(timer));
    if (const auto player = App::PrivateUser()) SetNumber(_currentHard, player->HardCurrency());
}

void LoadoutSpawnItem::SetupGetMoreLoadouts(bool enable) {
    SetShown(_getMoreLoadoutsPanel, enable);
}

void LoadoutSpawnItem::ShowChosen(bool chosen) {
    _chosen->SetActive(chosen);
}

void LoadoutSpawnItem::Selected() {
    EventSelected.Raise(this);
}

void LoadoutSpawnItem::OnStarted() {
    const auto player = App::PrivateUser();
    // Read once at the start; a step finished later does not change it for this card.
    _isTutorialMatch = player && !player->Tutorial().IsStepFinished(Constants::TutorialSteps::BattleUltimate);
}

void LoadoutSpawnItem::OnFrame() {
    // Time spent waiting does not count towards the hint, but does not reset it either: 3 seconds
    // ready, a wait, then 2 more seconds bring it up. A card without a loadout never shows it.
    if (_showingHint || _waitPanel->ActiveSelf() || !_loadout) return;
    _showHintTimer += Time::Delta();
    // In the tutorial match the hint comes in the first frame in which the card is ready.
    if (_showHintTimer < HintSeconds && !_isTutorialMatch) return;
    _hint->SetActive(true);
    _showingHint = true;
}

// Starts the hint over, so that it has to be earned again each time the card is enabled.
void LoadoutSpawnItem::OnDisabled() {
    _hint->SetActive(false);
    _showingHint = false;
    _showHintTimer = 0;
}

// ---- Screen ----

void SpawnScreen::OnStarted() {
    if (MatchManager::IsValid()) MatchManager::Instance()->AfterMatchEnded.Add(this, &SpawnScreen::OnMatchEnded);
}

void SpawnScreen::OnDestroyed() {
    // The manager may already be gone when the screen is destroyed, so it is checked again here.
    if (MatchManager::IsValid()) MatchManager::Instance()->AfterMatchEnded.Remove(this, &SpawnScreen::OnMatchEnded);
}

void SpawnScreen::OnMatchEnded(const MatchEndInfoMessage&) {
    // Ends a Reveal that is still waiting, before the screen is hidden for good.
    StopAllRoutines();
    GetObject().SetActive(false);
}

void SpawnScreen::Init(Ref<PlayerController> player) {
    _player = player;
    // The list is emptied together with the objects it refers to, so OnFrame does not update
    // destroyed cards.
    _loadouts.clear();
    _loadoutContent->DestroyChildren();

    const auto& loadouts = player->UserProfile()->publicProfile->loadouts;
    const auto current = player->GetLoadout();
    const auto makeCard = [this] {
        const Ref<SceneObject> card = Instantiate(_loadoutSpawnItemTemplate, _loadoutContent);
        card->SetActive(true);
        return card->GetComponent<LoadoutSpawnItem>();
    };
    // `i` counts skipped loadouts too. If the second of three is unusable, the cards get indices 0
    // and 2, which still fit the profile's list.
    for (size_t i = 0; i < loadouts.size(); ++i) {
        const auto& loadout = loadouts[i];
        // A card needs a character and a first weapon to show; a loadout without them gets none.
        if (!loadout || !loadout->character || loadout->weapons.empty() || !loadout->weapons[0]) continue;
        const Ref<LoadoutSpawnItem> card = makeCard();
        // Only the current loadout starts as ready, until OnFrame brings the real timers.
        card->Setup(loadout, static_cast<int>(i), loadout == current);
        card->EventSelected.Add(this, &SpawnScreen::LoadoutSelected);
        _loadouts.push_back(card);
    }
    // This extra card is not added to _loadouts and has no handler, so it gets no wait updates and
    // cannot spawn anyone. It appears while the profile's list, unusable entries included, is
    // shorter than the limit.
    if (std::ssize(loadouts) < GameCatalog::Rules().global.maxLoadouts) makeCard()->SetupGetMoreLoadouts(true);
    // Hidden until SetEliminatedBy is called, which therefore has to come after Init.
    _killedByPanel->GetObject().SetActive(false);
}

void SpawnScreen::OnEnabled() {
    _scroll->SetNormalizedPosition(0);
    _loadoutPanel->SetActive(true);
    // Lifts the block that SpawnNow put up; nothing else in this class does.
    _blockPanel->SetActive(false);
    // A Reveal left from an earlier enabling could otherwise show the content too soon.
    StopAllRoutines();
    // The delay applies only to a player who is dead. Before Init, or before a first deploy with
    // the player counted as alive, it is 0.
    StartRoutine(Reveal(_player && !_player->IsAlive() ? RevealAfterDeathSeconds : 0));
}

Routine SpawnScreen::Reveal(float delay) {
    _content->SetActive(false);
    co_await Seconds{delay};
    // The match may end during the wait, so this is asked afterwards.
    if (!MatchManager::HasMatchEnded()) _content->SetActive(true);
}

void SpawnScreen::OnFrame() {
    if (!_player) return;
    const auto& timers = _player->LoadoutTimers();
    const auto& profile = _player->UserProfile()->publicProfile;
    const auto league = LeagueAt(profile->league);
    // Without a league the full time is 1, which keeps the fill's division valid.
    const float full = league ? static_cast<float>(league->Info().respawnCooldownSeconds) : 1;
    const auto current = _player->GetLoadout();
    for (const auto& card : _loadouts) {
        const int j = IndexOf(card->GetLoadout());
        // A loadout that is not in the profile, or lies past the end of the timers, counts as
        // having no wait.
        const float t = j >= 0 && j < std::ssize(timers) ? timers[static_cast<size_t>(j)] : 0;
        card->UpdateWaitingState(t <= 0, t, full);
        card->ShowChosen(card->GetLoadout() == current);
    }
    ShowAutoDeploy(current);
    _rankingButton->SetEnabled(MatchManager::MatchRunning());
}

/// Before the deploy, names the hero of the loadout that goes in by itself and counts the whole seconds left, rounded
/// up, so that the count reaches 1 and not 0.
void SpawnScreen::ShowAutoDeploy(const std::shared_ptr<User::Loadout>& current) {
    const bool shown = !_player->IsInitialized() && current && current->character;
    _autoDeploy->GetObject().SetActive(shown);
    if (!shown) return;
    // Held at 0, since a timer 1.5 seconds past the end would otherwise round up to -1.
    const float left = std::max(_player->InitTime() - _player->InitTimer(), 0.0f);
    _autoDeploy->SetText(
        _autoDeployKey->GetLocalized(current->character->Data()->Title(), static_cast<int>(std::ceil(left))));
}

int SpawnScreen::IndexOf(const std::shared_ptr<User::Loadout>& loadout) const {
    const auto& loadouts = _player->UserProfile()->publicProfile->loadouts;
    // Compares pointers, not contents: an equal loadout held in another object is not found and
    // gives -1.
    const auto found = std::ranges::find(loadouts, loadout);
    return found == loadouts.end() ? -1 : static_cast<int>(found - loadouts.begin());
}

// A null player means there is nobody to name, and the panel is hidden.
void SpawnScreen::SetEliminatedBy(Ref<PlayerController> player, Ref<CollectibleItemData> data) {
    _killedByPanel->GetObject().SetActive(player != nullptr);
    if (player) _killedByPanel->Setup(player, data);
}

void SpawnScreen::LoadoutSelected(Ref<LoadoutSpawnItem> card) {
    SpawnNow(card->GetLoadout());
}

void SpawnScreen::SpawnNow(const std::shared_ptr<User::Loadout>& loadout) {
    const int index = IndexOf(loadout);
    // A loadout that is no longer in the profile has no index to send.
    if (index < 0) return;
    const auto& timers = _player->LoadoutTimers();
    // Looked up afresh and not taken from the card, whose display dates from its last update.
    const float timer = index < std::ssize(timers) ? timers[static_cast<size_t>(index)] : 0;
    // Also refuses a timer that is not a number.
    if (!(timer <= 0)) return;
    // Covers the screen before the request goes out and stays until the screen is next enabled.
    _blockPanel->SetActive(true);
    _player->SendSpawnNow(index);
}
