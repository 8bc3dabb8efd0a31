/*
 * Runs a bot's life: it takes its tuning, listens to the match and to its player, and builds one
 * `UserInput` at each physics step. Walking fills in the movement, then fighting fills in the aim
 * and the trigger, and the player gets the result. The two share `_currentTargetDirection`: a path
 * may turn it to the next corner, and an enemy or a recent hit then overrides it, so their order
 * decides where the bot looks. The consumable and ultimate rules run last, outside the input.
 */
#include "bots/BotController.h"

#include "base/Fields.h"
#include "bots/BotRules.h"
#include "data/items/ConsumableDataItem.h"
#include "data/user/Loadout.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"

using namespace Engine;

DESCRIBE(BotController, FIELDS(_aimOscillationAmplitude, _aimSpeed, _botFireShootTime, _botFireWaitTime, _viewAngle),
         PROPERTIES(Lock, LockConsumables, LockUltimate, GoIdle, StuckTimer, CurrentTarget), ADDED_BY_CODE)

void BotController::Setup(const BotInfo::AiSettings& settings, Chances consumableChances) {
    _aimOscillationAmplitude = settings.aimOscillationAmplitude;
    _aimSpeed = settings.aimSpeed;
    _botFireShootTime = settings.botFireShootTime;
    _botFireWaitTime = settings.botFireWaitTime;
    _viewAngle = settings.viewAngle;
    // `CreateUltimate` reads this once, from `OnStarted`, so it must be set by then. The
    // consumables' chances are read again at each respawn.
    _useUltimateChance = settings.useUltimateChance;
    _useConsumableChances = std::move(consumableChances);
}

void BotController::OnCreated() {
    _playerController = GetComponent<PlayerController>();
    _health = GetComponent<Health>();
    _playerController->SetIsBot(true);
    _health->OnDamageTaken.Add(this, &BotController::OnDamageTaken);
}

void BotController::OnStarted() {
    if (!_playerController->IsBot()) return;
    _playerController->OnRespawn.Add(this, &BotController::Respawned);
    _objective = MatchManager::Instance()->GetObjective();
    _nextPathDelayTimer = RandomWaitFirstMove.RandomValue();
    // This comes before the subscription below, as a running match leads to `FindNewPath`, which
    // does nothing without waypoints.
    CacheWaypoints();
    MatchManager::Instance()->MatchStateChanged.Add(this, &BotController::MatchStateChanged);
    CreateConsumables();
    CreateUltimate();
}

void BotController::OnDestroyed() {
    if (MatchManager::IsValid())
        MatchManager::Instance()->MatchStateChanged.Remove(this, &BotController::MatchStateChanged);
    if (_health) _health->OnDamageTaken.Remove(this, &BotController::OnDamageTaken);
}

void BotController::OnPhysicsStep() {
    UserInput input{.Tick = tick++};
    if (!_playerController) return;
    // A locked bot still sends an input, with nothing but its tick, so the tick numbers have no
    // gap. Its path, burst and rule timers stand still meanwhile.
    if (_lock || !_playerController->IsMovingEnable()) {
        _playerController->InjectInput(input);
        return;
    }

    MovePlayerPath(input);
    // Must run before `_lastPosition` is overwritten below, or the distance walked would come out
    // as zero.
    CheckStuck();
    if (TimeToFindNewPath()) FindNewPath(!_lastInterest);

    SeekTarget();
    // With a target in view the memory of the last hit is dropped, so the bot does not turn back
    // to it later.
    if (AimTarget(input))
        _lastHitDirection.reset();
    else
        AimHitReceiveDirection();
    ApplyAimOscillation();
    ConvertAimInput(input);

    _lastPosition = GetObject().Position();
    _playerController->InjectInput(input);
    UpdateRules();
}

void BotController::UpdateRules() {
    for (const Ref<BotConsumable> rule : {_offensiveConsumable, _defensiveConsumable}) {
        if (rule && !_lockConsumables) rule->UpdateTimer(Time::PhysicsStepLength);
    }
    // The ultimate's timer runs only while the ultimate can be used, so the wait of 2 to 10
    // seconds is added to the time it takes to become ready.
    if (_botUltimate && !_lockUltimate && _playerController->CanUseUltimate())
        _botUltimate->UpdateTimer(Time::PhysicsStepLength);
}

void BotController::MatchStateChanged(MatchState state, MatchState) {
    if (state == MatchState::Running) Respawned();
}

void BotController::Respawned() {
    _useSkills = true;
    _currentTarget = nullptr;
    _repeatCurrentInterest = Random::Range(0, MaxRepeatPointOfInterest + 1);
    ResetFireRate();
    FindNewPath(true);
    StartRoutine(GoIdleIn(RandomTimeFree.RandomValue()));
    // The rules are set up anew, as the selected items or their amounts may differ in this life.
    // It also draws new waiting times.
    CreateConsumables();
}

void BotController::CreateConsumables() {
    if (!_playerController->HasLoadout(_playerController->SelectedLoadoutIndexIndex())) return;
    CreateConsumable(_offensiveConsumable, true);
    CreateConsumable(_defensiveConsumable, false);
}

void BotController::CreateConsumable(Ref<BotConsumable>& rule, bool offensive) {
    auto item = offensive ? _playerController->OffensiveConsumableItem() : _playerController->DefensiveConsumableItem();
    if (!item) return;
    // When the selected item has run out, another carried one of the same kind, offensive or
    // defensive, takes its place if some of it is left.
    if (item->MatchAmount() == 0) {
        const auto& carried = _playerController->GetLoadout()->consumables;
        const auto spare = std::ranges::find_if(carried, [offensive](const auto& other) {
            return other && other->Data()->Offensive() == offensive && other->MatchAmount() > 0;
        });
        if (spare == carried.end()) return;
        item = *spare;
    }
    if (!rule) rule = GetObject().AddComponent<BotConsumable>();
    rule->Setup(_playerController, item->Data(), _useConsumableChances.ValueOr(item->Data()->GetUniqueId(), 0));
}

void BotController::CreateUltimate() {
    if (!_botUltimate) _botUltimate = GetObject().AddComponent<BotUltimate>();
    _botUltimate->Setup(_playerController, _useUltimateChance);
}
