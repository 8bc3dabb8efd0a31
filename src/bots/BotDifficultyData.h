/*
 * Holds tuning numbers as a data asset: private fields, described to the engine, with getters and
 * no setters. The getters hand out stored values unchanged, except in the nested weights, which
 * are turned into shares of their sum when asked. Only the movement, aim, stuck and rest values
 * and the skill cooldown can be read from outside.
 */
#pragma once
#include "core/utils/Chance.h"
#include "engine/assets/DataAsset.h"
#include "engine/scene/Layers.h"

/// The tuning of `DebugAutoPlayController`. Real bots are tuned by calibration (`BotData`).
class BotDifficultyData final : public Engine::DataAsset {
    DESCRIBED(BotDifficultyData)

public:
    /// Three weights; the getters give their shares.
    struct TierProbability {
        DESCRIBED(TierProbability)

        float TotalProbability() const {
            // The weights need not add up to 1 or 100, as each share is divided by this sum.
            return _previousTierProbability + _currentTierProbability + _nextTierProbability;
        }
        // With weights of 1, 2 and 1 the sum is 4, so the three shares are 0.25, 0.5 and 0.25.
        float PreviousTierProbability() const { return _previousTierProbability / TotalProbability(); }
        float CurrentTierProbability() const { return _currentTierProbability / TotalProbability(); }
        float NextTierProbability() const { return _nextTierProbability / TotalProbability(); }

    private:
        // By default the whole weight lies on the middle one: the sum is 1 and the shares are 0, 1
        // and 0.
        float _previousTierProbability = 0, _currentTierProbability = 1, _nextTierProbability = 0;
    };

    float MoveSensivity() const { return _moveSensivity; }
    float AimSensivity() const { return _aimSensivity; }
    /// Degrees a second at most.
    float AimSpeed() const { return _aimSpeed; }
    int MaxRepeatPointOfInterest() const { return _maxRepeatPointOfInterest; }
    /// The player is stuck after `StuckTimer` seconds of steps shorter than this.
    float StuckThreshold() const { return _stuckThreshold; }
    float StuckTimer() const { return _stuckTimer; }
    Utils::Range RandomTimeInIdle() const { return _randomTimeInIdle; }
    Utils::Range RandomTimeFree() const { return _randomTimeFree; }
    Utils::Range SkillStartCooldown() const { return _skillStartCooldown; }

private:
    // All of these start at zero, so an asset that sets no speed gives a speed of zero.
    float _moveSensivity = 0, _aimSpeed = 0, _aimSensivity = 0;
    int _maxRepeatPointOfInterest = 0;
    float _stuckThreshold = 0, _stuckTimer = 0;
    Utils::Range _randomTimeInIdle, _randomTimeFree, _skillStartCooldown;

    // An asset may hold these too; no rule reads them.
    Utils::RangeInt _randomWeaponLevelRange, _randomSkillBaseLevel;
    TierProbability _weaponTierProbabilities, _characterLevelProbabilities;
    float _damageMultiplier = 1, _viewAngle = 0, _viewRange = 0, _hearingRadius = 0;
    Vector2 _shakeOnShoot;
    float _fireDelay = 0, _fireDuration = 0;
    bool _shouldHeadshot = false, _canUsePistol = false;
    float _changeToPistolDelay = 0, _consumableUseInterval = 0, _dangerTimeout = 0, _targetResetDelay = 0;
    Utils::Range _pauseDuration, _pauseDelay;
    float _snipingTimeOut = 0, _chanceToPickSomeItem = 0;
    LayerMask _seekTargetMask;
};
