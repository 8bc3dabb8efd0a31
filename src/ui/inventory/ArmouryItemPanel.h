#pragma once
#include "data/items/ItemKinds.h"
#include "presentation/shell/UiTypes.h"

class ConsumableDataItem;
class WeaponDataItem;

/// A panel of the armoury that follows the selected weapon, power-up or weapon part, and can compare the weapon
/// with the equipped one of its category.
class ArmouryItemPanel : public Engine::Component {
    ENGINE_COMPONENT(ArmouryItemPanel)

public:
    using WeaponPart = WeaponPartIdentifier;

    virtual void Setup(std::shared_ptr<WeaponDataItem> weapon) = 0;
    virtual void Setup(std::shared_ptr<ConsumableDataItem> item) = 0;
    virtual void SetupPart(std::shared_ptr<WeaponDataItem> weapon, WeaponPart part) = 0;
    // For the screens' selection events.
    void SetupWeapon(std::shared_ptr<WeaponDataItem> weapon) { Setup(std::move(weapon)); }
    void SetupConsumable(std::shared_ptr<ConsumableDataItem> item) { Setup(std::move(item)); }

    void EnableCompare() { SetComparing(true); }
    void DisableCompare() { SetComparing(false); }
    bool Comparing() const { return _comparing; }

protected:
    /// Shows the comparison as it now stands.
    virtual void Redraw() = 0;
    /// A new selection starts without comparison; the caller redraws.
    void StopComparing() { _comparing = false; }

private:
    void SetComparing(bool comparing) {
        _comparing = comparing;
        Redraw();
    }

    bool _comparing = false;
};
