/*
 * Lists the private fields of the tuning asset and of its nested weights for the engine. The lists
 * repeat the members' names, so a field renamed in the header must be renamed here too, including
 * those that have no getter.
 */
#include "bots/BotDifficultyData.h"

#include "base/Fields.h"

DESCRIBE(BotDifficultyData::TierProbability,
         FIELDS(_previousTierProbability, _currentTierProbability, _nextTierProbability))
DESCRIBE(BotDifficultyData,
         FIELDS(_moveSensivity, _aimSpeed, _aimSensivity, _maxRepeatPointOfInterest, _stuckThreshold, _stuckTimer,
                _randomTimeInIdle, _randomTimeFree, _skillStartCooldown),
         FIELDS(_randomWeaponLevelRange, _randomSkillBaseLevel, _weaponTierProbabilities, _characterLevelProbabilities,
                _damageMultiplier, _viewAngle, _viewRange, _hearingRadius, _shakeOnShoot, _fireDelay, _fireDuration),
         FIELDS(_shouldHeadshot, _canUsePistol, _changeToPistolDelay, _consumableUseInterval, _dangerTimeout,
                _targetResetDelay, _pauseDuration, _pauseDelay, _snipingTimeOut, _chanceToPickSomeItem,
                _seekTargetMask))
