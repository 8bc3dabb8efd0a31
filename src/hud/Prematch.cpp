/*
 * Drives the player cards of the waiting screen, its countdown, and the top bar of the running
 * match. Prematch listens to the match manager and hands the local team's players to its cards,
 * and each card follows its player's death and respawn events by itself. The countdown ends by
 * showing the HUD and switching the waiting screen off. On the top bar, Refresh ties players to
 * cards, and the ultimate calls then find a card by its player's network id, so they have an
 * effect only after a Refresh.
 */
#include "hud/Prematch.h"

#include "app/App.h"
#include "data/GameData.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "hud/PlayerNames.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(PlayerStatsPreview,
         FIELDS(_isFinalScreen, _playerThumbBig, _playerLevel, _characterName, _clanBadge, _name, _clanName, _noClan,
                _playerBg, _localPlayerBgColor, _regularPlayerBgColor, _imagesToGray, _alive, _dead, _waitingPanel,
                _infoPanel, _silhouette, _youKey, _unnamedKey),
         OPTIONAL(_ranking, _playerThumb, _weapon, _weaponThumb, _rank, _kills, _deaths, _score, _trophies,
                  _trophiesDelta, _imagesToBw, _bw))
DESCRIBE(Prematch, FIELDS(_state, _countDown, _allies, _hud, _ground, _waiting, _startsIn))
DESCRIBE(InGameTopBarCardController,
         FIELDS(_rootCanvasGroup, _ultimateBg, _ultimateCountdownGFX, _ultimateActiveGFX, _characterIcon,
                _characterLevelLabel, _ultimateCountdownLabel, _localPlayerTag))
DESCRIBE(TopBarPlayersHud, FIELDS(_leftTeamPlayers, _rightTeamPlayers))

namespace {

/// The seconds of a countdown, rounded up, and nothing once it is over.
std::string CountdownText(float seconds) {
    return seconds > 0 ? ToText(static_cast<int>(std::ceil(seconds))) : "";
}

} // namespace

// ---- Cards ----

void PlayerStatsPreview::OnDestroyed() {
    // Takes the handlers off the player, who may outlive the card.
    Follow(nullptr);
}

// Moves the death and respawn handlers from the old player to the new one, so that the card
// answers to one player at a time. The events report only later changes, so the present state is
// applied at once. With null it only lets go and leaves the colours as they are.
void PlayerStatsPreview::Follow(Ref<PlayerController> player) {
    if (_player) {
        _player->OnDied.Remove(this, &PlayerStatsPreview::OnDied);
        _player->OnRespawn.Remove(this, &PlayerStatsPreview::OnRespawn);
    }
    _player = player;
    if (!_player) return;
    _player->OnDied.Add(this, &PlayerStatsPreview::OnDied);
    _player->OnRespawn.Add(this, &PlayerStatsPreview::OnRespawn);
    SetPlayerAliveState(_player->IsAlive());
}

void PlayerStatsPreview::UpdateUI(Ref<PlayerController> player, int rankingPos) {
    if (!App::IsValid()) return;
    // Stored before the early returns, so that ChangeCharacterEvent can refill the card with the
    // latest position.
    _rankingPos = rankingPos;
    if (player != _player) Follow(player);
    // A player whose profile has not arrived is already followed by now, but the card keeps its
    // old contents until another call.
    if (!player || !player->UserProfile()) return;

    const NetworkUserProfile& profile = *player->UserProfile();
    const User::PublicProfile* publicProfile = profile.publicProfile.get();
    // A position of -1 means no ranking. Others restart for each team: with 5 players per team,
    // position 7 shows as 7 % 5 + 1 = 3.
    if (_ranking && rankingPos != -1 && MatchManager::IsValid())
        SetNumber(_ranking, rankingPos % MatchManager::Instance()->PlayersPerTeam() + 1);
    _name->SetText(ShownNick(*player, *_youKey, *_unnamedKey));
    if (const auto character = player->CharacterItem()) ChangeCharacter(character);
    if (const auto weapon = player->PrimaryWeapon()) ChangePrimaryWeapon(weapon);
    // Without a public profile or a clan name, the badge gets null and the label the text for no
    // clan.
    const bool hasClan = publicProfile && !publicProfile->clanName.empty();
    _clanBadge->Setup(hasClan ? publicProfile->clanBadge : nullptr);
    _clanName->SetText(hasClan ? publicProfile->clanName : _noClan->GetLocalized());
    // An opponent's weapon picture is hidden by its alpha, although its sprite was set above.
    if (_weapon && MatchManager::IsValid() && player->GetTeam() != MatchManager::Instance()->LocalPlayerTeam())
        _weapon->SetAlpha(0);

    SetNumber(_kills, profile.kills);
    SetNumber(_deaths, profile.deaths);
    SetNumber(_score, profile.score);
    const auto& sprites = App::GetGameData().RankingSprites();
    // A rank outside the sprite list leaves the picture as it was.
    if (_rank && publicProfile && publicProfile->rank >= 0 && publicProfile->rank < std::ssize(sprites))
        _rank->SetSprite(sprites[static_cast<size_t>(publicProfile->rank)]);
    // A player who has none yet in the match shows those of whoever is signed in here.
    const auto signedIn = App::PrivateUser();
    const int trophies = profile.trophyCount != 0 ? static_cast<int>(profile.trophyCount)
                         : signedIn               ? signedIn->Trophies()
                                                  : 0;
    SetNumber(_trophies, trophies);
    // Only a gain needs its sign added: 12 gives "+12", -5 gives "-5" and 0 gives "0".
    if (_trophiesDelta)
        _trophiesDelta->SetText(profile.trophyDelta > 0 ? "+" + ToText(profile.trophyDelta)
                                                        : ToText(profile.trophyDelta));
    _playerBg->SetColor(player->IsLocalHuman() ? _localPlayerBgColor : _regularPlayerBgColor);
    _infoPanel->SetActive(true);
    _waitingPanel->SetActive(false);
}

void PlayerStatsPreview::ChangeCharacter(const std::shared_ptr<CharacterDataItem>& characterItem) {
    SetSprite(_playerThumb, characterItem->Data()->Icon());
    _playerThumbBig->SetSprite(characterItem->Data()->BigIcon());
    // The pictures come from the argument, but level and title come from the followed player's own
    // character if there is a player. If that player has no character yet, only the pictures
    // change.
    const auto shown = _player ? _player->CharacterItem() : characterItem;
    if (!shown) return;
    // Levels count from 0 in the data and from 1 on the card.
    SetNumber(_playerLevel, shown->GetCurrentLevel() + 1);
    // SetLocalPlayerSilhoutte hides this label and the name, so both are switched on again.
    _playerLevel->GetObject().SetActive(true);
    _characterName->SetText(shown->Data()->Title());
    _characterName->GetObject().SetActive(true);
}

void PlayerStatsPreview::ChangeCharacterEvent(const std::shared_ptr<CharacterDataItem>& characterItem) {
    ChangeCharacter(characterItem);
    // Tests whether a silhouette sprite is assigned to the card. The refill reuses the last
    // ranking position.
    if (_silhouette) UpdateUI(_player, _rankingPos);
}

void PlayerStatsPreview::ChangePrimaryWeapon(const std::shared_ptr<WeaponDataItem>& weapon) {
    SetSprite(_weapon, weapon->Data()->InGameIcon());
    SetSprite(_weaponThumb, weapon->Data()->Icon());
}

void PlayerStatsPreview::UpdateUINoPlayer() {
    // Lets go of the former player first, so that their death or respawn cannot recolour an empty
    // card.
    Follow(nullptr);
    _waitingPanel->SetActive(true);
    _infoPanel->SetActive(false);
    _playerThumbBig->SetSprite(_silhouette);
}

void PlayerStatsPreview::SetLocalPlayerSilhoutte() {
    _playerThumbBig->SetSprite(_silhouette);
    _playerLevel->GetObject().SetActive(false);
    _characterName->GetObject().SetActive(false);
}

void PlayerStatsPreview::SetPlayerAliveState(bool alive) {
    const bool dead = !alive && !_isFinalScreen;
    // A null material takes the black and white one off again, so a call with alive undoes the
    // dead look.
    for (const Ref<Image> image : _imagesToBw) image->SetMaterial(dead ? _bw : nullptr);
    for (const Ref<Graphic> graphic : _imagesToGray) graphic->SetColor(dead ? _dead : _alive);
}

// ---- Overlay ----

void Prematch::OnCreated() {
    _countDown->GetObject().SetActive(false);
}

void Prematch::OnEnabled() {
    _hud->SetActive(false);
    _ground->SetActive(true);
    _state->SetText(_waiting->GetLocalized());
    if (MatchManager::IsValid()) {
        MatchManager& matches = *MatchManager::Instance();
        matches.OnPlayerEntered.Add(this, &Prematch::OnPlayerEntered);
        matches.OnPlayerLeft.Add(this, &Prematch::OnPlayerLeft);
        matches.EventLocalPlayerSet.Add(this, &Prematch::OnLocalPlayerSet);
    }
    // Players who entered before the handlers were added raise no event here, so the cards are
    // filled once directly.
    UpdateUI();
}

void Prematch::OnDisabled() {
    if (MatchManager::IsValid()) {
        MatchManager& matches = *MatchManager::Instance();
        matches.OnPlayerEntered.Remove(this, &Prematch::OnPlayerEntered);
        matches.OnPlayerLeft.Remove(this, &Prematch::OnPlayerLeft);
        matches.EventLocalPlayerSet.Remove(this, &Prematch::OnLocalPlayerSet);
    }
    // Disabling the component alone thus switches off its whole object too.
    GetObject().SetActive(false);
}

void Prematch::OnPlayerEntered(Ref<PlayerController> player) {
    if (!player || !player->IsLocalPlayerSinglePlayer()) UpdateUI();
}

void Prematch::OnPlayerLeft(Ref<PlayerController> player) {
    if (!player || !player->IsLocalPlayer()) UpdateUI();
}

void Prematch::UpdateUI() {
    const MatchManager* matches = MatchManager::IsValid() ? &*MatchManager::Instance() : nullptr;
    // The team is read from the local profile, so until both player and profile are there every
    // card shows its waiting look.
    if (!matches || !matches->LocalPlayer() || !matches->LocalProfile()) {
        for (const auto& card : _allies) card->UpdateUINoPlayer();
        return;
    }
    MatchManager::Players mates = MatchManager::GetPlayersByTeam(matches->LocalProfile()->UserTeam());
    // Empty references go first, because the search below reads through each one.
    std::erase_if(mates, [](const Ref<PlayerController>& mate) { return !mate; });
    const auto local = std::ranges::find_if(mates, [](const auto& mate) { return mate->IsLocalHuman(); });
    if (local != mates.end()) {
        // The first card is kept for the local player and the others follow in list order. With
        // mates X, local, Y and four cards, the cards show local, X, Y and the waiting look.
        _allies.at(0)->UpdateUI(*local, -1);
        mates.erase(local);
    }
    for (size_t card = 1; card < _allies.size(); ++card) {
        if (card - 1 < mates.size())
            _allies[card]->UpdateUI(mates[card - 1], -1);
        else
            _allies[card]->UpdateUINoPlayer();
    }
}

void Prematch::DisableAllies() {
    for (const auto& card : _allies) card->GetObject().SetActive(false);
    _ground->SetActive(false);
}

void Prematch::ActiveStateMessage(bool shown) {
    _state->GetObject().SetActive(shown);
}

void Prematch::CountDownStart(int startFrom) {
    // Ends a countdown still running before the new one starts, or both would write to the same
    // label.
    StopAllRoutines();
    StartRoutine(CountDown(startFrom));
}

Routine Prematch::CountDown(int from) {
    _countDown->GetObject().SetActive(true);
    SetNumber(_countDown, from);
    _state->SetText(_startsIn->GetLocalized());
    // From 3 it shows 3, 2 and 1 for a second each, so the HUD appears after three seconds.
    for (int i = from; i >= 1; --i) {
        SetNumber(_countDown, i);
        co_await Seconds{1};
    }
    _hud->SetActive(true);
    _countDown->GetObject().SetActive(false);
    _state->GetObject().SetActive(false);
    // Comes last, as switching the object off also leads to OnDisabled, which unhooks the match
    // events.
    GetObject().SetActive(false);
}

// ---- Top bar ----

void InGameTopBarCardController::Refresh(Ref<PlayerController> player) {
    if (!App::IsValid()) return;
    if (!player) return GetObject().SetActive(false);
    GetObject().SetActive(true);
    const float alpha = player->IsAlive() ? 1 : 0.5f;
    // The last values are remembered so that repeated refreshes skip setting what has not changed.
    // The initial -1 matches neither alpha, so the first refresh sets it.
    if (alpha != _lastAlpha) _rootCanvasGroup->SetAlpha(_lastAlpha = alpha);
    if (const auto character = player->CharacterItem()) {
        if (character->GetUniqueId() != _lastCharacterId) {
            _lastCharacterId = character->GetUniqueId();
            _characterIcon->SetSprite(character->Data()->InGameIcon());
        }
        if (character->GetCurrentLevel() + 1 != _lastCharacterLevel)
            SetNumber(_characterLevelLabel, _lastCharacterLevel = character->GetCurrentLevel() + 1);
    }
    _localPlayerTag->SetActive(player->IsLocalHuman());
    // The ultimate's look is cleared only when the card changes hands, so refreshing the same
    // player in the middle of a countdown does not disturb it.
    if (player == _player) return;
    for (const Ref<SceneObject> look : {_ultimateBg, _ultimateCountdownGFX, _ultimateActiveGFX}) look->SetActive(false);
    _ultimateCountdownLabel->GetObject().SetActive(false);
    _ultimateCountdownLabel->SetText("");
    _player = player;
}

void InGameTopBarCardController::InitUltimateCountdown(float time) {
    _timer = time;
    // OnFrame puts its own hook to sleep when no time is left, so each new countdown has to wake
    // it.
    WakeHooks(HasFrame);
    if (!_player) return;
    _ultimateBg->SetActive(true);
    _ultimateCountdownGFX->SetActive(true);
    _ultimateCountdownLabel->GetObject().SetActive(true);
}

void InGameTopBarCardController::OnFrame() {
    // Only a countdown has anything to do, and it wakes the hook.
    if (!(_timer > 0)) return IdleHooks(HasFrame);
    _timer -= Time::Delta();
    _ultimateCountdownLabel->SetText(CountdownText(_timer));
}

void InGameTopBarCardController::StartUltimate() {
    // The background stays on, and only the countdown gives way to the active look.
    _ultimateCountdownGFX->SetActive(false);
    _ultimateCountdownLabel->GetObject().SetActive(false);
    _ultimateActiveGFX->SetActive(true);
}

void InGameTopBarCardController::EndUltimate() {
    for (const Ref<SceneObject> look : {_ultimateBg, _ultimateCountdownGFX, _ultimateActiveGFX}) look->SetActive(false);
    _ultimateCountdownLabel->GetObject().SetActive(false);
}

void TopBarPlayersHud::Refresh() {
    if (!MatchManager::IsValid() || !MatchManager::Instance()->LocalProfile()) return;
    const Team local = MatchManager::Instance()->LocalProfile()->UserTeam();
    const auto& left = MatchManager::GetPlayersByTeamList(local);
    // There are two sides to show, so whichever team is not the local one goes on the right.
    const auto& right = MatchManager::GetPlayersByTeamList(local == Team::A ? Team::B : Team::A);
    // Cards beyond the end of the list get null, which hides them. Players beyond the last card
    // are not shown.
    for (size_t i = 0; i < _leftTeamPlayers.size(); ++i)
        _leftTeamPlayers[i]->Refresh(i < left.size() ? left[i] : nullptr);
    for (size_t i = 0; i < _rightTeamPlayers.size(); ++i)
        _rightTeamPlayers[i]->Refresh(i < right.size() ? right[i] : nullptr);
}

// Looks through both sides for the card whose player has this network id. It gives null when there
// is none, and the three calls below then do nothing.
Ref<InGameTopBarCardController> TopBarPlayersHud::GetCardController(uint32_t ownerId) const {
    for (const auto* side : {&_leftTeamPlayers, &_rightTeamPlayers})
        for (const auto& card : *side)
            if (card->Player() && card->Player()->NetworkObjectId() == ownerId) return card;
    return nullptr;
}

void TopBarPlayersHud::InitUltimateCountdown(float time, uint32_t ownerId) {
    if (const auto card = GetCardController(ownerId)) card->InitUltimateCountdown(time);
}

void TopBarPlayersHud::StartUltimate(uint32_t ownerId) {
    if (const auto card = GetCardController(ownerId)) card->StartUltimate();
}

void TopBarPlayersHud::EndUltimate(uint32_t ownerId) {
    if (const auto card = GetCardController(ownerId)) card->EndUltimate();
}
