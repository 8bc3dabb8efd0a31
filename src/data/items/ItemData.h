#pragma once
#include "base/Event.h"
#include "data/Definition.h"
#include "data/items/ItemKinds.h"
#include "engine/math/Color.h"

#include <limits>

class BaseItem;

/// The definition of something that a player can hold, spend or equip. What the player has of it is a `BaseItem`.
class ItemData : public Definition, public ITitled {
    DESCRIBED(ItemData)

public:
    using BaseItem = ::BaseItem;
    using Rarity = ::Rarity;
    static constexpr int MaxQuantity = std::numeric_limits<int>::max();

    /// The new amount and the old one.
    Event<int, int> AmountChanged;

    std::string Title() const override { return Localized(_titleKey); }
    Ref<Engine::Sprite> Icon() const { return _icon; }
    /// For the HUD; the menu icon unless it has one of its own.
    Ref<Engine::Sprite> InGameIcon() const { return _inGameIcon ? _inGameIcon : _icon; }

    /// An amount kept on the definition itself, for this run only. Never below 0.
    int Amount() const { return _amount; }
    void SetAmount(int amount);
    /// True once that amount has been positive.
    bool Owned() const { return _owned; }
    bool CanAdd(int amount) const { return Excess(amount) == 0; }
    /// How much of `amount` would not fit.
    int Excess(int amount) const;

    void OnDisabled() override;

private:
    Ref<Vexlo::Modules::LocalizationKey> _titleKey;
    Ref<Engine::Sprite> _icon, _inGameIcon;
    int _amount = 0;
    bool _owned = false;
};

/// A weapon, character or consumable.
class CollectibleItemData : public ItemData {
    DESCRIBED(CollectibleItemData)

public:
    std::string Description() const { return _descriptionKey ? Localized(_descriptionKey) : _description; }
    Ref<Engine::SceneObject> StorePreviewTemplate() const { return FindTemplate(_storePreviewTemplateName); }

    // What the calibration records of all three kinds hold.
    virtual ::Rarity GetRarity() const = 0;
    virtual int UnlockedLeague() const = 0;
    /// The master level that an owned item of this rarity has at least.
    int InitialLevel() const;

private:
    std::string _description;
    Ref<Vexlo::Modules::LocalizationKey> _descriptionKey;
    std::string _storePreviewTemplateName;
};

class CurrencyItemData final : public ItemData {
    DESCRIBED(CurrencyItemData)

public:
    Color UiColor() const { return _uiColor; }

private:
    Color _uiColor;
};

class GenericItemData final : public ItemData {
    DESCRIBED(GenericItemData)
};
