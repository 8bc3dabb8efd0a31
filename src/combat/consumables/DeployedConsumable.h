#pragma once
#include "combat/consumables/ConsumableControllerBase.h"

namespace Engine {
class Material;
class Renderer;
} // namespace Engine
class Health;

/// A consumable that stands in the arena and can be shot. Its health is its lifetime: it drains over the item's
/// duration. It leaves an explosion behind however it ends.
class DeployedConsumable : public ConsumableControllerBase {
    ENGINE_COMPONENT(DeployedConsumable)

public:
    void OnCreated() override;
    void OnPhysicsStep() final;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

protected:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    /// This one stands it on the ground ahead of the caster, short of any wall and facing away from it.
    virtual void FindGoodPos(const PlayerController& caster);
    void SetupVisual() override;
    void WillDestroy(bool isQuitting) override;

    /// One physics step on the server or offline, while it has health. This one drains it.
    virtual void Act();
    /// One physics step on a client or offline.
    virtual void Present() {}

private:
    float ComputeLifeTime() final;
    /// Puts its colliders where the enemy's shots find them.
    void UpdateMask();

    float _positionOffset = 3;
    LayerMask _positionMask;
    /// How far it keeps from a wall.
    float _size = 0.4f;
    /// What shows its side, with one of these two materials.
    std::vector<Ref<Engine::Renderer>> _meshes;
    Ref<Engine::Material> _allyMat, _enemyMat;
    /// The volumes for the aim assist and automatic fire of its enemies.
    Ref<Engine::SceneObject> _autoAim, _autoShoot;
    Ref<Engine::SceneObject> _explosion;

    Ref<Health> _health;
    float _subtractHealthPerTick = 0;
};
