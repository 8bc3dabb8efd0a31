#pragma once
#include "core/utils/Chance.h"
#include "engine/scene/Component.h"

class BotController;
class ConsumableData;
class PlayerController;

/// Has a bot try something now and then: it rolls its chance, and does it if the moment suits.
class BotRule : public Engine::Component {
    ENGINE_COMPONENT(BotRule)

public:
    /// The brain calls it. Time passes only for a living bot in a running match.
    void UpdateTimer(float deltaTime);
    void ResetTimer() { _useTimer = Interval().RandomValue(); }
    /// Rolls the chance.
    bool CanUse() const { return Engine::Random::Range(0.0f, 100.0f) <= _chanceToUse; }
    /// The moment suits.
    virtual bool ShouldUse() const = 0;

    /// Straight along its aim.
    static bool EnemyOnSight(const PlayerController& player);
    /// It has not been hurt lately.
    static bool IsSafe(const BotController& brain);
    static bool IsLowHealth(const PlayerController& player);
    /// Within an important waypoint; where the map has none, within any.
    static bool IsInInterestPoint(const BotController& brain);

protected:
    void Begin(Ref<PlayerController> owner, float chanceToUse);
    bool IsBusy() const;

    Ref<PlayerController> _owner;
    Ref<BotController> _botController;

private:
    /// Seconds from one attempt to the next.
    virtual Utils::Range Interval() const = 0;
    virtual void Attempt() = 0;

    /// Percent.
    float _chanceToUse = 0;
    float _useTimer = 0;
};

/// When a bot uses the consumable of one slot.
class BotConsumable final : public BotRule {
    ENGINE_COMPONENT(BotConsumable)

public:
    void Setup(Ref<PlayerController> owner, Ref<ConsumableData> data, float chanceToUse);
    void UseConsumable();
    bool ShouldUse() const override;

private:
    Utils::Range Interval() const override { return {15, 25}; }
    void Attempt() override { UseConsumable(); }

    Ref<ConsumableData> _consumableData;
};

/// When a bot uses its ultimate. Offline its player ignores the request.
class BotUltimate final : public BotRule {
    ENGINE_COMPONENT(BotUltimate)

public:
    void Setup(Ref<PlayerController> owner, float chanceToUse) { Begin(owner, chanceToUse); }
    void UseUltimate();
    bool ShouldUse() const override;

    /// Under no roof.
    static bool IsOnOpenArea(const PlayerController& player);

private:
    Utils::Range Interval() const override { return {2, 10}; }
    void Attempt() override { UseUltimate(); }
};
