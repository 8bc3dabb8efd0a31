#pragma once
#include "data/items/WeaponInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

class LocalWeapon;
class PlayerController;
class WeaponDataItem;
class WeaponManager;
struct UserInput;

/// The simulation of one weapon: ammunition, timers and shots. The server, or an offline match, decides what a shot
/// hits; the local player's client runs the same code to show its shots at once; other copies are never stepped.
class Weapon : public Engine::Component {
    ENGINE_COMPONENT(Weapon)

public:
    static constexpr float DefaultFov = 70;
    /// The field of view through a scope, in degrees.
    static float GetFovForZoomLevel(float zoomLevel);

    /// The damage of a hit at that distance, before any multiplier.
    static float DamageAt(const WeaponParams& params, float distance);
    /// How the hit marker rates a hit: 0 for the weapon's weakest, 1 for a head shot at close range.
    static float DamageRamp(const WeaponParams& params, float damage);

    /// The new ammunition and the clip size. It comes before the new value is stored.
    Event<int, int> AmmoChanged;

    /// `localWeapon` is empty on copies that have no first-person view.
    void Setup(PlayerController& player, std::shared_ptr<WeaponDataItem> weaponItem, Ref<LocalWeapon> localWeapon);

    int CurrentAmmo() const { return _currentAmmo; }
    /// An empty clip starts a reload.
    void SetCurrentAmmo(int ammo);
    bool Reloading() const { return _reloading; }
    /// The level and the other team's hit boxes.
    LayerMask ShootMask() const;

    /// One simulation tick.
    virtual void UpdateShooting(const UserInput& input) = 0;
    virtual void ManualReload() = 0;
    virtual void CancelReload() = 0;
    virtual void ReloadFinished();
    /// Shows the melee blow.
    void Knock();

protected:
    /// While it lasts on the server, the enemies stand where the shooter saw them. Bots see no delay.
    class EnemyRewind {
    public:
        explicit EnemyRewind(const Weapon& weapon);
        ~EnemyRewind();
        EnemyRewind(const EnemyRewind&) = delete;
        EnemyRewind& operator=(const EnemyRewind&) = delete;

    private:
        std::vector<Ref<PlayerController>> _enemies;
    };

    /// Whether this copy decides hits and ends reloads.
    bool HasAuthority() const { return isServer || isSinglePlayer; }
    /// Whether this copy shows its own shots, rather than being told of them.
    bool ShowsOwnShots() const { return isLocalPlayer || isSinglePlayer; }
    bool IsTriggerPulled(const UserInput& input) const;
    /// Takes a round and starts the wait for the next shot.
    void SpendRound();
    /// Fills the clip here and, from the server, on every client.
    void FinishReloadEverywhere();

    bool isServer = false;
    bool isLocalPlayer = false;
    bool isSinglePlayer = false;
    bool isBot = false;

    Ref<PlayerController> _player;
    Ref<WeaponManager> _weaponManager;
    Ref<Engine::SceneObject> _shootOrigin;
    Ref<LocalWeapon> _weaponModel;
    std::shared_ptr<WeaponDataItem> _weaponItem;
    WeaponParams _currentAttriutes;
    /// Seconds until the next shot, and since the reload began.
    float _fireRateTimer = 0;
    float _reloadTimer = 0;
    bool _reloading = false;

private:
    LayerMask _shootMaskTeamA;
    LayerMask _shootMaskTeamB;
    int _currentAmmo = 0;
};
