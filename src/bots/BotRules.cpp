/*
 * Decides when a bot uses a consumable or its ultimate. The brain passes time to `UpdateTimer`;
 * when the wait is over, a new one is drawn and the subclass makes its attempt. An attempt rolls
 * the chance first, then asks whether the moment suits, and last whether the player is able and
 * not busy. What suits depends on the behaviour set in the item's or character's data, judged by
 * shared tests of sight, recent hits, health and place.
 */
#include "bots/BotRules.h"

#include "base/Fields.h"
#include "bots/AiWaypoint.h"
#include "bots/BotController.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/user/Loadout.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/health/Health.h"

using namespace Engine;

DESCRIBE(BotRule, FIELDS(_chanceToUse))
DESCRIBE(BotConsumable, ADDED_BY_CODE)
DESCRIBE(BotUltimate, ADDED_BY_CODE)

namespace {

constexpr float SightRange = 100;
constexpr float SecondsUntilSafe = 3;
constexpr float LowHealthShare = 0.5f;

} // namespace

void BotRule::Begin(Ref<PlayerController> owner, float chanceToUse) {
    _owner = owner;
    _chanceToUse = chanceToUse;
    _botController = owner->GetComponent<BotController>();
    // Draws from the subclass's `Interval`, so each new `Setup` also starts the wait afresh.
    ResetTimer();
}

void BotRule::UpdateTimer(float deltaTime) {
    if (!_owner->IsAlive() || !MatchManager::MatchRunning()) return;
    _useTimer -= deltaTime;
    if (_useTimer > 0) return;
    // The wait restarts whatever comes of the attempt: a consumable that loses its roll is not
    // tried again for 15 to 25 seconds.
    ResetTimer();
    Attempt();
}

bool BotRule::IsBusy() const {
    return _owner->IsUsingConsumable() || _owner->IsUsingUltimate();
}

bool BotRule::EnemyOnSight(const PlayerController& player) {
    const auto hit =
        Physics::CastRay(player.AimAxis()->Position(), player.AimAxis()->Forward(), SightRange, player.ShootMask());
    // Only the first thing on the ray counts, so an enemy behind a plain wall is not in sight.
    return hit && hit->object->GetComponent<Damageable>();
}

bool BotRule::IsSafe(const BotController& brain) {
    // A bot hurt at second 10 is safe again just after second 13.
    return Time::Now() - brain.LastHitReceivedTimer() > SecondsUntilSafe;
}

bool BotRule::IsLowHealth(const PlayerController& player) {
    // Exactly half does not count as low: of 100 health, 49 is low and 50 is not.
    return player.GetHealth()->CurrentHealth() < player.GetHealth()->MaxHealth() * LowHealthShare;
}

bool BotRule::IsInInterestPoint(const BotController& brain) {
    const auto& waypoints = brain.ImportantPoints().empty() ? brain.InterestPoints() : brain.ImportantPoints();
    return std::ranges::any_of(
        waypoints, [&](Ref<AiWaypoint> waypoint) { return waypoint->IsInRadius(brain.GetObject().Position()); });
}

void BotConsumable::Setup(Ref<PlayerController> owner, Ref<ConsumableData> data, float chanceToUse) {
    _consumableData = data;
    Begin(owner, chanceToUse);
}

void BotConsumable::UseConsumable() {
    if (!CanUse() || !ShouldUse() || !_owner->CanUseSpawnConsumable(_consumableData->Offensive()) || IsBusy()) return;
    const auto& carried = _owner->GetLoadout()->consumables;
    // The rule remembers the item and not its place, so the slot number is looked up at the moment
    // of use.
    const auto slot =
        std::ranges::find_if(carried, [this](const auto& item) { return item && item->Data() == _consumableData; });
    if (slot != carried.end()) _owner->PreparePowerUp(static_cast<int>(slot - carried.begin()));
}

bool BotConsumable::ShouldUse() const {
    const bool safe = IsSafe(*_botController);
    switch (_consumableData->BotBehaviour()) {
        using enum ConsumableData::ConsumableBotBehaviour;
    // The grenade is the one consumable here that a bot also uses while it is being hurt.
    case handGrenade: return EnemyOnSight(*_owner);
    case molotov: return safe && EnemyOnSight(*_owner);
    case sentryGun: return safe && IsInInterestPoint(*_botController);
    case speedBoost: return safe && !IsInInterestPoint(*_botController);
    case medKit:
    case shield:
    case instantHeal:
    case halfShield: return safe && IsLowHealth(*_owner);
    }
    // A behaviour without a case above is never used.
    return false;
}

void BotUltimate::UseUltimate() {
    if (CanUse() && ShouldUse() && _owner->CanUseUltimate() && !IsBusy()) _owner->ActivateUltimate();
}

bool BotUltimate::ShouldUse() const {
    const bool safe = IsSafe(*_botController), healthy = !IsLowHealth(*_owner);
    switch (_owner->CharacterItem()->Data()->BotBehaviour()) {
        using enum CharacterData::CharacterBotBehaviour;
    case hero0:
    case hero4: return safe && healthy && IsOnOpenArea(*_owner);
    // These two leave out the test for recent hits, so they can be used in the middle of a fight.
    case hero1:
    case hero5: return healthy && IsInInterestPoint(*_botController);
    case hero2:
    case hero3: return safe && EnemyOnSight(*_owner);
    case hero6: return safe && healthy;
    case hero7:
    case hero8: return safe && healthy && IsInInterestPoint(*_botController);
    }
    return false;
}

bool BotUltimate::IsOnOpenArea(const PlayerController& player) {
    // Looks straight up from the aim axis: whatever a shot could hit within 100 metres counts as a
    // roof.
    return !Physics::CastRay(player.AimAxis()->Position(), Vector3::Up, SightRange, player.ShootMask());
}
