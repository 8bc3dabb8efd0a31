#pragma once
#include "combat/weapons/Weapon.h"

/// A weapon that keeps no partly used clip: each shot is followed by a whole reload, which cannot be cancelled.
class WholeClipWeapon : public Weapon {
    ENGINE_COMPONENT(WholeClipWeapon)

public:
    void UpdateShooting(const UserInput& input) final;
    void ManualReload() final;
    void CancelReload() final {}

protected:
    /// The round has been spent.
    virtual void Shoot(const UserInput& input) = 0;
    /// On the copies that show their own shots.
    void ShowShot() const;

private:
    void DropPartlyUsedClip();
};
