#pragma once
#include "data/rewards/Reward.h"
#include "data/store/Purchasing.h"
#include "data/store/StoreData.h"

class ChestDataItem;
class PendingChest;
class StorePackData;
struct ChestRewards;

/// A pack's reward at a price of its own, offered to this player. Make it with `std::make_shared`.
class OfferItem final : public Purchasing::IBuyable {
public:
    enum class OfferType { None, Primary, Secondary, OneTime, Recurring, SubmissionTest };
    /// Selects the layout on screen.
    enum class OfferDisplayType {
        Unknown,
        Chest,
        ChestAndHard,
        Weapon,
        Character,
        Hard,
        Soft,
        Consumable,
        ChestAndSoft
    };

    struct OfferChest {
        std::shared_ptr<ChestDataItem> chestItem;
        /// Null until it is opened.
        std::shared_ptr<Reward> chestContent;
        /// It was handed to the opening screen.
        bool claimed = false;
    };

    /// An empty secondary place has no id, pack, price or reward. Chests are in the signed-in player's league.
    OfferItem(OfferType type, UniqueId id, Ref<StorePackData> pack, Purchasing::BuyableInfo buyInfo,
              std::shared_ptr<Reward> reward, int index = 0,
              std::optional<StoreInfo::OneTimeTriggerInfo> triggerInfo = {},
              std::optional<StoreInfo::RecurringTriggerInfos> recurringTriggerInfo = {});

    const OfferType type;
    const Ref<StorePackData> pack;
    const std::shared_ptr<Reward> reward;
    /// The place of a secondary offer.
    const int index;
    const std::optional<StoreInfo::OneTimeTriggerInfo> triggerInfo;
    const std::optional<StoreInfo::RecurringTriggerInfos> recurringTriggerInfo;
    /// Nothing, or the zero date, for an offer without end.
    std::optional<DateTime> expiresAt;
    bool claimed = false;
    bool isNew = false;

    UniqueId GetUniqueId() const override { return _id; }
    ProfileChanges Rewards() const override { return Contents().Rewards(); }
    const Purchasing::BuyableInfo& BuyInfo() const override { return _buyInfo; }

    /// Only a secondary offer can be locked: an empty place always, any other below its rank.
    bool IsLocked() const;
    int GetUnlockRank() const;

    bool CanExpire() const { return expiresAt.value_or(DateTime::MinValue()) != DateTime::MinValue(); }
    bool IsExpired() const { return CanExpire() && GetRemainingTimeToExpire() == TimeSpan(); }
    TimeSpan GetRemainingTimeToExpire() const;
    /// Empty unless it has time left.
    std::string GetFormattedRemainingTimeToExpire() const;

    /// `Unknown` for a reward that offers of this type cannot show.
    static OfferDisplayType DisplayTypeOf(const Reward& reward, OfferType type);
    OfferDisplayType GetOfferDisplayType() const { return DisplayTypeOf(Contents(), type); }
    /// The reward, or an empty one. Its lists are the offer's stacks.
    const Reward& Contents() const;
    /// What the reward holds: its currency, and how many stacks of each kind.
    int GetBaseSoftAmount() const { return Contents().Soft(); }
    int GetBaseHardAmount() const { return Contents().Hard(); }
    int GetBaseConsumablesStacks() const { return static_cast<int>(Contents().consumables.size()); }
    int GetBaseCharactersStacks() const { return static_cast<int>(Contents().characters.size()); }
    int GetBaseWeaponsStacks() const { return static_cast<int>(Contents().weapons.size()); }
    int GetBaseChestsAmount() const { return static_cast<int>(Contents().chests.size()); }
    /// Cards, over all stacks.
    int GetBaseWeaponsAmount() const;
    int GetBaseCharactersAmount() const;
    int GetBaseConsumablesAmount() const;
    /// The least that its chests hold together.
    int GetChestsMinSoft() const;
    int GetChestsMinHard() const;
    int GetChestsMinWeapons() const;
    int GetChestsMinCharacters() const;
    int GetChestsMinConsumables() const;

    Purchasing::Currency GetCurrencyTypeToBuy() const;
    Purchasing::Currency GetOriginalCurrencyTypeToBuy() const;
    /// These are empty when there is nothing to show.
    std::string GetFormattedPrice() const;
    std::string GetFormattedOriginalPrice() const;
    /// The saving: "20%".
    std::string GetFormattedValueRatio() const;
    Purchasing::OrderError CanBuy() const;

    std::vector<OfferChest>& OfferChests() { return _offerChests; }
    void UpdateLeague(int league) const;
    /// The first unopened chest of that kind, or null.
    OfferChest* GetPendingChest(const PendingChest& pending);
    bool ContainPendingChest(const PendingChest& pending) { return GetPendingChest(pending) != nullptr; }
    OfferChest* GetNextUnclaimedChest();

private:
    int SumOverChests(const std::function<int(const ChestRewards&)>& amount) const;

    UniqueId _id;
    Purchasing::BuyableInfo _buyInfo;
    std::vector<OfferChest> _offerChests;
};
