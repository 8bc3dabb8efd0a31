#pragma once
#include "engine/scene/Component.h"
#include "presentation/effects/FXHitMaterial.h"

class LocalWeapon;
class PlayerController;
class RemoteWeapon;
class Weapon;
class WeaponDataItem;
struct UserInput;

/// A player's weapons: slot 0 is the primary and slot 1 the secondary. Each has a simulation, a third-person view and,
/// for the person who plays this process, a first-person view.
class WeaponManager final : public Engine::Component {
    ENGINE_COMPONENT(WeaponManager)

public:
    using Items = std::vector<std::shared_ptr<WeaponDataItem>>;

    /// The ammunition and the clip size, of any slot.
    Event<int, int> AmmoChanged;
    /// The slot.
    Event<int> WeaponChanged;
    Event<> OutOfAmmo;
    /// The local human's weapons were made again, for whatever shows them.
    static inline Event<> LocalWeaponsReplaced;

    /// Replaces every weapon and selects the first. Null items are left out. The player needs its body by now.
    void CreateWeapons(const Items& items);
    bool WeaponsCreated() const { return _weaponsCreated; }
    const Items& Weapons() const { return _loadedWeapons; }
    /// Null before there are weapons. Good until the weapons are made again: copy it to keep it.
    const std::shared_ptr<WeaponDataItem>& CurrentWeapon() const;
    /// Empty on copies without first-person views.
    Ref<LocalWeapon> CurrentLocalWeapon() const;
    Ref<Engine::SceneObject> LocalWeaponSlot() const { return _localWeaponSlot; }

    // ---- Selection ----

    int SelectedWeapon() const { return _selectedWeapon; }
    /// Any number names a slot: they wrap round.
    void SetSelectedWeapon(int slot);
    /// Takes the selected weapon in hand, after which it needs a moment before it acts.
    void SelectWeapon();
    /// Whether `EmptyHands` also takes the weapon from the first-person hands. Kept, they still hold it when they come
    /// back into view, as after a use that they never showed.
    enum class FirstPersonWeapon { PutAway, Kept };
    /// Puts the weapons away until the next `SelectWeapon`.
    void EmptyHands(FirstPersonWeapon firstPerson = FirstPersonWeapon::PutAway);

    // ---- The selected weapon ----

    /// One simulation tick.
    void UpdateShooting(const UserInput& input);
    int CurrentAmmo() const;
    void SetCurrentAmmo(int ammo);
    bool Reloading() const;
    /// What the server last said of the reload, for copies that do not simulate it.
    bool RemoteReload() const { return _remoteReload; }
    void SetRemoteReload(bool reloading) { _remoteReload = reloading; }
    /// The player's request: starts a reload, or cancels the one that runs.
    void ReloadWeapon();
    void ManualReload();
    void ManualCancelReload();
    void WeaponReloaded();
    void Knock();

    // ---- Views ----

    /// `reload` says that the shot emptied the clip.
    void ShootFeedback(bool reload, Vector3 hitPoint);
    void HitEffect(Vector3 position, Vector3 normal, FXHitMaterial material);
    void ProjectileFired(Vector3 origin, Vector3 direction, int id);
    void ProjectileHit(int id, Vector3 position, Vector3 normal, bool hitEnemy);
    void ResetHeadbob();
    /// Shows or hides the third-person views.
    void SetRemoteWeaponsState(bool active);

    void OnCreated() override;

private:
    struct Slot {
        Ref<Weapon> weapon;
        Ref<LocalWeapon> local;
        Ref<RemoteWeapon> remote;
    };

    /// One with empty references before there are weapons.
    const Slot& Selected() const;
    Ref<RemoteWeapon> ShownRemoteWeapon() const;
    bool AreHandsFree() const;
    void DestroyWeapons();
    Slot CreateSlot(const std::shared_ptr<WeaponDataItem>& item);
    Ref<LocalWeapon> CreateLocalWeapon(const WeaponDataItem& item);
    void PlaceRemoteWeapon(RemoteWeapon& view, bool inHand) const;
    void LowerScope() const;
    void OnAmmoChanged(int ammo, int clipSize) { AmmoChanged.Raise(ammo, clipSize); }

    Ref<Engine::SceneObject> _localWeaponSlot;
    float _switchWeaponTime = 0.35f;

    Ref<PlayerController> _playerController;
    Items _loadedWeapons;
    std::vector<Slot> _slots;
    /// The body's hand, which holds the weapon in use, and the places on it where the others are carried.
    Ref<Engine::SceneObject> _primaryWeaponSlot;
    std::vector<Ref<Engine::SceneObject>> _secondaryWeaponSlots;
    /// A selection, or empty hands, has been applied; until then nothing shoots.
    bool hasSelectedWeapon = false;
    int _selectedWeapon = 0;
    /// What is left of the wait after a selection.
    float _delayTime = 0;
    bool _weaponsCreated = false;
    bool _remoteReload = false;
};
