/*
 * Takes a player from choosing a loadout through deploying and dying to respawning. The authority
 * decides each change, applies it to itself and repeats it to clients through CallClients. A death
 * runs from Eliminated to ShowDead and starts the timer of the loadout in use; RespawnIfDue brings
 * the player back through ServerRespawn once the selected loadout's timer has run out. Spawning
 * the character must come before spawning the weapons, because SpawnWeapons needs the model. The
 * deploy timer, the dead flag and the loadout timers together decide which of these steps may run.
 */
#include "base/Log.h"
#include "combat/consumables/ConsumableLocalManager.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "core/Constants.h"
#include "core/utils/MathUtils.h"
#include "core/utils/SceneUtils.h"
#include "data/GameCatalog.h"
#include "data/LeagueData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkClient.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/Time.h"
#include "match/MatchEvents.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "match/network/MatchMessages.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/health/Health.h"
#include "player/input/HapticPlugin.h"
#include "player/input/InputManager.h"
#include "player/view/CharacterAudio.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerArmsModel.h"
#include "player/view/PlayerModel.h"

using namespace Engine;

namespace {

constexpr float Step = Time::PhysicsStepLength;
constexpr float BotMinRespawnSeconds = 4;
constexpr float DestroyAfterDeathSeconds = 5;
/// How far a dead player can look up and down.
constexpr float DeadMinPitch = -20, DeadMaxPitch = 80;

// The profile must be set, and its league must be a key of the catalogue: at() throws for an
// unknown one.
const LeagueInfo& LeagueOf(const NetworkUserProfile& profile) {
    return GameCatalog::Get().Leagues().at(profile.publicProfile->league)->Info();
}

void PlaceHitBox(SceneObject& hitBox, Vector3 center, Vector3 size) {
    hitBox.SetLocalPosition(center);
    hitBox.SetLocalScale(size);
}

} // namespace

// ---- Loadouts ----

int PlayerController::LoadoutCount() const {
    return _profile ? static_cast<int>(_profile->publicProfile->loadouts.size()) : 0;
}

// Also turns down -1 and, while there is no profile, every index, so callers can pass an unchecked
// index.
bool PlayerController::HasLoadout(int index) const {
    return index >= 0 && index < LoadoutCount();
}

// Returns a reference, so the failure case needs an object that outlives the call: the static
// empty pointer. Callers must test for null, as an invalid index is only logged.
const std::shared_ptr<User::Loadout>& PlayerController::GetLoadout() const {
    static const std::shared_ptr<User::Loadout> none;
    if (HasLoadout(_selectedLoadoutIndex)) return _profile->publicProfile->loadouts.at(_selectedLoadoutIndex);
    Log::Error("Loadout Invalid");
    return none;
}

const std::shared_ptr<CharacterDataItem>& PlayerController::CharacterItem() const {
    static const std::shared_ptr<CharacterDataItem> none;
    const auto& loadout = GetLoadout();
    if (!loadout) return none;
    return loadout->character;
}

// Null when the loadout is invalid or has no weapons; otherwise the first weapon of the list
// counts as the primary.
std::shared_ptr<WeaponDataItem> PlayerController::PrimaryWeapon() const {
    const auto loadout = GetLoadout();
    return loadout && !loadout->weapons.empty() ? loadout->weapons.front() : nullptr;
}

float PlayerController::RespawnCooldown() const {
    return static_cast<float>(LeagueOf(*_profile).respawnCooldownSeconds);
}

int PlayerController::RespawnCost() const {
    return LeagueOf(*_profile).respawnCostHC;
}

void PlayerController::StartAsAuthority() {
    _health->Eliminated.Add(this, &PlayerController::Eliminated);
    ChooseLoadout();
    UpdateServerState(0);
}

/// A client takes the server's choice, which came with the initial state.
void PlayerController::ChooseLoadout() {
    if (!_profile) return;
    // Bots pass false for firstSpawn, yet still get their character here as long as they are not
    // deployed, because SetCharacterAndWeapon spawns for either reason.
    SetCharacterAndWeapon(IsClient() ? _selectedLoadoutIndex : Random::Range(0, LoadoutCount()), !_isBot);
    for (const ConsumableItem& item : _profile->publicProfile->GetAllConsumablesInLoadouts()) {
        if (!item) continue;
        item->SetMatchAmount(item->CurrentAttributes().spawnMaxAmount);
        item->SetSpawnAmount(item->CurrentAttributes().spawnMaxAmount);
    }
}

// Turns down an unknown loadout, and any change for a living, deployed player unless firstSpawn
// forces it. Before deployment the new character appears at once; a dead player who has already
// deployed only gets the new index, which SpawnCharacterAndWeapons uses later.
void PlayerController::SetCharacterAndWeapon(int loadout, bool firstSpawn) {
    if (!HasLoadout(loadout) || (IsAlive() && IsInitialized() && !firstSpawn)) return;
    // The exchange stores the new index before the event is raised, so GetLoadout already returns
    // the new loadout. Choosing the same one again raises nothing.
    if (std::exchange(_selectedLoadoutIndex, loadout) != loadout) EventLoadoutChanged.Raise(GetLoadout());
    // A dead player's new loadout appears at the respawn.
    if (!IsInitialized() || firstSpawn) {
        SpawnCharacter();
        SpawnWeapons();
        ShowSpawnProtection();
    }
    CallClients<&PlayerController::RpcSetCharacterAndWeapons>(loadout);
}

void PlayerController::SpawnCharacterAndWeapons() {
    // Both Deploy and ServerRespawn rely on this test: they must call here before they mark the
    // player as deployed or alive, or nothing would be spawned.
    if (IsAlive() && IsInitialized()) return;
    if (IsLocalHuman()) _perspectiveControl->SwitchToFirstPerson();
    SpawnCharacter();
    SpawnWeapons();
    if (IsLocalHuman()) ShowConsumables();
    if (!IsInitialized()) ShowSpawnProtection();
}

void PlayerController::SpawnCharacter() {
    const auto character = CharacterItem();
    if (!character) return;
    _health->SetMaxHealth(character->CurrentAttributes().hp);
    _perspectiveControl->Init(this, _weaponManager);
    _perspectiveControl->SpawnCharacterVisual(character);

    // The wiring of model, voice and aim axis is done once for each model; one that is already
    // initialized is merely placed again below.
    if (const Ref<PlayerModel> model = Model(); !model->Initialized()) {
        model->SetLogic(this);
        _health->SetOwnerVisual(model->GetObject());
        // The visual aim axis hangs from the model for everyone but the local human, whose axis
        // InterpolateView places by itself in world space.
        if (!IsLocalHuman()) _aimAxisVisual->SetParent(model->GetObject());
        CharacterAudio& voice = *_perspectiveControl->GetAudioPlayer();
        voice.Setup(this);
        voice.GetObject().SetParent(_aimAxisVisual);
        Utils::ResetLocal(voice.GetObject());
    }
    PlaceModel();
    if (const Ref<PlayerArmsModel> arms = _perspectiveControl->PlayerArms(); arms && !arms->Initialized()) {
        arms->SetLogic(this);
        arms->GetObject().SetParent(_weaponManager->LocalWeaponSlot(), Keep::LocalPose);
    }

    const CharacterData::CharacterOffsets& offsets = character->Data()->Offsets();
    // Index 0 of the hit boxes is the body and index 1 the head; the order in which they are set
    // up has to match.
    PlaceHitBox(*_hitBoxes.at(0), offsets.bodyHitBoxCenter, offsets.bodyHitBoxSize);
    PlaceHitBox(*_hitBoxes.at(1), offsets.headHitBoxCenter, offsets.headHitBoxSize);
    _aimAxis->SetLocalPose(offsets.aimAxisHeight, Quaternion::Identity);
    // Comes after PlaceModel, since the visual axis may be a child of the model and would be
    // carried along if the model moved later.
    _aimAxisVisual->SetPose(_aimAxis->Position(), _aimAxis->Rotation());
    _ultimateManager->CreateUltimate();
}

void PlayerController::SpawnWeapons() {
    const auto loadout = GetLoadout();
    if (!loadout || !Model()) return;
    _weaponManager->CreateWeapons(loadout->weapons);
    _weaponManager->WeaponChanged.AddOnce(this, &PlayerController::OnWeaponChanged);
    _isUsingConsumable = false;
}

void PlayerController::PlaceModel() {
    if (Model()) Model()->GetObject().SetPose(GetObject().Position(), GetObject().Rotation());
    // Restarts the speed measurement of SmoothRemoteVisuals. Without it a jump of 30 metres, seen
    // in a frame of 0.02 s, would count as 1500 m/s.
    _prevPositionSmooth = GetObject().Position();
}

void PlayerController::ShowSpawnProtection() {
    if (Model()) Model()->RespawnSafe(true);
    if (const Ref<PlayerArmsModel> arms = _perspectiveControl->PlayerArms()) arms->RespawnSafe(true);
}

// ---- Deploying ----

void PlayerController::AdvanceDeployTimer() {
    if (IsInitialized() || !(IsServer() || isSinglePlayer)) return;
    _initTimer += Step;
    // Can be true only in the step whose addition completes the deployment, because later calls
    // return at the top. ShowDeployed therefore runs once from here.
    if (IsInitialized() && IsLocalPlayerSinglePlayer()) ShowDeployed();
}

void PlayerController::Deploy() {
    SpawnCharacterAndWeapons();
    CallClients<&PlayerController::RpcSpawnCharacterAndWeapons>();
    // Finishes the deployment by filling the timer. It has to follow the spawn, which does nothing
    // for a living player who already counts as initialized.
    _initTimer = _autoInitializeTime;
    if (IsLocalPlayerSinglePlayer()) ShowDeployed();
}

void PlayerController::ShowDeployed() {
    DisableOverviweCamera();
    _perspectiveControl->SwitchToFirstPerson();
    EnteredPlay.Raise();
}

void PlayerController::SendSpawnNow(int loadout) {
    if (IsLocalPlayer())
        NetworkClient::Main().Send(Constants::NetworkMessages::CmdClientSpawnNow, ChangeLoadOutMessage{loadout},
                                   Channel::SecondReliable);
    if (!isSinglePlayer) return;
    SetCharacterAndWeapon(loadout, false);
    // For a dead player RespawnNow just clears the timer; the respawn itself happens when
    // RespawnIfDue next finds it at zero.
    if (_dead)
        RespawnNow();
    else
        Deploy();
}

void PlayerController::SendCharacterAndWeaponToServer(int loadout) {
    if (IsClient())
        NetworkClient::Main().Send(Constants::NetworkMessages::CmdClientChangeLoadOut, ChangeLoadOutMessage{loadout},
                                   Channel::SecondReliable);
    else if (isSinglePlayer)
        SetCharacterAndWeapon(loadout, false);
}

// ---- Dying ----

void PlayerController::Kill() {
    _health->Kill();
}

void PlayerController::KillIfFallen() {
    if (GetObject().Position().y < _killHeight) Kill();
}

// Handles the health's Eliminated event, which StartAsAuthority subscribes to, so this runs on the
// authority while clients learn of the death through RpcDied.
void PlayerController::Eliminated() {
    CallClients<&PlayerController::RpcDied>(_currentServerState.Tick);
    ShowDead();
    // The mode hears of the death as it shows, and may leave it out.
    if (GameModeController::MatchCountsDeathOf(this)) ++_profile->deaths;
    if (_destroyOnKill) {
        MatchManager::Instance()->UnregisterPlayer(this);
        StartRoutine(DelayedDestroy());
    }
    // Set before the bot looks for its shortest wait, so that the loadout it just died with is
    // compared with its new cooldown.
    _loadoutTimers.at(_selectedLoadoutIndex) = RespawnCooldown();
    if (!_isBot) return;

    // Example: a bot dies with loadout 0, and the timers now read 10, 0 and 3. Loadout 1 is the
    // shortest and becomes the selected one, then its wait of 0 is raised to the bot minimum of 4
    // seconds.
    SetCharacterAndWeapon(GetShortestSpawnLoadout(), false);
    float& wait = _loadoutTimers.at(_selectedLoadoutIndex);
    wait = std::max(wait, BotMinRespawnSeconds);
}

// Shared by the authority and by clients, which arrive through RpcDied. The flag must be set
// before UpdateColliders, which reads it.
void PlayerController::ShowDead() {
    _dead = true;
    UpdateColliders();
    if (IsLocalHuman()) HapticPlugin::TriggerFeedback(HapticPlugin::HapticFeedbackKind::Regular);
    OnDied.Raise(this);
}

// Gives the first of equal timers, and -1 when there are none, an index that SetCharacterAndWeapon
// turns down.
int PlayerController::GetShortestSpawnLoadout() const {
    if (_loadoutTimers.empty()) return -1;
    return static_cast<int>(std::ranges::min_element(_loadoutTimers) - _loadoutTimers.begin());
}

// The wait leaves the body in the scene for a while, though the player has already been
// unregistered from the match.
Routine PlayerController::DelayedDestroy() {
    co_await Seconds{DestroyAfterDeathSeconds};
    Destroy(GetObject());
}

void PlayerController::UpdateDeathState() {
    // Finishes what PerformRespawn began: input and pitch from before the respawn are dropped, and
    // in a networked match the simulation is set to the server's state.
    if (_respawning) {
        _currentInput = EmptyInput();
        SetPitch(0);
        if (!isSinglePlayer) ForceState(_currentServerState);
        _respawning = false;
        OnRespawn.Raise();
    } else if (_dead) {
        const Vector3 look = _aimAxis->LocalEulerAngles();
        const Vector2 turn = _currentInput.AimDelta * Step;
        // Euler angles come as 0 to 360, so they are made signed before clamping. A look of 350
        // with a turn of -15 gives 335, read as -25 and held at -20; unconverted it would be
        // clamped to 80.
        const float pitch = Math::Clamp(Utils::Angle360to180(look.x + turn.y), DeadMinPitch, DeadMaxPitch);
        _aimAxis->SetLocalRotation(Quaternion::Euler(pitch, look.y + turn.x, 0));
        // The aim has been used by now, so the input is emptied to keep a dead player from moving
        // or firing. Only the weapon choice is carried over.
        const int weapon = _currentInput.SelectedWeapon;
        _currentInput = EmptyInput();
        _currentInput.SelectedWeapon = weapon;
    }
}

void PlayerController::UpdateColliders() {
    // The two sets exclude each other: hit and movement colliders while alive, the single dead
    // collider afterwards.
    for (const ObjectRef collider : _aliveColliders) collider->SetActive(!_dead);
    _deadCollider->SetEnabled(_dead);
}

// ---- Respawning ----

void PlayerController::CountDownLoadoutTimers() {
    // Every loadout recovers, not just the selected one, and also while the player is alive. A
    // timer can end up to one step below zero, so tests must compare with zero rather than look
    // for equality.
    for (float& timer : _loadoutTimers)
        if (timer > 0) timer -= Step;
}

void PlayerController::RespawnNow() {
    if (HasLoadout(_selectedLoadoutIndex)) _loadoutTimers.at(_selectedLoadoutIndex) = 0;
}

void PlayerController::RespawnIfDue() {
    if (!_dead || _loadoutTimers.at(_selectedLoadoutIndex) > 0) return;
    // Brings the small negative rest of the countdown back to exactly zero.
    RespawnNow();
    _serverStateHistory.Clear();
    ServerRespawn();
}

// The order matters. Character and weapons are spawned while the player still counts as dead, then
// pose, velocity and flags are reset, and only then is the server state captured, so that clients
// are sent the spawn point and not the place of death.
void PlayerController::ServerRespawn() {
    SpawnCharacterAndWeapons();
    ResetConsumablesSpawnAmount();
    const ObjectRef spawnPoint = MatchManager::TakeSpawnPoint(GetTeam());
    GetObject().SetPose(spawnPoint->Position(), spawnPoint->Rotation());
    _velocity = {};
    _knock = false;
    _dead = false;
    _health->Respawn();
    UpdateColliders();
    UpdateServerState(_currentServerState.Tick);
    OnRespawn.Raise();
    _currentInput = EmptyInput();

    // A copy, because PerformRespawn writes to _currentServerState before the values are sent.
    const PlayerState state = _currentServerState;
    if (isSinglePlayer) PerformRespawn(state.Tick, state.Position, state.Rotation.x);
    CallClients<&PlayerController::RpcRespawn>(state.Tick, state.Position, state.Rotation.x, _selectedLoadoutIndex);
    if (IsLocalPlayerSinglePlayer()) EnableMovement(true, true);
    // Starts the protection, during which hits show the metal effect; CountDownSpawnProtection
    // switches back to blood.
    _respawnSafeTimer = _respawnSafeTime;
    SetHitFXMaterial(FXHitMaterial::Metal);
}

void PlayerController::PerformRespawn(int32_t tick, Vector3 position, float angle) {
    // ReadSyncState drops states older than this tick, and a remote copy waits for a newer one
    // before it shows the respawn.
    _lastRespawnTick = tick;
    _dead = false;
    // Only marks the respawn as pending. UpdateDeathState or, for a remote copy, PlaceAtRespawn
    // completes it and clears the flag.
    _respawning = true;
    _knock = false;
    SetBodyPose(position, angle);
    _currentServerState.Position = position;
    // In a state's rotation x is the yaw of the body and y the pitch of the aim, so the player
    // starts looking level.
    _currentServerState.Rotation = {angle, 0};
    _currentServerState.Velocity = {};
    PlaceModel();

    if (IsLocalPlayer()) {
        Analytics::Respawn(MatchManager::Instance()->MatchId(), _selectedLoadoutIndex);
        UpdateColliders();
        // Inputs predicted before the respawn must not be replayed by Reconciliate from the new
        // position.
        _sentInputStates.clear();
    }
    if (!IsLocalHuman()) return;
    ResetConsumablesSpawnAmount();
    EnteredPlay.Raise();
    ConsumablesShown.Raise(OffensiveConsumableItem(), DefensiveConsumableItem());
    if (InputManager::SelectedWeapon() != 0) InputManager::Instance()->SwitchWeapon();
}

void PlayerController::CountDownSpawnProtection() {
    // Protection does not run down before deployment, so waiting in the overview costs none of it.
    // The second test also keeps the material from being set again once the time is over.
    if (!IsInitialized() || _respawnSafeTimer <= 0) return;
    _respawnSafeTimer -= Step;
    if (_respawnSafeTimer <= 0) SetHitFXMaterial(FXHitMaterial::Blood);
}

void PlayerController::SetHitFXMaterial(FXHitMaterial material) {
    _damageable->SetFxHifMaterial(material);
}
