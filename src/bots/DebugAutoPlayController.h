#pragma once
#include "bots/Steering.h"
#include "engine/scene/Component.h"
#include "match/MatchState.h"

class AiWaypoint;
class BotDifficultyData;
class GameModeController;
class PlayerController;
struct UserInput;

/// Plays in place of the local human, for development runs. Unlike a bot's brain it goes the way a human does: through
/// the player's override input and the HUD's buttons. Put it on the player's object, with `bots/auto-play`.
class DebugAutoPlayController final : public Engine::Component {
    ENGINE_COMPONENT(DebugAutoPlayController)

public:
    void SetDifficulty(Ref<BotDifficultyData> difficulty) { _botDifficultyData = difficulty; }

    /// Seconds to stand before each further destination within one waypoint.
    float NextPathDelay() const { return _nextPathDelay; }
    bool CanShoot() const { return _canShoot; }
    void SetCanShoot(bool can) { _canShoot = can; }
    bool CanLook() const { return _canLook; }
    void SetCanLook(bool can) { _canLook = can; }
    bool UseSkills() const { return _useSkills; }
    void SetUseSkills(bool use) { _useSkills = use; }
    Ref<Engine::SceneObject> CurrentTarget() const { return _currentTarget; }
    void SetCurrentTarget(Ref<Engine::SceneObject> target) { _currentTarget = target; }
    bool GoIdle() const { return _goIdle; }
    void SetGoIdle(bool idle) { _goIdle = idle; }
    bool EnabledSeekTarget() const { return _enabledSeekTarget; }
    void SetEnabledSeekTarget(bool enabled) { _enabledSeekTarget = enabled; }
    float AimSpeedMultiplier() const { return _aimSpeedMultiplier; }
    void SetAimSpeedMultiplier(float multiplier) { _aimSpeedMultiplier = multiplier; }
    /// Only stored.
    bool Lock() const { return _lock; }
    void SetLock(bool lock) { _lock = lock; }

    bool SetDestination(std::optional<Vector3> destination);
    bool CalculatePath() { return _path.Calculate(GetObject().Position(), _currentDestination); }
    void UpdateWaypoints();
    /// Looks at the next enemy. Each round through the enemies starts without a target.
    void SeekTarget();

    void OnCreated() override;
    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    void Respawned();
    void OnDied(Ref<PlayerController>) { _dead = true; }
    void MatchStateChanged(MatchState state, MatchState previous);
    void PressButtons();
    void FollowPath(UserInput& input);
    void ChooseDestination();
    void GiveUpWhenStuck();
    void Aim(UserInput& input);
    Routine GoIdleIn(float seconds);
    Routine GoFreeIn(float seconds);

    Ref<BotDifficultyData> _botDifficultyData;
    float _waypointChangeThreshold = 0.5f;
    /// Logs the aim at every step.
    bool debug = false;
    float _nextPathDelay = 0;
    /// Seconds between presses.
    float _ultimateUseTime = 5, _consumableUseTime = 5, _changeWeaponTime = 10;
    float _aimSpeedMultiplier = 1;
    bool _canShoot = true, _canLook = true, _enabledSeekTarget = true;

    Ref<PlayerController> _playerController;
    Ref<GameModeController> _objective;
    int tick = 0;
    bool _dead = false, _goIdle = false, _winning = false, _useSkills = false, _lock = false;
    float _ultimateUseTimer = 0, _consumableUseTimer = 0, _changeWeaponTimer = 0, _skillStartCooldown = 0;
    int _selectedWeapon = 0;

    size_t _currentSeek = 0;
    Ref<Engine::SceneObject> _currentTarget;
    std::optional<Vector3> _currentTargetDirection;

    std::vector<Ref<AiWaypoint>> _interestPoints, _importantPoints;
    Ref<AiWaypoint> _lastInterest;
    int _repeatCurrentInterest = 0;
    std::optional<Vector3> _currentDestination;
    PathFollower _path;
    float _nextPathDelayTimer = 0, _recalculateTimer = 0;
    Vector3 _lastPosition;
};
