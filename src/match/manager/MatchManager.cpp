/*
 * Keeps the shared state of the running match and answers questions about it. Players enter and
 * leave through RegisterPlayer and UnregisterPlayer, which update the team lists before they raise
 * their events; the lookups by id search those lists. The state changes through SetState, which
 * tells listeners, while Reset puts everything back for the next match silently. For a shot, the
 * enemies are rewound and later restored as a pair of calls. OnFrame keeps the spawn points' free
 * flags fresh while the match runs.
 */
#include "match/manager/MatchManager.h"

#include "base/Fields.h"
#include "combat/consumables/ConsumableControllerBase.h"
#include "combat/consumables/GameConsumableManager.h"
#include "data/MapSceneData.h"
#include "data/user/PublicProfile.h"
#include "engine/physics/Collider.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/modes/GameModeController.h"
#include "match/modes/GameModeData.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/view/SpectatorController.h"

#include <algorithm>

// What the manager holds and answers: maps, modes, teams, targets and spawn points.

using namespace Engine;

DESCRIBE(CustomMatchConfig, OPTIONAL(extraRulesTemplate),
         FIELDS(dontFillMatchWithBots, skipCountDown, scoreFillRate, infiniteUltimate, weaponTier, matchTime))
DESCRIBE(MatchManager,
         FIELDS(_playerTemplate, _inGameChatManagerTemplate, _gameModes, _maps, _playerPerTeam, _customMatchsConfigs,
                _leftSpawnThreshold),
         PROPERTIES(State, MatchId, CurrentGameMode, LocalPlayer, LocalProfile, GetObjective, GetAllPlayers, Result),
         OVERLOAD(RemoveBot), METHODS(AddBotDebug, FillMatchWithBots))

namespace {

/// Seconds by which a client shows the other players behind the newest state that it has.
constexpr float InterpolationDelay = 0.13f;
/// The most of a shooter's round trip, in seconds, that the server takes back for their shot. The round trip is the
/// transport's own measure, but it rests on the shooter's acknowledgements, which a client can hold back to look as
/// slow as it likes while its shots arrive at once; past this a slow link leads its targets.
constexpr float MostCompensatedRoundTrip = 0.3f;

// Null entries are skipped, so the tests may use their argument without a check. The result is
// returned by value, which lets callers search a temporary list, as GetPlayerById does.
template <class Items, class Test> auto FirstOrEmpty(const Items& items, Test matches) {
    const auto found = std::ranges::find_if(items, [&](const auto& item) { return item && matches(*item); });
    return found == items.end() ? nullptr : *found;
}

// The test holds only a view of the id, so it must be used while the caller's text still exists.
auto HasPrivateId(std::string_view privateId) {
    return [privateId](const NetworkUserProfile& profile) { return profile.UserPrivateRemoteId() == privateId; };
}

} // namespace

void MatchManager::OnStarted() {
    const Ref<GameConsumableManager> consumables = GetComponent<GameConsumableManager>();
    // A manager without consumables on its object is valid; it then just never hears of
    // activations.
    if (!consumables) return;
    consumables->ActivateConsumable.Add(this, &MatchManager::OnConsumableActivated);
    consumables->DeactivateConsumable.Add(this, &MatchManager::OnConsumableDeactivated);
}

void MatchManager::SetState(MatchState state) {
    MatchManager& matches = *Instance();
    // The new state is stored before the event is raised, so a listener that reads it sees the new
    // one. Setting the current state again raises nothing.
    const MatchState previous = std::exchange(matches._matchState, state);
    if (previous != state) matches.MatchStateChanged.Raise(state, previous);
}

Team MatchManager::LocalPlayerTeam() const {
    return _localProfile ? _localProfile->UserTeam() : Team::None;
}

Ref<SpectatorController> MatchManager::Spectator() const {
    return GetComponent<SpectatorController>();
}

void MatchManager::SetPlayer(Ref<PlayerController> player) {
    _localPlayer = player;
    // Raised on each call, also when the player is null or the same as before.
    EventLocalPlayerSet.Raise(player);
}

// Writes the fields directly, so neither MatchStateChanged nor OnPlayerLeft is raised. The
// countdown is stopped first, so that it does not run on into the emptied state. Maps, modes and
// the spawn points are left as they are.
void MatchManager::Reset() {
    _countdown.Stop();
    _isSinglePlayer = _isTutorial = false;
    _matchState = MatchState::Lobby;
    _localProfile = nullptr;
    _localPlayer = nullptr;
    _matchId.clear();
    _playersTeamA.clear();
    _playersTeamB.clear();
    _playersDisconnected.clear();
    _playersDuplicated.clear();
    _damageables.clear();
    _rules = {};
    _countdownDuration = 5;
}

// ---- Maps and modes ----

Ref<MapSceneData> MatchManager::GetMap(UniqueId id) const {
    return FirstOrEmpty(_maps, [id](const MapSceneData& map) { return map.GetUniqueId() == id; });
}

Ref<MapSceneData> MatchManager::GetMap(int index) const {
    // An index outside the list, negative ones included, gives an empty reference, so callers need
    // not check the range first.
    return index >= 0 && index < std::ssize(_maps) ? _maps[index] : nullptr;
}

Ref<GameModeData> MatchManager::GetMode(GameMode mode) const {
    return FirstOrEmpty(_gameModes, [mode](const GameModeData& data) { return data.GetGameMode() == mode; });
}

Ref<GameModeData> MatchManager::RankedMode() const {
    return FirstOrEmpty(_gameModes, [](const GameModeData& data) { return data.GetGameType() == GameType::Ranked; });
}

Ref<GameModeController> MatchManager::GameModeTemplate() const {
    const Ref<GameModeData> mode = GetMode(_currentGameMode);
    // Empty both when the current mode has no data and when its data has no template.
    return mode ? mode->GameModeTemplate() : nullptr;
}

// ---- Players ----

const MatchManager::Players& MatchManager::GetPlayersByTeamList(Team team) {
    // The function returns a reference, so the empty list for the time without a manager has to
    // outlive the call. With a manager it is the live list, which changes as players come and go.
    static const Players nobody;
    return IsValid() ? Instance()->TeamList(team) : nobody;
}

// Team A comes before team B, each in order of registration. The list is a copy, so a caller may
// loop over it while players register or leave.
MatchManager::Players MatchManager::GetAllPlayers() {
    Players players = GetPlayersByTeam(Team::A);
    std::ranges::copy(GetPlayersByTeamList(Team::B), std::back_inserter(players));
    return players;
}

Ref<PlayerController> MatchManager::GetPlayerById(uint32_t objectId) {
    return FirstOrEmpty(GetAllPlayers(),
                        [objectId](const PlayerController& player) { return player.NetworkObjectId() == objectId; });
}

Ref<PlayerController> MatchManager::GetPlayerByPublicId(UniqueId publicId) {
    return FirstOrEmpty(GetAllPlayers(), [publicId](const PlayerController& player) {
        return player.UserProfile()->publicProfile->publicId == publicId;
    });
}

void MatchManager::RegisterPlayer(Ref<PlayerController> player, Team team) {
    // Added before the event, so that listeners already find the player in the team.
    TeamList(team).push_back(player);
    OnPlayerEntered.Raise(player);
}

void MatchManager::UnregisterPlayer(Ref<PlayerController> player) {
    // One who leaves is unregistered then, and again when the object is destroyed.
    if (!player || std::erase(_playersTeamA, player) + std::erase(_playersTeamB, player) == 0) return;
    // A leaver's profile is stored before the event is raised, so a listener can already find it
    // with GetDisconnectedPlayer. Bots do not come back and are not kept.
    if (!player->IsBot()) KeepProfileOfLeaver(player->UserProfile());
    OnPlayerLeft.Raise(player);
}

void MatchManager::KeepProfileOfLeaver(const Profile& profile) {
    const auto samePlayer = [&](const NetworkUserProfile& other) {
        return other.publicProfile->publicId == profile->publicProfile->publicId;
    };
    // Profiles are kept only while the match runs, once per public id, and not for a player on the
    // duplicated list.
    if (MatchRunning() && !FirstOrEmpty(_playersDisconnected, samePlayer) &&
        !IsDuplicated(profile->UserPrivateRemoteId()))
        _playersDisconnected.push_back(profile);
}

MatchManager::Profile MatchManager::GetDisconnectedPlayer(std::string_view privateId) const {
    return FirstOrEmpty(_playersDisconnected, HasPrivateId(privateId));
}

void MatchManager::RemovePlayerFromDisconnectedList(std::string_view privateId) {
    // The lookup returns its own copy of the pointer, so the erasure does not compare with an
    // element that it is moving. An unknown id removes no profile.
    if (MatchRunning()) std::erase(_playersDisconnected, GetDisconnectedPlayer(privateId));
}

bool MatchManager::IsDuplicated(std::string_view privateId) const {
    return FirstOrEmpty(_playersDuplicated, HasPrivateId(privateId)) != nullptr;
}

// ---- What can be hit ----

Ref<Damageable> MatchManager::GetDamageableById(uint32_t objectId) {
    return FirstOrEmpty(Instance()->_damageables, [objectId](const Damageable& damageable) {
        // The identity may sit on a parent, so a damageable deep inside a networked object is
        // found by that object's id.
        const Ref<NetworkIdentity> identity = damageable.GetComponentInParents<NetworkIdentity>();
        return identity && identity->Id() == objectId;
    });
}

// Gives at most one collider per target. A player is represented by the first hit box, so each
// player must have at least one; anything else by the collider on its own object. The layer tested
// is that of the collider's object, which for a hit box can differ from the player's.
std::vector<Ref<Collider>> MatchManager::GetTargetColliders(LayerMask layerMask) const {
    std::vector<Ref<Collider>> colliders;
    for (const Ref<Damageable> damageable : _damageables) {
        if (!damageable) continue;
        const Ref<PlayerController> player = damageable->GetComponent<PlayerController>();
        const Ref<Collider> collider =
            player ? player->HitBoxes().at(0)->GetComponent<Collider>() : damageable->GetComponent<Collider>();
        if (collider && layerMask.Contains(collider->GetObject().Layer())) colliders.push_back(collider);
    }
    return colliders;
}

// Rewinds the shooter's enemies to about where the shooter saw them. A latency of 80 ms and a sync
// interval of 0.05 give 0.08 + 0.1 + 0.13 = 0.31 seconds; at 500 ms the round trip is capped,
// giving 0.3 + 0.1 + 0.13 = 0.53. Pass the returned list to LatencyDescompensate once the shot is
// resolved, or the enemies stay in the past.
MatchManager::Players MatchManager::LatencyCompensate(PlayerController& player) {
    const float roundTrip = std::min(static_cast<float>(player.Latency()) / 1000, MostCompensatedRoundTrip);
    const float seconds = roundTrip + 2 * player.SyncInterval() + InterpolationDelay;
    const Players enemies = GetPlayersByTeam(TeamUtils::GetEnemy(player.GetTeam()));
    for (const Ref<PlayerController> enemy : enemies)
        if (enemy) enemy->RewindState(seconds);
    return enemies;
}

// Takes the list from the rewind rather than asking for the team again, so that the same players
// are restored even if the team has changed in between.
void MatchManager::LatencyDescompensate(const Players& enemies) {
    for (const Ref<PlayerController> enemy : enemies)
        if (enemy) enemy->RestoreState();
}

void MatchManager::OnConsumableActivated(Ref<ConsumableControllerBase> consumable) {
    const Ref<PlayerController> owner = consumable->GetOwner();
    if (!owner) return;
    // Every activation with an owner is confirmed, but only trackable consumables are tracked; the
    // deactivation below makes the same test, so that start and stop match.
    owner->ConsumableUseConfirmation(consumable->ConsumableId());
    if (consumable->IsTrackable()) owner->StartTrackConsumable(consumable);
}

void MatchManager::OnConsumableDeactivated(Ref<ConsumableControllerBase> consumable) {
    const Ref<PlayerController> owner = consumable->GetOwner();
    if (owner && consumable->IsTrackable()) owner->StopTrackConsumable(consumable);
}

// ---- Spawn points ----

Ref<SceneObject> MatchManager::SpawnPointTeamA() {
    using enum SpawnPoints::Pick;
    MatchManager& matches = *Instance();
    // The tutorial's intro is tested first and so wins over single player when both are set.
    return matches._spawnPoints.Take(Team::A, matches._isTutorialIntroScript ? Fourth
                                              : matches._isSinglePlayer      ? Last
                                                                             : Random);
}

Ref<SceneObject> MatchManager::SpawnPointTeamB() {
    return Instance()->_spawnPoints.Take(Team::B, SpawnPoints::Pick::Random);
}

// The team only decides whose enemies count; the choice itself goes by their positions. Enemies
// who are dead are included, and with no enemies the list passed on is empty.
Ref<SceneObject> MatchManager::GetFarthestSpawnForTeam(Team team) {
    std::vector<Vector3> enemies;
    for (const Ref<PlayerController> enemy : GetPlayersByTeamList(TeamUtils::GetEnemy(team)))
        if (enemy) enemies.push_back(enemy->GetObject().Position());
    return Instance()->_spawnPoints.FarthestFrom(enemies);
}

/// Looks at one spawn point a frame.
void MatchManager::OnFrame() {
    // The index runs through team A's slots and then team B's. With 4 slots per team, index 5 is
    // slot 1 of team B, and after 7 it returns to 0. A full round thus takes 8 frames, and a flag
    // can be that old when it is read.
    if (_matchState != MatchState::Running) return;
    const Team team = _spawnIndex < SpawnPoints::ScannedPerTeam ? Team::A : Team::B;
    const int slot = _spawnIndex % SpawnPoints::ScannedPerTeam;
    _spawnIndex = (_spawnIndex + 1) % (2 * SpawnPoints::ScannedPerTeam);

    std::vector<MatchSpawnPoint>& points = _spawnPoints.Of(team);
    // A team may have fewer points than slots; such a frame does nothing. Points past the scanned
    // slots are not updated here.
    if (slot < std::ssize(points) && points[slot].spawnTransform) points[slot].isEmpty = IsLeftFree(points[slot], team);
}

bool MatchManager::IsLeftFree(const MatchSpawnPoint& point, Team team) {
    const Vector3 place = point.spawnTransform->Position();
    for (const Ref<PlayerController> player : TeamList(team)) {
        if (!player) break;
        // Only living players of the point's own team can occupy it. One who stands exactly at the
        // threshold distance leaves it free, as the comparison is strict.
        if (player->IsAlive() && Vector3::Distance(player->GetObject().Position(), place) < _leftSpawnThreshold)
            return false;
    }
    return true;
}
