#pragma once
#include "core/CircularList.h"
#include "core/Team.h"
#include "core/UniqueId.h"
#include "data/items/ItemKinds.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/Layers.h"
#include "player/controller/InputPace.h"
#include "player/controller/UserInput.h"
#include "presentation/effects/FXHitMaterial.h"

#include <array>

class CharacterDataItem;
class ConsumableControllerBase;
class ConsumableDataItem;
class ConsumableLocalManager;
class Damageable;
class HeadBobController;
class Health;
class PerspectiveControl;
class PlayerModel;
class UltimateManager;
class WeaponDataItem;
class WeaponManager;
struct NetworkUserProfile;
namespace Engine {
class CapsuleCollider;
class Collider;
class SphereCollider;
} // namespace Engine
namespace User {
struct Loadout;
}

/// One player of a match, human or bot, in any of its roles: the client's own player, which predicts; the server's
/// copy, which decides; a remote copy, which follows; or an offline player, which does it all (docs/player.md).
/// Each heading below names the file that holds its code.
class PlayerController final : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(PlayerController)

public:
    /// Its frame smooths what is seen of a body and reads the controls of the player at this machine; the movement
    /// itself goes in physics steps.
    static constexpr bool ForDrawing = true;
    using UserInput = ::UserInput;
    using PlayerState = ::PlayerState;
    using ObjectRef = Ref<Engine::SceneObject>;
    using ConsumableItem = std::shared_ptr<ConsumableDataItem>;

    /// The most inputs that the server takes from one message.
    static constexpr size_t MaxInputs = 60;
    /// Seconds without a state after which the local player gives the server up.
    static constexpr float connectionTimeout = 10;

    Event<std::shared_ptr<User::Loadout>> EventLoadoutChanged;
    Event<Ref<PlayerController>> OnDied;
    Event<> OnRespawn;
    Event<Team> PlayerTeamUpdated;
    /// With the player who was killed.
    Event<Ref<PlayerController>> OnRevenge;
    Event<> Fired;
    /// When the person at this screen takes this player over, or hands it to a bot.
    Event<> TakenOver;
    /// This player has become the one played at this screen; what shows that player binds to it now.
    static inline Event<Ref<PlayerController>> LocalPlayerSetUp;

    // What the local human is shown of this player, for the HUD bound to it.
    /// A hit on an enemy: its damage, the ramp that styles its number, and where.
    Event<float, float, Vector3> EnemyHit;
    /// The loadout's offensive and defensive consumables, as the player (re)enters play with them.
    Event<ConsumableItem, ConsumableItem> ConsumablesShown;
    /// One use of a consumable: its id, and the uses left.
    Event<UniqueId, int> ConsumableUsed;
    /// A tracked consumable begins and ends.
    Event<UniqueId> ConsumableTrackStarted, ConsumableTrackStopped;
    /// A tracked consumable's id and its `Timer`, each frame while it lasts.
    Event<UniqueId, float> ConsumableTimerChanged;
    /// The player is deployed or back from a respawn: the spawn screen gives way to the match.
    Event<> EnteredPlay;

    // ---- Roles and parts (PlayerController.cpp) ----

    bool IsSinglePlayer() const { return isSinglePlayer; }
    /// Clients never learn it: their copies of bots are plain remote copies.
    bool IsBot() const { return _isBot; }
    /// Set it before the profile.
    void SetIsBot(bool isBot);
    /// The human of an offline match.
    bool IsLocalPlayerSinglePlayer() const { return isSinglePlayer && !_isBot; }
    /// The person at this screen, online or offline.
    bool IsLocalHuman() const { return IsLocalPlayer() || IsLocalPlayerSinglePlayer(); }

    const std::shared_ptr<NetworkUserProfile>& UserProfile() const { return _profile; }
    void SetUserProfile(std::shared_ptr<NetworkUserProfile> profile);
    /// `None` before there is a profile.
    Team GetTeam() const;
    /// What its shots hit: the enemy's hit boxes and the level.
    LayerMask ShootMask() const { return GetTeam() == Team::B ? _shootMaskTeamB : _shootMaskTeamA; }

    Ref<Health> GetHealth() const { return _health; }
    Ref<WeaponManager> GetWeaponManager() const { return _weaponManager; }
    Ref<UltimateManager> GetUltimateManager() const { return _ultimateManager; }
    Ref<PerspectiveControl> GetPerspectiveControl() const { return _perspectiveControl; }
    Ref<HeadBobController> FpsCamera() const { return _fpsCamera; }
    ObjectRef BodyCenter() const { return _bodyCenter; }
    ObjectRef AimAxis() const { return _aimAxis; }
    /// The eye: shots leave along its forward axis.
    ObjectRef ShootPoint() const { return _shootTestOrigin; }
    /// Body, then head.
    const std::vector<ObjectRef>& HitBoxes() const { return _hitBoxes; }

    bool IsAlive() const { return !_dead; }
    bool CanScorePoints() const { return _canScorePoints; }
    /// On the damage that it deals.
    float DamageMultiplier() const { return _damageMultiplier; }
    void SetDamageMultiplier(float multiplier) { _damageMultiplier = multiplier; }
    /// A user id; empty once avenged.
    const std::string& LastKilledBy() const { return _lastKilledBy; }
    void SetLastKilledBy(std::string userId) { _lastKilledBy = std::move(userId); }
    void Revenge(Ref<PlayerController> killed) { OnRevenge.Raise(killed); }

    /// An input from a bot or a driver. The server simulates it at once; offline it serves the next step, and for the
    /// human it also becomes the override.
    void InjectInput(const std::optional<UserInput>& input);
    /// While set, it replaces what the human at this screen does.
    const std::optional<UserInput>& OverrideInput() const { return _overrideInput; }
    void SetOverrideInput(const std::optional<UserInput>& input) { _overrideInput = input; }

    // ---- Movement (PlayerControllerMovement.cpp) ----

    /// One step. The same state and input give the same result on every peer.
    void PerformMovement(const UserInput& input);
    bool IsMovingEnable() const;
    void EnableMovement(bool enable, bool setAim);
    void ApplyExternalForce(Vector3 push) { _velocity += push; }
    float MoveSpeedMultiplier() const { return _moveSpeedMultiplier; }
    void SetMoveSpeedMultiplier(float multiplier) { _moveSpeedMultiplier = multiplier; }
    Vector3 Velocity() const { return _velocity; }
    /// Of the body that is shown; zero for the local human.
    Vector3 VelocitySmooth() const { return _velocitySmooth; }
    bool Grounded() const { return _grounded; }
    bool IsJumping() const { return _isJumping; }
    /// The tag of the ground.
    const std::string& CurrentGroundedMaterial() const { return _currentGroundedMaterial; }
    void SetCurrentGroundedMaterial(std::string tag) { _currentGroundedMaterial = std::move(tag); }
    LayerMask FootMask() const { return _footMask; }

    // ---- The server's authority (PlayerControllerAuthority.cpp) ----

    /// Simulates, at once, those that are finite, newer than the last one simulated and within the server's pace.
    void OnReceiveInputs(std::span<const UserInput> inputs);
    /// The inputs that came faster than the server's clock, or numbered ahead of it, and were dropped.
    int RefusedInputs() const { return _inputPace.Refused(); }
    void ProcessInput(const UserInput& input);
    /// Puts the player where it was `seconds` ago, until `RestoreState`.
    void RewindState(float seconds);
    void RestoreState() { ForceState(_currentServerState); }
    void ForceState(const PlayerState& state);
    /// The mean of the last three round trips, in milliseconds.
    int Latency() const { return _currentLatencyMean; }
    void SetLatency(int roundTrip);

    // ---- Prediction (PlayerControllerPrediction.cpp) ----

    /// Inputs that the server has not acknowledged.
    int SendPackagesCount() const { return static_cast<int>(_sentInputStates.size()); }
    /// How often the server's state has overruled the prediction.
    int Corrections() const { return _corrections; }

    // ---- Loadouts, death and respawn (PlayerControllerLife.cpp) ----

    /// Null, with an error logged, while no loadout is selected. Good while the profile holds it: copy it to keep it.
    const std::shared_ptr<User::Loadout>& GetLoadout() const;
    int SelectedLoadoutIndexIndex() const { return _selectedLoadoutIndex; }
    bool HasLoadout(int index) const;
    /// Each may be null.
    const std::shared_ptr<CharacterDataItem>& CharacterItem() const;
    std::shared_ptr<WeaponDataItem> PrimaryWeapon() const;
    ConsumableItem OffensiveConsumableItem() const { return ConsumableIn(0); }
    ConsumableItem DefensiveConsumableItem() const { return ConsumableIn(1); }
    /// The seconds until each loadout can respawn; 0 or less when it is free.
    const std::vector<float>& LoadoutTimers() const { return _loadoutTimers; }
    float RespawnCooldown() const;
    int RespawnCost() const;

    /// A player that joins deploys when its timer reaches `InitTime`, or on request.
    float InitTime() const { return _autoInitializeTime; }
    float InitTimer() const { return _initTimer; }
    void SetInitTimer(float seconds) { _initTimer = seconds; }
    bool IsInitialized() const { return _initTimer >= _autoInitializeTime; }
    bool IsSafeRespawn() const { return !IsInitialized() || _respawnSafeTimer > 0; }
    void FinishSafeSpawn() { _respawnSafeTimer = 0; }
    bool DestroyOnKill() const { return _destroyOnKill; }
    void SetDestroyOnKill(bool destroy) { _destroyOnKill = destroy; }

    /// Ignored for an index that is no loadout, and for a player who is alive and deployed unless `firstSpawn`.
    void SetCharacterAndWeapon(int loadout, bool firstSpawn);
    void SpawnCharacterAndWeapons();
    void Deploy();
    void RespawnNow();
    /// The local human asks to deploy or respawn with a loadout.
    void SendSpawnNow(int loadout);
    void SendCharacterAndWeaponToServer(int loadout);
    void ResetConsumablesSpawnAmount();
    void Kill();
    void SetHitFXMaterial(FXHitMaterial material);

    // ---- Weapons, melee and ultimates (PlayerControllerCombat.cpp) ----

    bool Knock() const { return _knock; }
    void SetKnock(bool knock) { _knock = knock; }
    float KnockDistance() const { return _knockMinDistance; }
    /// Something of this player's hurt an enemy: its owner is shown so.
    void ServerHitEnemy(float damage, float damageRamp, Vector3 hitPos);
    void OffsetUltimate(WeaponCategory category, float multiplier);
    void OnFired() { Fired.Raise(); }
    void ReloadWeapon();
    void ToggleScope();
    bool IsScoped() const;

    bool CanUseUltimate() const;
    bool IsUsingUltimate() const;
    void UseUltimate();
    void ActivateUltimate();
    void UltimateFinished();

    // ---- Consumables (PlayerControllerConsumables.cpp). Slot 0 is the offensive one, 1 the defensive. ----

    bool IsUsingConsumable() const { return _isUsingConsumable; }
    void SetIsUsingConsumable(bool isUsing) { _isUsingConsumable = isUsing; }
    bool CanUseConsumable(int slot) const;
    bool CanUseSpawnConsumable(bool offensive) const { return CanUseConsumable(offensive ? 0 : 1); }
    void UseConsumable(int slot);
    void UseSpawnConsumable(bool offensive) { UseConsumable(offensive ? 0 : 1); }
    void PreparePowerUp(int slot);
    void PreparePowerUpReceived(UniqueId consumableId);
    void ActivateConsumable(int slot);
    void ConsumableUseConfirmation(UniqueId consumableId);
    void StartTrackConsumable(Ref<ConsumableControllerBase> consumable);
    void StopTrackConsumable(Ref<ConsumableControllerBase> consumable);

    // ---- Replication (PlayerControllerReplication.cpp) ----

    // What weapons and ultimates send: `player->CallClients<&PlayerController::RpcWeaponReloaded>()`.
    /// `id` is the network id of the player who was hit, or -1.
    void RpcFiredWeapon(Vector3 hitPoint, Vector3 hitNormal, bool reload, bool hitSomething, int id,
                        FXHitMaterial fxMaterial);
    void RpcFiredUltimate();
    void RpcManualReload();
    void RpcCancelReload();
    void RpcWeaponReloaded();
    void RpcProjectileFired(Vector3 origin, Vector3 direction, int id);
    void RpcWeaponHit(int id, Vector3 position, Vector3 hitNormal, bool hitEnemy);
    void RpcWeaponChanged(int weapon);
    void RpcEnableMovement(bool enable, bool setAim) { EnableMovement(enable, setAim); }
    void CmdUseConsumable(int slotIndex) { ActivateConsumable(slotIndex); }

    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    Engine::Channel SyncChannel() const override { return Engine::Channel::Unreliable; }

    void OnCreated() override;
    void OnStarted() override;
    void OnServerStarted() override;
    void OnClientStarted() override;
    void OnLocalPlayerStarted() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    /// An input as it was sent, and where the prediction put the player after it.
    struct UserInputState {
        UserInput Input;
        PlayerState State;
    };
    /// The aim pivot's pose before and after the last step; the view moves between the two.
    struct VisualStateInterp {
        Quaternion originRot, destRot;
        Vector3 originPos, destPos;
    };

    struct ReceivedState {
        float time = 0;
        PlayerState state;
    };

    /// An angle read back from a rotation, kept while the rotation stays the same to the bit: a step reads the body's
    /// yaw and the aim's pitch before it turns them, and again for its state after.
    struct ReadAngle {
        std::array<uint32_t, 4> rotation{};
        float degrees = 0;
        bool known = false;

        float Of(Quaternion turn, float (Quaternion::*angle)() const);
    };

    static constexpr int StateHistoryLength = 60;
    static constexpr int LatencySamples = 3;
    static constexpr size_t MaxOverlaps = 32;

    // PlayerController.cpp
    void ResolveCompanions();
    void SetUpLocalPlayer();
    void DisableOverviweCamera();
    Ref<PlayerModel> Model() const;
    UserInput SampleInput();
    UserInput EmptyInput();
    void StepLocalPlayer();
    void StepServerCopy();
    void StepOffline();
    void MoveAndTrackView();

    // PlayerControllerMovement.cpp
    void Aim(Vector2 aimDelta);
    void Drive(Vector2 direction);
    void StandOnGround();
    void Depenetrate();
    float GetExternalSpeedMultipliers() const;
    void SetBodyPose(Vector3 position, float yaw);
    void SetPitch(float pitch);
    /// The body's and the aim pivot's Euler angles, as each rotation reads back.
    float BodyYaw() const;
    float AimPitch() const;

    // PlayerControllerAuthority.cpp
    PlayerState CaptureState(int32_t tick) const;
    void UpdateServerState(int32_t tick) { _currentServerState = CaptureState(tick); }

    // PlayerControllerPrediction.cpp
    void SendInput(const UserInputState& inputState);
    void Reconciliate();
    int FindInputIndex(int32_t tick) const;
    void StepRemoteCopy();
    PlayerState DelayedServerState();
    void FollowServerState(const PlayerState& state);
    void PlaceAtRespawn();
    void LerpBodyVisual();
    void InterpolateView();
    void SmoothRemoteVisuals();

    // PlayerControllerLife.cpp
    int LoadoutCount() const;
    void ChooseLoadout();
    void StartAsAuthority();
    void SpawnCharacter();
    void SpawnWeapons();
    void PlaceModel();
    void ShowSpawnProtection();
    void AdvanceDeployTimer();
    void ShowDeployed();
    void CountDownLoadoutTimers();
    void CountDownSpawnProtection();
    void KillIfFallen();
    void Eliminated();
    void ShowDead();
    int GetShortestSpawnLoadout() const;
    Routine DelayedDestroy();
    void UpdateDeathState();
    void RespawnIfDue();
    void ServerRespawn();
    void PerformRespawn(int32_t tick, Vector3 position, float angle);
    void UpdateColliders();

    // PlayerControllerCombat.cpp
    void UpdateWeapons(const UserInput& input);
    void UpdateKnocking(const UserInput& input);
    void HitEnemy(float damage, float damageRamp, Vector3 hitPos);
    void OnWeaponChanged(int slot);
    void ActivateUltimateClient();

    // PlayerControllerConsumables.cpp
    ConsumableItem ConsumableIn(int slot) const;
    ConsumableItem FindConsumable(UniqueId id) const;
    void SetLocalConsumable(int slot);
    Routine ReequipWeaponAfter(float seconds);
    void ShowConsumables();
    void ShowConsumableTimers();

    // PlayerControllerReplication.cpp
    bool HasWeapons() const;
    void ReadInitialState(Engine::NetworkReader& reader);
    void ApplyTimers(float respawnSafeTimer, float initTimer);
    void RpcSetCharacterAndWeapons(int loadout);
    void RpcSpawnCharacterAndWeapons() { SpawnCharacterAndWeapons(); }
    void RpcDied(int tick);
    void RpcRespawn(int tick, Vector3 position, float angle, int loadout);
    void RpcActivateUltimate() { ActivateUltimateClient(); }
    void RpcUltimateFinished();
    void RpcHitEnemy(float damage, float damageRamp, Vector3 hitPos) { HitEnemy(damage, damageRamp, hitPos); }
    void RpcKnock();
    void CmdReloadWeapon();
    void CmdActivate() { ActivateUltimate(); }
    void CmdPreparePowerUp(int slotIndex) { PreparePowerUp(slotIndex); }

    // ---- Set by the template ----

    ObjectRef _bodyCenter;
    /// Its local rotation is the pitch.
    ObjectRef _aimAxis;
    /// Carries the view, and follows the aim pivot smoothly.
    ObjectRef _aimAxisVisual;
    ObjectRef _shootTestOrigin;
    Ref<HeadBobController> _fpsCamera;
    /// Shown only for the local player, and hidden only for it.
    std::vector<ObjectRef> _localElements, _modelElements;
    std::vector<ObjectRef> _aliveColliders;
    std::vector<ObjectRef> _hitBoxes;
    Ref<Engine::CapsuleCollider> _playerCollider;
    Ref<Engine::SphereCollider> _deadCollider;
    LayerMask _shootMaskTeamA, _shootMaskTeamB, _collisionMask, _footMask;

    /// Factors on the hero's own.
    float _moveSpeed = 1, _acceleration = 1;
    /// Slows a dead body.
    float _friction = 0;
    Vector3 _playerGravity;
    /// The spring on which the capsule floats: its rest length, stiffness and damping.
    float _footHeight = 0, _footForce = 0, _footDamp = 0;
    bool _limitAimAngle = true;
    float _verticalAimUpperLimit = 75, _verticalAimLowerLimit = -90;

    /// How hard, for each second, a remote copy is pulled to the server's state and the visuals to the simulation.
    float _positionInterp = 0, _velocityInterp = 10, _aimInterp = 0, _visualLerp = 10;
    /// Seconds by which a remote copy trails the states that arrive, so that it is seen where the server rewinds it to.
    float _remoteDelay = 0;
    float _respawnSafeTime = 3;
    float _autoInitializeTime = 10;
    float _knockMinDistance = 1, _knockInterval = 1;
    /// Marks the states that a client receives.
    bool _enableGhost = false;
    ObjectRef _debugGhost;

    // ---- State ----

    Ref<Health> _health;
    Ref<Damageable> _damageable;
    Ref<WeaponManager> _weaponManager;
    Ref<UltimateManager> _ultimateManager;
    Ref<PerspectiveControl> _perspectiveControl;
    Ref<ConsumableLocalManager> _consumableLocalManager;
    ObjectRef _overviewCamera;
    std::vector<ObjectRef> _debugGhosts;

    std::shared_ptr<NetworkUserProfile> _profile;
    bool isSinglePlayer = false;
    bool _isBot = false;

    Vector2 _moveInput;
    /// Summed over the frames since the last step.
    Vector2 _aimInput;
    int32_t _inputTicks = 0;
    UserInput _currentInput;
    std::optional<UserInput> _overrideInput;

    Vector3 _velocity;
    mutable ReadAngle _bodyYaw, _aimPitch;
    float _moveSpeedMultiplier = 1;
    float _prevCompress = 0;
    bool _moveEnabled = true;
    bool _grounded = false;
    bool _isJumping = false;
    std::string _currentGroundedMaterial = "Untagged";
    std::array<Ref<Engine::Collider>, MaxOverlaps> _collidersBuffer;

    /// On the server the state after the last input; on a client the last one received.
    PlayerState _currentServerState;
    CircularList<PlayerState> _serverStateHistory{StateHistoryLength};
    CircularList<int> _latencyHistory{LatencySamples};
    int _currentLatencyMean = 0;
    InputPace _inputPace;

    std::vector<UserInputState> _sentInputStates;
    std::vector<UserInput> _accumulatedInputs;
    float _sendElapsedTime = 0;
    float _lastDeserializeInterval = 0;
    int _corrections = 0;
    /// A remote copy's, oldest first.
    std::vector<ReceivedState> _receivedStates;
    VisualStateInterp _currentStateInterpAim;
    Vector3 _velocitySmooth, _prevPositionSmooth;

    int _selectedLoadoutIndex = -1;
    std::vector<float> _loadoutTimers;
    float _initTimer = 0;
    float _respawnSafeTimer = 0;
    float _killHeight = -Math::MaxFloat;
    bool _dead = false;
    /// Between a respawn and the first state after it.
    bool _respawning = false;
    int32_t _lastRespawnTick = -1;
    bool _destroyOnKill = false;
    bool _canScorePoints = true;
    std::string _lastKilledBy;

    float _damageMultiplier = 1;
    float _knockRateTimer = 0;
    bool _knock = false;
    bool _isScoped = false;
    bool _isUsingConsumable = false;
    std::vector<Ref<ConsumableControllerBase>> _activeConsumables;
};
