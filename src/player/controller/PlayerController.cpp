/*
 * Drives one player in each role it can have: the local player of a client, the server's copy, a
 * remote copy, or an offline human or bot. Offline, set-up starts in `OnStarted`; in a network
 * game the server, client and local-player hooks do it. Each physics step then settles the current
 * input and hands over to one step function for the role. Frames collect the raw controls for the
 * next step and smooth what is shown between the poses that the steps recorded.
 */
#include "player/controller/PlayerController.h"

#include "base/Fields.h"
#include "combat/consumables/ConsumableLocalManager.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "core/utils/TeamLayers.h"
#include "data/items/CharacterDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/math/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "match/markers/LevelGlobals.h"
#include "match/network/MultiplayerManager.h"
#include "match/network/NetworkUserProfile.h"
#include "player/health/Damageable.h"
#include "player/health/Health.h"
#include "player/input/HelpersControl.h"
#include "player/input/InputManager.h"
#include "player/view/HeadBobController.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"

using namespace Engine;

DESCRIBE(PlayerController,
         FIELDS(_bodyCenter, _aimAxis, _aimAxisVisual, _shootTestOrigin, _fpsCamera, _localElements, _modelElements,
                _aliveColliders, _hitBoxes, _playerCollider, _deadCollider, _shootMaskTeamA, _shootMaskTeamB,
                _collisionMask, _footMask, _moveSpeed, _acceleration, _friction, _playerGravity, _footHeight,
                _footForce, _footDamp, _limitAimAngle, _verticalAimUpperLimit, _verticalAimLowerLimit, _positionInterp,
                _velocityInterp, _aimInterp, _visualLerp, _remoteDelay, _respawnSafeTime, _autoInitializeTime,
                _knockMinDistance, _knockInterval, _enableGhost),
         OPTIONAL(_debugGhost),
         PROPERTIES(IsLocalHuman, IsLocalPlayer, IsBot, GetTeam, IsAlive, IsInitialized, IsSafeRespawn, IsScoped,
                    IsUsingUltimate, IsUsingConsumable, IsMovingEnable, Grounded, Velocity, Latency, Corrections,
                    SendPackagesCount, SelectedLoadoutIndexIndex, DamageMultiplier, MoveSpeedMultiplier,
                    NetworkObjectId, UserProfile),
         METHODS(Kill, Deploy, FinishSafeSpawn, SendSpawnNow))

namespace {

/// How far into its deploy wait a bot starts, in seconds.
constexpr float BotHeadStart = 10;
constexpr int DebugGhostCount = 2;

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject> object : objects) object->SetActive(active);
}

} // namespace

// ---- Set-up ----

void PlayerController::OnCreated() {
    _respawnSafeTimer = _respawnSafeTime;
    // The mode is read once, before the start hooks run, and they and the step code branch on this
    // copy.
    isSinglePlayer = MatchManager::IsSinglePlayer();
    ResolveCompanions();
}

// Has to run before the profile is set or the local player is set up, since both use these
// components without checking for them.
void PlayerController::ResolveCompanions() {
    _health = GetComponent<Health>();
    _damageable = GetComponent<Damageable>();
    _weaponManager = GetComponent<WeaponManager>();
    _ultimateManager = GetComponent<UltimateManager>();
    _perspectiveControl = GetComponent<PerspectiveControl>();
    _consumableLocalManager = GetComponent<ConsumableLocalManager>();
}

void PlayerController::OnStarted() {
    _killHeight = LevelGlobals::KillHeight();
    // In a network game the other start hooks do the rest. Offline, a bot gets the authority's
    // set-up but no camera or controls.
    if (!isSinglePlayer) return;
    StartAsAuthority();
    if (!_isBot) SetUpLocalPlayer();
}

void PlayerController::OnServerStarted() {
    StartAsAuthority();
    _fpsCamera->GetObject().SetActive(false);
}

// A client first treats each player as somebody else's, with the camera and local elements off and
// a respawn pending. `OnLocalPlayerStarted` reverses this for its own player, so it has to run
// afterwards.
void PlayerController::OnClientStarted() {
    ChooseLoadout();
    _fpsCamera->GetObject().SetActive(false);
    SetAllActive(_localElements, false);
    _lastRespawnTick = -1;
    _respawning = true;
    if (!_enableGhost) return;
    for (int ghost = 0; ghost < DebugGhostCount; ++ghost)
        _debugGhosts.push_back(Instantiate(_debugGhost, GetObject().Position(), GetObject().Rotation()));
}

void PlayerController::OnLocalPlayerStarted() {
    SetAllActive(_localElements, true);
    _respawning = false;
    ChooseLoadout();
    SetUpLocalPlayer();
    TakenOver.Raise();
}

void PlayerController::SetUpLocalPlayer() {
    _overviewCamera = Scenes::FindWithTag("OverviewCamera");
    // Without a parent the visual axis no longer moves with the body. It does not go away with the
    // player either, so `OnDestroyed` destroys it separately.
    _aimAxisVisual->SetParent(nullptr);
    // Both ends of the blend start at the present pose, so that a frame before the first step has
    // a valid pose to show.
    _currentStateInterpAim = {_aimAxis->Rotation(), _aimAxis->Rotation(), _aimAxis->Position(), _aimAxis->Position()};
    _fpsCamera->GetObject().SetActive(true);
    _consumableLocalManager->CreateConsumables({OffensiveConsumableItem(), DefensiveConsumableItem()});
    LocalPlayerSetUp.Raise(this);
    SetAllActive(_modelElements, false);
    InputManager::SetPlayer(this);
    MatchManager::Instance()->SetPlayer(this);
    _perspectiveControl->DisableCameras();
    _perspectiveControl->SwitchToThirdPersonInstant();
    DisableOverviweCamera();
}

void PlayerController::DisableOverviweCamera() {
    if (_overviewCamera) _overviewCamera->SetActive(false);
}

// `TakenOver` is raised only if the change alters whether a local human is in control, so setting
// the same value twice raises nothing the second time.
void PlayerController::SetIsBot(bool isBot) {
    const bool wasHuman = IsLocalHuman();
    _isBot = isBot;
    if (isBot && !IsServer()) _playerCollider->GetObject().SetTag("Bot");
    _fpsCamera->GetObject().SetActive(!isBot);
    if (wasHuman != IsLocalHuman()) TakenOver.Raise();
}

// A null profile only clears the old one, after which `GetTeam` gives `None`. The new profile is
// stored first because the team, and with it the layers, is read from it.
void PlayerController::SetUserProfile(std::shared_ptr<NetworkUserProfile> profile) {
    _profile = std::move(profile);
    if (!_profile) return;
    const Team team = GetTeam();
    PlayerTeamUpdated.Raise(team);

    for (const ObjectRef hitBox : _hitBoxes) hitBox->SetLayer(Utils::GetTeamHitLayer(team));
    GetObject().SetLayer(Utils::GetTeamLayer(team));
    _playerCollider->GetObject().SetLayer(Utils::GetTeamLayer(team));
    GetObject().SetName("Player (" + _profile->UserNick() + ")");

    // One timer for each loadout. Setting a profile again also clears the waits that were running.
    _loadoutTimers.assign(LoadoutCount(), 0);
    _selectedLoadoutIndex = Random::Range(0, LoadoutCount());
    // Without a character item the maximum health stays as it was.
    if (const auto character = CharacterItem()) _health->SetMaxHealth(character->CurrentAttributes().hp);
    _health->SetNick(_profile->UserNick());
    _health->SetRank(_profile->publicProfile->rank);

    // On a running server the first test already fails, so no local team is asked for and nobody
    // is marked as an enemy.
    const bool isEnemy = !NetworkServer::Main().IsRunning() && MatchManager::Instance()->LocalPlayerTeam() != team;
    _health->SetIsEnemy(isEnemy);
    GetComponent<HelpersControl>()->SetIsEnemy(isEnemy);

    // This takes effect only if `SetIsBot(true)` was called before the profile was set.
    if (_isBot) _initTimer += BotHeadStart;
}

Team PlayerController::GetTeam() const {
    return _profile ? _profile->UserTeam() : Team::None;
}

Ref<PlayerModel> PlayerController::Model() const {
    return _perspectiveControl->GetPlayerModel();
}

void PlayerController::OnDestroyed() {
    for (const ObjectRef ghost : _debugGhosts) Destroy(ghost);
    if (IsLocalHuman()) Destroy(_aimAxisVisual);
    // The match manager may be gone before the player, for instance when both are being torn down,
    // and there is then nothing to unregister from.
    if (!MatchManager::IsValid()) return;

    const Ref<MatchManager> match = MatchManager::Instance();
    // After a reconnection its successor may be in place already.
    if (match->LocalPlayer() == this) {
        InputManager::SetPlayer(nullptr);
        match->SetPlayer(nullptr);
    }
    // Every copy on a client is taken out of the multiplayer manager here, but on the server only
    // bots are. An offline player was registered with the match itself.
    if (IsClient() || (IsServer() && _isBot)) {
        if (const auto multiplayer = MultiplayerManager::Instance()) multiplayer->UnregisterPlayer(this);
    } else if (isSinglePlayer) {
        match->UnregisterPlayer(this);
    }
}

// ---- Input ----

UserInput PlayerController::SampleInput() {
    const Ref<InputManager> controls = InputManager::Instance();
    // Taking the aim also empties it, so each movement counts once: three frames that add 2 each
    // give one step 6, and another step before the next frame gets 0. The move direction is a held
    // state and is not cleared.
    return {.InputDirection = _moveInput,
            .Fire = InputManager::GetIsShooting(),
            .Knock = InputManager::GetKnocking(),
            .AimDelta = std::exchange(_aimInput, {}),
            .SelectedWeapon = InputManager::SelectedWeapon(),
            .UpdateDelayTimer = controls && controls->UpdateShootDelay(),
            .Scope = InputManager::GetIsScoped()};
}

/// It keeps the tick, or the server would drop it as old. An override stops moving and turning too.
UserInput PlayerController::EmptyInput() {
    if (_overrideInput) _overrideInput->InputDirection = _overrideInput->AimDelta = {};
    return {.Tick = _currentInput.Tick};
}

void PlayerController::InjectInput(const std::optional<UserInput>& input) {
    // An infinite or NaN value would spread from the input into the position and the aim, so the
    // whole input is dropped.
    if (input && !input->IsFinite()) return;
    if (!isSinglePlayer) {
        // In a network game the input is processed at once and no override is kept, so an empty
        // one does nothing here.
        if (input) ProcessInput(*input);
        return;
    }
    if (input) _currentInput = *input;
    // A human's override replaces the sampled controls at each step until an empty input is
    // injected. A bot needs none, as its controls are not sampled and `_currentInput` stays in
    // force.
    if (!_isBot) _overrideInput = input;
}

// ---- Each step and frame ----

void PlayerController::OnPhysicsStep() {
    AdvanceDeployTimer();
    if (IsLocalHuman()) {
        // The controls are sampled even under an override. Otherwise the aim collected meanwhile
        // would pile up and turn the view abruptly when the override ends.
        const UserInput sampled = SampleInput();
        ++_inputTicks;
        // The tick advances on every step of a local human, and the override gets the same number,
        // so a change between sampled and injected input leaves no gap or repeat.
        if (_overrideInput) _overrideInput->Tick = _inputTicks;
        _currentInput = _overrideInput.value_or(sampled);
        _currentInput.Tick = _inputTicks;
    }
    if (_isBot && IsAlive()) UpdateKnocking(_currentInput);

    // The first role that fits wins, so the local player is never stepped as a server or remote
    // copy, even where those tests hold too.
    if (IsLocalPlayer())
        StepLocalPlayer();
    else if (IsServer())
        StepServerCopy();
    else if (IsClient())
        StepRemoteCopy();
    else if (isSinglePlayer)
        StepOffline();
}

void PlayerController::StepLocalPlayer() {
    // The time adds up with each step, and the client leaves the match once it passes the timeout,
    // so it must be reset elsewhere while the connection is alive.
    _lastDeserializeInterval += Time::PhysicsStepLength;
    if (_lastDeserializeInterval > connectionTimeout) MultiplayerManager::Instance()->DisconnectClient();

    // Corrections come before this step's input, so that the new movement starts from the
    // corrected state.
    Reconciliate();
    UpdateDeathState();
    // A dead player's weapons and ultimate rest, but the steps below still run, so its numbered
    // inputs go on being sent.
    if (IsAlive()) {
        UpdateWeapons(_currentInput);
        _ultimateManager->UpdateUltimate();
    }
    MoveAndTrackView();
    // The state is captured after the move, so the input is sent together with the result it had
    // here, under the same tick.
    SendInput({_currentInput, CaptureState(_currentInput.Tick)});
}

/// The server moves a player only when its inputs arrive.
void PlayerController::StepServerCopy() {
    CountDownLoadoutTimers();
    RespawnIfDue();
    CountDownSpawnProtection();
    _ultimateManager->UpdateUltimate();
    // Done at every step, whether or not anything has changed.
    MarkDirty();
}

// Does the work of both sides in one step: the timers and respawns of the server, and the movement
// and weapons of the local player. There is nothing to reconcile or send. Unlike in
// `StepLocalPlayer`, weapons are updated after the move and so use the new pose.
void PlayerController::StepOffline() {
    CountDownLoadoutTimers();
    UpdateDeathState();
    RespawnIfDue();
    CountDownSpawnProtection();
    MoveAndTrackView();
    UpdateWeapons(_currentInput);
    _ultimateManager->UpdateUltimate();
    UpdateKnocking(_currentInput);
    KillIfFallen();
    _isScoped = _currentInput.Scope;
}

// Records the aim axis before and after the move, so that frames between two steps can show a pose
// part of the way. If a step takes it from 1.0 to 1.2, those are the origin and the destination.
void PlayerController::MoveAndTrackView() {
    _currentStateInterpAim.originPos = _aimAxis->Position();
    _currentStateInterpAim.originRot = _aimAxis->Rotation();
    PerformMovement(_currentInput);
    _currentStateInterpAim.destPos = _aimAxis->Position();
    _currentStateInterpAim.destRot = _aimAxis->Rotation();
}

void PlayerController::OnFrame() {
    // A server shows nothing. Until the model is ready no controls are collected either, so input
    // made before then is not saved up.
    if (IsServer() || !Model() || !Model()->Initialized()) return;
    LerpBodyVisual();
    // Bots and other people's players end here, with smoothing alone; what follows reads this
    // machine's controls and moves its view.
    if (!IsLocalHuman()) return SmoothRemoteVisuals();

    if (const Ref<InputManager> controls = InputManager::Instance()) {
        _moveInput = controls->MoveInput();
        // Several frames may pass before a step, so the aim is added up, while the move direction
        // above is simply replaced by the latest.
        _aimInput += controls->AimInput();
    }
    InterpolateView();
    ShowConsumableTimers();
}
