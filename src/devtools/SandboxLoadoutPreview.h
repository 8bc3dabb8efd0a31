#pragma once
#include "engine/scene/Component.h"

class LoadoutPowerUpItem;
class LoadoutWeaponItem;
class UnlockedCharacterItem;
class UnlockedWeaponItem;
class WeaponListItem;

/// Shows what the sandbox's first loadout holds, with the rows and cells that no menu fills: the loadout's weapon rows,
/// its power-up thumbnail, the primary weapon's own list cell, and the hero and weapon as a league shows them unlocked.
class SandboxLoadoutPreview final : public Engine::Component {
    ENGINE_COMPONENT(SandboxLoadoutPreview)

public:
    void OnStarted() override { StartRoutine(ShowOnceLoggedIn()); }
    bool Shown() const { return _shown; }

private:
    Routine ShowOnceLoggedIn();

    Ref<LoadoutWeaponItem> _primary, _secondary;
    Ref<LoadoutPowerUpItem> _powerUp;
    Ref<WeaponListItem> _primaryCell;
    Ref<UnlockedCharacterItem> _unlockedHero;
    Ref<UnlockedWeaponItem> _unlockedWeapon;
    bool _shown = false;
};
