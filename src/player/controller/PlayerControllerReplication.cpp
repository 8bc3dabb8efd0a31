/*
 * Carries a player's state and events from the server to the clients. WriteSyncState and
 * ReadSyncState are mirror images: fields, types and order must be changed in both together. The
 * first message also brings the profile, which the loadouts and counters depend on, and registers
 * the player. Single events arrive as remote calls, which can come before or after the state they
 * belong to, so several handlers check or repeat what the state would have told them.
 */
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "engine/scene/Time.h"
#include "match/MatchEvents.h"
#include "match/manager/MatchManager.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/input/InputManager.h"
#include "services/analytics/Analytics.h"

using namespace Engine;

// ---- The state ----

void PlayerController::WriteSyncState(NetworkWriter& writer, bool initial) {
    if (initial) {
        writer.Write(*_profile, _dead, _selectedLoadoutIndex);
        // Fills the state before it is written below, so the first message carries the player's
        // present position.
        UpdateServerState(0);
    }
    writer.Write(_currentServerState);
    // The counters travel as 16 bits, which holds 0 to 65535; anything beyond would wrap.
    for (const int counter : {_profile->score, _profile->kills, _profile->deaths})
        writer.WriteUInt16(static_cast<uint16_t>(counter));
    writer.Write(_respawnSafeTimer, _initTimer);
    // The number of timers is not sent, so both ends need equally many, or everything read after
    // them shifts.
    for (const float timer : _loadoutTimers) writer.WriteFloat(timer);
    writer.WriteBool(_weaponManager->Reloading());
}

void PlayerController::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) ReadInitialState(reader);

    // The state is read in any case, to keep the reader in step, but one from before the last
    // respawn is dropped, as it would pull the player back to where they died.
    if (const auto state = reader.Read<PlayerState>(); state.Tick >= _lastRespawnTick) {
        _currentServerState = state;
        // Only remote copies need the timed list for blending. During a respawn nothing is added,
        // because PlaceAtRespawn starts the list afresh.
        if (!IsLocalPlayer() && !_respawning) _receivedStates.push_back({Time::Now(), state});
    }
    _lastDeserializeInterval = 0;
    for (int* counter : {&_profile->score, &_profile->kills, &_profile->deaths}) *counter = reader.ReadUInt16();
    // Read on its own line because C++ does not fix the order in which arguments are evaluated;
    // two reads in one call could swap the timers.
    const float respawnSafeTimer = reader.ReadFloat();
    ApplyTimers(respawnSafeTimer, reader.ReadFloat());
    for (float& timer : _loadoutTimers) timer = reader.ReadFloat();
    _weaponManager->SetRemoteReload(reader.ReadBool());

    if (IsLocalPlayer()) return Analytics::SetMinimized(false);
    for (const ObjectRef ghost : _debugGhosts)
        ghost->SetPose(_currentServerState.Position, Quaternion::Euler(0, _currentServerState.Rotation.x, 0));
}

void PlayerController::ReadInitialState(NetworkReader& reader) {
    auto profile = std::make_shared<NetworkUserProfile>();
    int32_t loadout = 0;
    reader.Read(*profile, _dead, loadout);
    // The profile has to be in place before the check, since HasLoadout looks the index up in it.
    // The index is stored only once it has passed.
    SetUserProfile(std::move(profile));
    if (!HasLoadout(loadout)) throw MalformedPacket("a player's loadout is not among its profile's");
    _selectedLoadoutIndex = loadout;
    MultiplayerManager::Instance()->RegisterPlayer(this, GetTeam());
}

// Compares the timers before and after to notice a change: the local player's deployment is shown
// once, when it first completes, and the blood effect returns when the protection runs from above
// zero to zero.
void PlayerController::ApplyTimers(float respawnSafeTimer, float initTimer) {
    const bool wasDeployed = IsInitialized();
    const bool wasProtected = _respawnSafeTimer > 0;
    _respawnSafeTimer = respawnSafeTimer;
    _initTimer = initTimer;
    if (!IsInitialized()) return;

    if (!wasDeployed && IsLocalPlayer()) {
        Analytics::DeployBattle(MatchManager::Instance()->MatchId(), _selectedLoadoutIndex);
        ShowDeployed();
    }
    if (wasProtected && _respawnSafeTimer <= 0) SetHitFXMaterial(FXHitMaterial::Blood);
}

// ---- Life ----

void PlayerController::RpcSetCharacterAndWeapons(int loadout) {
    // The state that says "deployed" can overtake this call, and the server's choice must hold all the same.
    const bool overtaken = IsAlive() && IsInitialized() && loadout != _selectedLoadoutIndex;
    // Passing overtaken as firstSpawn gets past the refusal for living, deployed players. If
    // loadout 0 is shown and the server says 2, the character is built anew; if both are the same,
    // the call ends there.
    SetCharacterAndWeapon(loadout, overtaken);
    if (overtaken && IsLocalPlayer()) ShowConsumables();
}

void PlayerController::RpcDied(int /*tick*/) {
    ShowDead();
}

void PlayerController::RpcRespawn(int tick, Vector3 position, float angle, int loadout) {
    // Checked before anything changes, so a malformed call leaves the player as it was.
    if (!HasLoadout(loadout) || !position.IsFinite() || !std::isfinite(angle))
        throw MalformedPacket("a respawn makes no sense");
    _selectedLoadoutIndex = loadout;
    // Has to run while the player is still dead, because it does nothing for a living, deployed
    // one; PerformRespawn then clears the flag.
    SpawnCharacterAndWeapons();
    PerformRespawn(tick, position, angle);
    // The state with the new timer may come later, and the shield would go at once without it.
    _respawnSafeTimer = _respawnSafeTime;
    SetHitFXMaterial(FXHitMaterial::Metal);
}

// ---- Weapons and the ultimate ----

bool PlayerController::HasWeapons() const {
    return _weaponManager && _weaponManager->WeaponsCreated();
}

void PlayerController::RpcFiredWeapon(Vector3 hitPoint, Vector3 hitNormal, bool reload, bool hitSomething, int id,
                                      FXHitMaterial fxMaterial) {
    if (!HasWeapons()) return;
    // For the shooter's own client the call only clears the wait before the next shot; sound and
    // hit effects are for the copies on other clients.
    if (IsLocalPlayer()) {
        if (InputManager::Instance()) InputManager::Instance()->SetShootDelayTimer(0);
        return;
    }
    _weaponManager->ShootFeedback(reload, hitPoint);
    if (!hitSomething) return;
    const Ref<PlayerController> victim = MatchManager::GetPlayerById(static_cast<uint32_t>(id));
    // The victim may be unknown here, so null is checked first. When the local player is hit, a
    // special effect replaces the one that was sent.
    const bool hitLocalPlayer = victim && victim->IsLocalPlayer();
    _weaponManager->HitEffect(hitPoint, hitNormal, hitLocalPlayer ? FXHitMaterial::HitLocalPlayer : fxMaterial);
}

void PlayerController::RpcProjectileFired(Vector3 origin, Vector3 direction, int id) {
    // The shooter's own client skips this, while RpcWeaponHit below runs for everyone.
    if (HasWeapons() && !IsLocalPlayer()) _weaponManager->ProjectileFired(origin, direction, id);
}

void PlayerController::RpcWeaponHit(int id, Vector3 position, Vector3 hitNormal, bool hitEnemy) {
    if (HasWeapons()) _weaponManager->ProjectileHit(id, position, hitNormal, hitEnemy);
}

/// The local player chose it, and may have chosen again since.
void PlayerController::RpcWeaponChanged(int weapon) {
    if (HasWeapons() && !IsLocalPlayer()) _weaponManager->SetSelectedWeapon(weapon);
}

void PlayerController::RpcKnock() {
    if (HasWeapons()) _weaponManager->Knock();
}

void PlayerController::RpcManualReload() {
    if (HasWeapons()) _weaponManager->ManualReload();
}

void PlayerController::RpcCancelReload() {
    if (HasWeapons()) _weaponManager->ManualCancelReload();
}

void PlayerController::RpcWeaponReloaded() {
    if (HasWeapons()) _weaponManager->WeaponReloaded();
}

void PlayerController::CmdReloadWeapon() {
    if (HasWeapons()) _weaponManager->ReloadWeapon();
}

void PlayerController::RpcFiredUltimate() {
    _ultimateManager->ShootFeedback();
}

void PlayerController::RpcUltimateFinished() {
    // The weapon is selected again before the ultimate manager is told of the end.
    if (HasWeapons()) _weaponManager->SelectWeapon();
    _ultimateManager->ClientFinished();
}
