#pragma once
#include "core/Team.h"
#include "core/UniqueId.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/Layers.h"

class ConsumableDataItem;
class Damageable;
class PlayerController;

/// A consumable in play. The server, or an offline match, runs it until its lifetime is over; clients show it.
/// A subclass that overrides a hook, or the state, calls this class's first.
class ConsumableControllerBase : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(ConsumableControllerBase)

public:
    /// On the server or offline, before the object is spawned.
    void Activate(const ConsumableDataItem& item, PlayerController& caster);

    /// The caster; empty once it has left the match.
    Ref<PlayerController> GetOwner() const;
    uint32_t OwnerId() const { return _ownerId; }
    Team GetTeam() const { return _team; }
    UniqueId ConsumableId() const { return _consumableId; }
    /// Whether the caster's HUD shows it, and no second one can be used, while it lasts.
    bool IsTrackable() const { return _isTrackable; }

    /// The share of its life that is left, from 1 down to 0.
    float Timer() const { return _lifeShare; }
    /// Takes that share off the time left; 1 ends it at the next physics step.
    void ReduceTime(float percent) { _timer -= _timer * percent; }
    /// Ends it, once, when its life is over.
    void CheckTimeout() {
        if (_lifeShare <= 0) End();
    }

    void OnCreated() override;
    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnQuitting() final { _isQuiting = true; }
    void OnDestroyed() final;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    Engine::Channel SyncChannel() const final { return Engine::Channel::Unreliable; }

protected:
    /// What the hit markers of a blast are styled by. The radius makes every hit look like a strong one.
    enum class MarkerRamp { Falloff, Radius };

    /// The consumable's own set-up, on the server or offline. It places itself here.
    virtual void Initialize(const ConsumableDataItem& item, PlayerController& caster) = 0;
    /// Before its first frame, on clients and offline.
    virtual void SetupVisual() {}
    /// Once, on the server or offline, when the lifetime is over.
    virtual void Shutdown() {}
    /// On every copy, whatever removes it. `isQuitting` says that it goes with the program or its scene.
    virtual void WillDestroy(bool /*isQuitting*/) {}
    /// The next value of `Timer`. This one runs down the item's duration.
    virtual float ComputeLifeTime();

    bool IsSinglePlayer() const { return _isSinglePlayer; }
    bool HasAuthority() const { return IsServer() || _isSinglePlayer; }
    /// Whether anyone looks at this copy.
    bool IsShown() const { return !IsServer(); }
    bool IsOnLocalTeam() const;
    /// The other team's hit boxes.
    LayerMask EnemyMask() const;
    /// Ends it at once, as if its lifetime were over.
    void End();
    /// Gives the caster, if still there, its hit marker and that much ultimate charge.
    void ReportHit(float damage, float damageRamp, Vector3 position, float charge) const;
    static Vector3 MarkerPosition(const Damageable& victim);
    /// Hurts the enemies in sight of it, the less the farther they are.
    void DealAreaDamage(float radius, MarkerRamp ramp) const;

    /// What the item deals, and the ultimate charge that a full hit earns. On the server or offline.
    float _damage = 0;
    float _ultOffset = 0;

private:
    bool _isTrackable = true;

    Team _team = Team::None;
    uint32_t _ownerId = 0;
    mutable Ref<PlayerController> _owner;
    UniqueId _consumableId;
    float _lifeShare = 1;
    /// The seconds left, and those it began with.
    float _timer = 0;
    float _totalTime = 0;
    bool _timeout = false;
    bool _isQuiting = false;
    bool _isSinglePlayer = false;
};
