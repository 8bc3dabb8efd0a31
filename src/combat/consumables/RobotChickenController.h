#pragma once
#include "combat/Walker.h"
#include "combat/consumables/DeployedConsumable.h"

/// Runs to the nearest enemy, leaps at it and explodes; it explodes on the spot when it is shot down or runs out.
class RobotChickenController final : public DeployedConsumable {
    ENGINE_COMPONENT(RobotChickenController)

public:
    using State = Walker::State;

    /// Whether it has leapt at its prey, and is about to explode.
    bool IsLeaping() const { return _walker.GetState() == State::Jumping; }

    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    void FindGoodPos(const PlayerController& caster) override;
    void Act() override;
    void Present() override;
    void WillDestroy(bool isQuitting) override;

    Walker _walker;
    /// Of the blast.
    float _radius = 5;
};
