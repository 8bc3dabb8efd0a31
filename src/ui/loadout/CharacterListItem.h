#pragma once
#include "core/UniqueId.h"
#include "data/items/ItemKinds.h"
#include "ui/UiTypes.h"

class BaseItem;
class CharacterDataItem;
class ConsumableDataItem;
class WeaponDataItem;

/// The card of one character, weapon or consumable.
class CharacterListItem final : public Engine::Component {
    ENGINE_COMPONENT(CharacterListItem)

public:
    /// The compact card of a loadout's slot, with the marks for an upgrade and for new items.
    void SetupForLoadout(const std::shared_ptr<BaseItem>& item);
    /// The same without the marks.
    void SetupForBattle(const std::shared_ptr<BaseItem>& item);
    /// Marks the card when the player owns a new item that would fit its slot.
    void UpdateNewTag();
    /// With `canNew`, selecting a new item makes it seen.
    void Selected(bool selected, bool canNew);
    void SetSynergy(bool on, WeaponCategory category = WeaponCategory::unknown);

    // Each is null unless the item is of that kind.
    std::shared_ptr<CharacterDataItem> Current() const;
    std::shared_ptr<WeaponDataItem> CurrentWeapon() const;
    std::shared_ptr<ConsumableDataItem> CurrentConsumable() const;

private:
    template <class Item> void ShowItem(const Item& item, Ref<Engine::Image> image, Ref<Engine::Sprite> sprite);
    void SetupRarityColors(Rarity rarity);
    void SetNewSeen(bool selected);
    bool HasNewAlternative() const;

    Ref<Engine::Image> _characterImage, _weaponImage, _consumableImage, _synergy;
    Ref<Engine::Image> _rarityBorder, _glow, _bgBig, _levelInside;
    Ref<Engine::Label> _level;
    Ref<Engine::SceneObject> _cardIsNewGroup, _arrowUpgrade, _selected;

    std::shared_ptr<BaseItem> _item;
    bool _canUpgrade = false;
};
