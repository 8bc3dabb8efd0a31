#pragma once
#include "core/Team.h"
#include "core/UniqueId.h"
#include "engine/net/NetworkedComponent.h"

class Damageable;
class PlayerController;

/// Something that an ultimate puts into the world. It may outlive its caster, so it keeps what it needs of that player.
class UltimateObject : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(UltimateObject)

public:
    /// Once it is set up: the clients get their copies. Offline it does nothing.
    void Spawn();

protected:
    /// On the server or offline.
    bool HasAuthority() const { return !IsClient(); }
    /// On a client or offline.
    bool IsShown() const { return !IsServer(); }

    void SetCaster(PlayerController& caster);
    /// On a client: looks for the player of `_casterId`, and says whether this call has found it.
    bool FindCaster();
    /// Credits the caster with the damage that it deals. The match's result lists those kills under `item`.
    void AddOwner(UniqueId item);
    UniqueId CasterHero() const;
    /// So that it passes through the caster's team.
    void UseProjectileLayer();

    /// Deals the damage, and shows the caster a hit marker `markerHeight` above the target.
    void Hurt(Damageable& target, float amount, float ramp, float markerHeight);

    /// The mark on the caster's card in this copy's own HUD.
    void ShowHudMark(bool shown) const;
    /// From the authority, in every HUD.
    void ClearHudMarkEverywhere() const;

    /// Destroys it. It takes no more steps, and is no longer `Enabled`.
    void Vanish();
    /// For a destroy hook.
    void LeaveEffect(Ref<Engine::SceneObject> effect, Vector3 position) const;

    Ref<PlayerController> _caster;
    uint32_t _casterId = 0;
    /// `None` until the caster is known.
    Team _casterTeam = Team::None;
    float _skillDamage = 0, _skillRange = 0;
};
