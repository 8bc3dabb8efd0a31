#pragma once
#include "data/items/ItemData.h"

#include <memory>

class DateTime;
class IapId;
struct Reward;

/// A packaged bundle of item definitions. It cannot be bought; opening it adds to the definitions' own amounts.
class StoreItemPackData final : public Definition, public ITitled {
    DESCRIBED(StoreItemPackData)

public:
    struct PackItem {
        DESCRIBED(PackItem)

        struct PackItemUpgrade {
            DESCRIBED(PackItemUpgrade)
            std::string name;
            int level = 0;
        };

        Ref<ItemData> item;
        int amount = 0;
        std::vector<PackItemUpgrade> upgrades;
    };

    static constexpr int SoftCurrencyCost = 0, HardCurrencyCost = 0;
    static constexpr bool IsSoftCurrencyPurchaseLocked = false;

    Event<> BuyApplyChanged;

    std::string Title() const override { return Localized(_titleKey); }
    Ref<Engine::Sprite> Picture() const { return _picture; }
    Ref<Engine::SceneObject> PictureModel() const { return _pictureModel; }
    const std::vector<PackItem>& Items() const { return _items; }

    /// Of exactly that type.
    bool ContainsItemOfType(const TypeInfo& type) const;
    /// Of that type or one derived from it; null when there is none.
    template <class T> const PackItem* GetFirstItemOfType() const {
        for (const PackItem& entry : _items)
            if (entry.item.template As<T>()) return &entry;
        return nullptr;
    }

    /// A bundle is never sold by itself: it has no reward, product or expiry of its own.
    std::shared_ptr<const Reward> MainReward() const { return nullptr; }
    Ref<IapId> Iap() const { return {}; }
    void BuyApply(int /*quantity*/) {}
    void UpdateTime(const DateTime& /*expiresAt*/) {}
    bool CanBuyApply(int /*quantity*/) const { return false; }
    /// Whether every item has room for one pack.
    bool CanOpen() const;
    void Open(int quantity);
    void OnItemAmountChanged(int /*previous*/, int /*amount*/) const { BuyApplyChanged.Raise(); }
    void OnItemUpgradeChanged(const std::string& /*name*/, int /*previous*/, int /*level*/) const {
        BuyApplyChanged.Raise();
    }

private:
    Ref<Vexlo::Modules::LocalizationKey> _titleKey;
    Ref<Engine::Sprite> _picture;
    Ref<Engine::SceneObject> _pictureModel;
    std::vector<PackItem> _items;
};
