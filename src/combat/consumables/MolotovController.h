#pragma once
#include "base/OrderedMap.h"
#include "combat/consumables/MolotovFire.h"
#include "combat/consumables/ThrownConsumable.h"

class Damageable;
class MolotovPropAudioPlayer;

/// Bursts at its first contact, or after half its lifetime in the air, and burns the enemies in its fire for the rest.
/// Every copy grows the fire for itself.
class MolotovController final : public ThrownConsumable {
    ENGINE_COMPONENT(MolotovController)

public:
    void OnPhysicsStep() override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;

private:
    void Initialize(const ConsumableDataItem& item, PlayerController& caster) override;
    void OnStruck(const Engine::Contact& contact) override;
    void WillDestroy(bool isQuitting) override;
    /// Whether it has burst, for one who joins later.
    void WriteLaunchState(Engine::NetworkWriter& writer) const override;
    void ReadLaunchState(Engine::NetworkReader& reader) override;

    void ServerExplode();
    void RpcExplodeNow(Vector3 position);
    void CreateFire();
    void Burn();
    void ReportBurns();

    MolotovFire::Settings _fire;
    Ref<Engine::SceneObject> _explosion;
    /// The bottle.
    Ref<Engine::SceneObject> _visual;
    Ref<MolotovPropAudioPlayer> audioPlayer;

    float _airDuration = 0;
    /// Once the bottle has burst.
    std::optional<MolotovFire> _molotovFire;
    /// It has burst. A client that joins later learns it from the first state, and lights the fire there.
    bool _exploded = false;
    /// What each victim has taken since the thrower was last told.
    OrderedMap<Ref<Damageable>, float> _damages;
    float _showDamageTimer = 0;
};
