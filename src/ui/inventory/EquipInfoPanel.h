#pragma once
#include "core/UniqueId.h"
#include "ui/inventory/ArmouryItemPanel.h"

/// Who the selected weapon or power-up is: name, tier, rarity, level, power and what the next upgrade adds, the
/// league that unlocks it, and the way to a loadout that it fits.
class EquipInfoPanel final : public ArmouryItemPanel {
    ENGINE_COMPONENT(EquipInfoPanel)

public:
    void Setup(std::shared_ptr<WeaponDataItem> weapon) override;
    void SetupPart(std::shared_ptr<WeaponDataItem> weapon, WeaponPart part) override;
    void Setup(std::shared_ptr<ConsumableDataItem> item) override;
    /// Opens the loadout window on a loadout and slot that the item fits, to be confirmed there.
    void EquipOnClick();
    /// The weapon's skins.
    void ShowSkins();
    void ForceTutorialHand(bool enable) { _forceTutorialHand = enable; }

    /// The loadout and slot that the equip button opens.
    std::pair<int, int> EquipTarget() const;

private:
    void ShowRarity(Rarity rarity, bool tagMaterial);
    void ShowLock(int unlockLeague, bool owned);
    void ShowMembership(UniqueId id, bool owned);
    /// Hides the upgrade's gain when comparing with an equipped weapon of the same power.
    void Redraw() override;

    Ref<Engine::SceneObject> _equipButton, _equippedButton;
    Ref<Engine::Label> _name, _tier, _unlock, _power, _powerDeltaUp, _level, _rarity;
    Ref<Engine::SceneObject> _levelBg, _unlockGroup, _notFoundGroup, _upgradeDeltaGroup;
    Ref<Engine::SceneObject> _compareUpGroup, _compareDownGroup, _compareGroup, _tutorialHand;
    Ref<LocalizationKey> _tierKey;
    Ref<Engine::Image> _rarityBg, _levelTag, _levelOutline;
    Ref<Engine::SceneObject> _skinsButton;
    /// Power belongs to weapons: the row is hidden for a power-up.
    Ref<Engine::SceneObject> _powerGroup;

    std::shared_ptr<WeaponDataItem> _current;
    std::shared_ptr<ConsumableDataItem> _currentConsumable;
    WeaponPart _part = WeaponPart::master;
    bool _forceTutorialHand = false;
};
