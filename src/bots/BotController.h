#pragma once
#include "bots/Steering.h"
#include "core/utils/Chance.h"
#include "data/BotData.h"
#include "engine/math/AngleLimit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "match/MatchState.h"

class AiWaypoint;
class BotConsumable;
class BotUltimate;
class GameModeController;
class Health;
class PlayerController;
struct UserInput;

/// A bot's brain. At each physics step it makes one input for the player on its object, who does the rest as for a
/// human. It exists only where the match is decided: on the match server, and offline (docs/bots.md).
class BotController final : public Engine::Component {
    ENGINE_COMPONENT(BotController)

public:
    /// Percent, by consumable.
    using Chances = OrderedMap<UniqueId, float>;
    using Waypoints = std::vector<Ref<AiWaypoint>>;

    void Setup(const BotInfo::AiSettings& settings, Chances consumableChances);

    // ---- Switches for the tutorials. They take effect at the next step. ----

    /// It does nothing at all.
    bool Lock() const { return _lock; }
    void SetLock(bool lock) { _lock = lock; }
    /// It stands, but aims and fires. The brain also sets and clears this by itself, every few seconds.
    bool GoIdle() const { return _goIdle; }
    void SetGoIdle(bool idle) { _goIdle = idle; }
    /// Without it, it looks for no target, and keeps the one it has.
    bool EnabledSeekTarget() const { return _enabledSeekTarget; }
    void SetEnabledSeekTarget(bool enabled) { _enabledSeekTarget = enabled; }
    bool CanShoot() const { return _canShoot; }
    void SetCanShoot(bool can) { _canShoot = can; }
    /// Without it, it walks only where `SetDestination` sends it.
    bool CanFollowPoints() const { return _canFollowPoints; }
    void SetCanFollowPoints(bool can) { _canFollowPoints = can; }
    bool UseSkills() const { return _useSkills; }
    void SetUseSkills(bool use) { _useSkills = use; }
    /// Without them, it uses no consumable, or no ultimate, of its own accord.
    bool LockConsumables() const { return _lockConsumables; }
    void SetLockConsumables(bool lock) { _lockConsumables = lock; }
    bool LockUltimate() const { return _lockUltimate; }
    void SetLockUltimate(bool lock) { _lockUltimate = lock; }

    // ---- Fighting (BotControllerCombat.cpp) ----

    /// An enemy's body centre.
    Ref<Engine::SceneObject> CurrentTarget() const { return _currentTarget; }
    void SetCurrentTarget(Ref<Engine::SceneObject> target) { _currentTarget = target; }
    /// When it was last hurt, on the engine's clock.
    float LastHitReceivedTimer() const { return _lastHitReceivedTimer; }
    void ResetFireRate() { _fireShootTimer = _fireWaitTimer = 0; }

    // ---- Walking (BotControllerNavigation.cpp) ----

    /// False when there is no path. With one, it makes no choice of its own until it arrives or ten seconds pass.
    bool SetDestination(std::optional<Vector3> destination);
    void EndPath();
    /// Sends it to an objective, even if its team leads.
    void MoveInImportantPoint();
    /// Sends it off the objectives, and keeps it off until `RestoreImportantPoint`.
    void MoveOutImportantPoint();
    void RestoreImportantPoint() { _canSelectImportantPoint = true; }
    bool CanSelectImportantPoint() const { return !_winning && _canSelectImportantPoint; }
    const Waypoints& ImportantPoints() const { return _importantPoints; }
    /// The ordinary ones.
    const Waypoints& InterestPoints() const { return _interestPoints; }
    /// Seconds for which it has been trying to walk, and failing.
    float StuckTimer() const { return _stuckTimer; }

    void OnCreated() override;
    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    /// An enemy's body centre, and how far the line of sight ran.
    struct Sighting {
        Ref<Engine::SceneObject> target;
        float distance = 0;
    };

    /// Where a bot's lines of sight start in this step, how far they reach and what they meet: its weapon's.
    struct Eye {
        Vector3 point;
        float reach = 0;
        LayerMask layers;
    };

    static constexpr int MaxRepeatPointOfInterest = 3;

    // BotController.cpp
    void Respawned();
    void MatchStateChanged(MatchState state, MatchState previous);
    void CreateConsumables();
    void CreateConsumable(Ref<BotConsumable>& rule, bool offensive);
    void CreateUltimate();
    void UpdateRules();

    // BotControllerCombat.cpp
    void SeekTarget();
    /// `target` is the current target as seen in this step, which need not be looked for again.
    std::optional<Sighting> TestNextEnemy(const std::optional<Sighting>& target);
    /// Read at the step's first line of sight, as a step may need none. Nothing without a weapon in hand.
    const std::optional<Eye>& EyeOfStep();
    /// The distance to the living thing that a shot at the target would hit.
    std::optional<float> CanSee(Vector3 target);
    Ref<Health> HealthOf(Ref<Engine::SceneObject> seen);
    bool AimTarget(UserInput& input);
    bool FireRate();
    void OnDamageTaken(Vector3 direction, float damage, float power, float percent);
    void AimHitReceiveDirection();
    void ApplyAimOscillation();
    void ConvertAimInput(UserInput& input) const;

    // BotControllerNavigation.cpp
    void CacheWaypoints();
    void FindNewPath(bool random);
    bool CalculatePath() { return _path.Calculate(GetObject().Position(), _currentDestination); }
    bool TimeToFindNewPath();
    void ChooseAgainNow();
    void MovePlayerPath(UserInput& input);
    void CheckStuck();
    Ref<AiWaypoint> ClosestWaypoint() const;
    Routine GoIdleIn(float seconds);
    Routine GoFreeIn(float seconds);

    /// Metres by which the aim sways.
    float _aimOscillationAmplitude = 1.5f;
    /// Degrees a second at most.
    float _aimSpeed = 90;
    /// Seconds of a burst, and of the pause after it.
    float _botFireShootTime = 1, _botFireWaitTime = 1;
    /// Degrees from straight ahead within which it notices an enemy.
    float _viewAngle = 60;
    /// Follows `_viewAngle`.
    AngleLimit _viewCone;
    Chances _useConsumableChances;
    float _useUltimateChance = 0;
    Utils::Range RandomTimeInIdle{0, 3}, RandomTimeFree{5, 10}, RandomWaitFirstMove{0, 2};

    Ref<PlayerController> _playerController;
    Ref<Health> _health;
    Ref<GameModeController> _objective;
    Ref<BotConsumable> _offensiveConsumable, _defensiveConsumable;
    Ref<BotUltimate> _botUltimate;
    int tick = 0;
    bool _lock = false, _goIdle = false, _useSkills = false, _lockConsumables = false, _lockUltimate = false;
    bool _canShoot = true, _enabledSeekTarget = true, _canFollowPoints = true, _canSelectImportantPoint = true;

    Ref<Engine::SceneObject> _currentTarget;
    std::optional<Eye> _eye;
    bool _eyeOpen = false;
    /// What a line of sight last met, and its health, if it has one.
    struct Seen {
        Ref<Engine::SceneObject> object;
        Ref<Health> health;
    } _seen;
    std::optional<Vector3> _currentTargetDirection;
    size_t _scanIndex = 0;
    float _fireShootTimer = 0, _fireWaitTimer = 0;
    /// In the bot's own space, so it keeps turning that way until it sees someone.
    std::optional<Vector3> _lastHitDirection;
    float _lookHitReceiveTimer = 0, _lastHitReceivedTimer = 0;
    float _oscillationAng = 0;

    Waypoints _interestPoints, _importantPoints;
    Ref<AiWaypoint> _lastInterest;
    /// Destinations still to pick within `_lastInterest`.
    int _repeatCurrentInterest = 0;
    std::optional<Vector3> _currentDestination;
    PathFollower _path;
    float _nextPathDelayTimer = 0, _stuckTimer = 0;
    Vector3 _lastPosition;
    /// Its team led when it last set off after a rest.
    bool _winning = false;
};
