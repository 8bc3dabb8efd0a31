#pragma once
#include "base/Event.h"
#include "core/UniqueId.h"
#include "data/items/ItemKinds.h"
#include "presentation/shell/UiTypes.h"

class BaseItem;
class CharacterDataItem;
class ConsumableDataItem;
class WeaponDataItem;

/// The card of one character, weapon or consumable.
class CharacterListItem final : public Engine::Component {
    ENGINE_COMPONENT(CharacterListItem)

public:
    /// Tapped: the card, then its character (null on other cards).
    Event<Ref<CharacterListItem>> EventSelected;
    Event<std::shared_ptr<CharacterDataItem>> EventItemSelected;
    /// Its upgrade button, while a screen listens.
    Event<> EventBuyUpgrade;

    /// The full card of a collection. `loadoutEditing` is the loadout being edited, -1 for none: its badge says
    /// "equipped" for that one and names any other.
    void Setup(const std::shared_ptr<BaseItem>& item, int loadoutEditing);
    /// The compact card of a loadout's slot, with the marks for an upgrade and for new items.
    void SetupForLoadout(const std::shared_ptr<BaseItem>& item);
    /// The same without the marks.
    void SetupForBattle(const std::shared_ptr<BaseItem>& item);
    /// Marks the card when the player owns a new item that would fit its slot.
    void UpdateNewTag();
    /// With `canNew`, selecting a new item makes it seen.
    void Selected(bool selected, bool canNew);
    void SetSynergy(bool on, WeaponCategory category = WeaponCategory::unknown);
    /// Clears and reports the new mark of a selected item, then shows the mark as it stands.
    void SetNewSeen(bool selected);
    void SetBw(bool bw);

    void Click();
    void BuyUpgrade();
    void FeedbackGlow();

    UniqueId ItemId() const { return _itemId; }
    const std::shared_ptr<BaseItem>& Item() const { return _item; }
    /// The hp part for a character, else the master part.
    int Level() const;
    /// The calibration name, or "Nothing".
    std::string ItemName() const;
    /// As the player reads it.
    std::string ItemTitle() const;

    // Each is null unless the item is of that kind.
    std::shared_ptr<CharacterDataItem> Current() const;
    std::shared_ptr<WeaponDataItem> CurrentWeapon() const;
    std::shared_ptr<ConsumableDataItem> CurrentConsumable() const;

private:
    template <class Item> void ShowItem(const Item& item, Ref<Engine::Image> image, Ref<Engine::Sprite> sprite);
    template <class Item> void ShowCard(const Item& item, int loadoutEditing);
    void ShowEquippedBadge(int loadoutEditing);
    void SetupRarityColors(Rarity rarity);
    bool HasNewAlternative() const;
    Routine FeedbackGlowRoutine();

    Ref<Engine::Image> _characterImage, _weaponImage, _consumableImage, _synergy;
    Ref<Engine::Image> _rarityBorder, _glow, _bgBig, _levelInside;
    Ref<Engine::Label> _level;
    Ref<Engine::SceneObject> _cardIsNewGroup, _arrowUpgrade, _selected;

    // Only the full card has these.
    Ref<Engine::SceneObject> _levelGroup, _cardAmountGroup, _cardNotFoundGroup, _cardLockedGroup, _highlightUpgrade;
    Ref<Engine::Label> _name, _upgradeSoftCost, _cardAmount, _cardUnlockAtLeague, _heroType;
    Ref<Engine::Image> _sliderFillImage;
    Color _cardAmountColorNormal = Color::White, _cardAmountColorUpgradable = Color::White;
    Color _sliderFillColorNormal = Color::White, _sliderFillColorUpgradable = Color::White;
    Ref<Engine::Material> _bwMaterial;
    Ref<LocalizationKey> _proficiencyRegularKey, _proficiencyHeavyKey, _proficiencyLightKey;
    Ref<Engine::SceneObject> _equippedInLoadoutBg;
    Ref<Engine::Label> _equippedInLoadout;
    Ref<LocalizationKey> _equippedKey, _equippedInLoadoutKey;
    Ref<Engine::Tweener> _feedbackGlow;

    std::shared_ptr<BaseItem> _item;
    UniqueId _itemId;
    bool _canUpgrade = false;
};
