/*
 * Works out how an offer is shown, priced, locked and timed. The constructor takes the pack's
 * price and reward and builds a chest item for each chest it can resolve; the chest sums, league
 * updates and claim lookups then work on that list. DisplayTypeOf reduces a reward to a pattern
 * and accepts it only if the offer type has a display for it. The price texts and CanBuy start
 * from the same choice of currency, so what is shown and what is checked agree.
 */
#include "data/store/OfferItem.h"

#include "core/localization/GlobalLocalization.h"
#include "core/utils/TextFormats.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/ChestDataItem.h"
#include "data/user/PrivateProfile.h"
#include "store/Store.h"

#include <algorithm>

namespace {

using Purchasing::Currency;
using Display = OfferItem::OfferDisplayType;

// Looks at currency, cards and chests alone; other parts, such as skins or a loadout, do not
// affect the result. Unknown stands for both an empty reward and a mix that has no display.
Display PatternOf(const Reward& reward) {
    using enum Display;
    const bool soft = reward.Soft() > 0;
    const bool hard = reward.Hard() > 0;
    // Counts list entries, not cards: one weapon entry with a quantity of 50 is one stack.
    const size_t stacks = reward.weapons.size() + reward.characters.size() + reward.consumables.size();
    if (stacks > 0) {
        // Cards must stand alone. One weapon stack with 100 soft beside it is already Unknown.
        if (stacks > 1 || soft || hard || !reward.chests.empty()) return Unknown;
        return !reward.weapons.empty() ? Weapon : !reward.characters.empty() ? Character : Consumable;
    }
    // Both currencies at once have no display, with or without a chest.
    if ((soft && hard) || reward.chests.size() > 1) return Unknown;
    if (reward.chests.size() == 1) return hard ? ChestAndHard : soft ? ChestAndSoft : Chest;
    return hard ? Hard : soft ? Soft : Unknown;
}

// The patterns that each offer type can show. Balance checking relies on these lists through
// DisplayTypeOf, so removing an entry also makes packs that use it fail there.
std::vector<Display> RecognisedBy(OfferItem::OfferType type) {
    using enum Display;
    using enum OfferItem::OfferType;
    switch (type) {
    case Primary: return {ChestAndHard, ChestAndSoft, Chest, Weapon, Character};
    case Secondary: return {Chest, Weapon, Character, Consumable, Soft};
    case OneTime:
    case SubmissionTest: return {ChestAndHard, ChestAndSoft, Hard, Soft, Weapon, Character};
    case Recurring: return {ChestAndHard, Hard, Soft, Weapon, Character};
    case None: break;
    }
    // Reached for None, which therefore shows nothing.
    return {};
}

template <class Stack> int CardsIn(const std::vector<Stack>& stacks) {
    int cards = 0;
    for (const Stack& stack : stacks) cards += stack.quantity;
    return cards;
}

// A sku outranks hard currency, which outranks soft, so a record with several prices counts as the
// first of these. Serves both the current and the original price.
Currency CurrencyOf(const std::string& sku, int hard, int soft) {
    if (!sku.empty()) return Currency::Iap;
    return hard > 0 ? Currency::Hard : soft > 0 ? Currency::Soft : Currency::Unknown;
}

} // namespace

OfferItem::OfferItem(OfferType type, UniqueId id, Ref<StorePackData> pack, Purchasing::BuyableInfo buyInfo,
                     std::shared_ptr<Reward> reward, int index,
                     std::optional<StoreInfo::OneTimeTriggerInfo> triggerInfo,
                     std::optional<StoreInfo::RecurringTriggerInfos> recurringTriggerInfo)
    : type(type),
      pack(pack),
      reward(std::move(reward)),
      index(index),
      triggerInfo(triggerInfo),
      recurringTriggerInfo(recurringTriggerInfo),
      _id(id),
      _buyInfo(std::move(buyInfo)) {
    // Without a signed-in player the chests are built for league 0; UpdateLeague can set another
    // one later.
    const auto player = PlayerServices::Current().SignedInPlayer();
    // Read through Contents(), because the name `reward` means the parameter here, which has
    // already been moved from. A chest whose id is not in the catalog is skipped, so
    // `_offerChests` can be shorter than the reward's list.
    for (const ChestReward& chest : Contents().chests)
        if (const Ref<ChestData> definition = GameCatalog::Get().Chests().ValueOr(chest.itemId))
            _offerChests.push_back(
                {.chestItem = std::make_shared<ChestDataItem>(definition, player ? player->League() : 0)});
}

const Reward& OfferItem::Contents() const {
    static const Reward nothing;
    return reward ? *reward : nothing;
}

bool OfferItem::IsLocked() const {
    if (type != OfferType::Secondary) return false;
    const auto player = PlayerServices::Current().SignedInPlayer();
    // An offer with no id, pack or reward counts as locked, as does any secondary offer while
    // nobody is signed in. The player test must precede the call to Rank.
    return _id.IsEmpty() || !pack || !reward || !player || player->Rank() < GetUnlockRank();
}

int OfferItem::GetUnlockRank() const {
    if (type != OfferType::Secondary) return 0;
    // `index` counts from 0, hence the strict comparison: if rank 3 unlocks one offer and rank 5
    // two, index 1 needs rank 5. The first match in list order wins, which is the lowest rank as
    // long as the list ascends.
    for (const auto& rank : GameCatalog::Rules().player.ranks)
        if (rank.unlockedOffers > index) return rank.rank;
    return 0;
}

// Zero means either that the offer does not expire or that its time is up; CanExpire tells the two
// apart. It is asked before `expiresAt` is read.
TimeSpan OfferItem::GetRemainingTimeToExpire() const {
    return CanExpire() ? std::max(*expiresAt - PlayerServices::Current().UtcNow(), TimeSpan()) : TimeSpan();
}

std::string OfferItem::GetFormattedRemainingTimeToExpire() const {
    const TimeSpan remaining = GetRemainingTimeToExpire();
    return remaining == TimeSpan() ? "" : Utils::FormatTimeSpanShorter(remaining);
}

// For example, hard currency alone has the pattern Hard, which a recurring offer accepts, while a
// secondary one gives Unknown.
Display OfferItem::DisplayTypeOf(const Reward& reward, OfferType type) {
    const Display pattern = PatternOf(reward);
    return std::ranges::count(RecognisedBy(type), pattern) > 0 ? pattern : Display::Unknown;
}

// The base amounts count the cards that lie directly in the reward; those from chests are summed
// separately below.
int OfferItem::GetBaseWeaponsAmount() const {
    return CardsIn(Contents().weapons);
}

int OfferItem::GetBaseCharactersAmount() const {
    return CardsIn(Contents().characters);
}

int OfferItem::GetBaseConsumablesAmount() const {
    return CardsIn(Contents().consumables);
}

// Takes any callable on ChestRewards, so the callers below can pass a pointer to a field or to a
// method alike. Gives 0 for an offer without chests.
int OfferItem::SumOverChests(const std::function<int(const ChestRewards&)>& amount) const {
    int sum = 0;
    for (const OfferChest& chest : _offerChests) sum += amount(chest.chestItem->Items());
    return sum;
}

int OfferItem::GetChestsMinSoft() const {
    return SumOverChests(&ChestRewards::minSoft);
}

int OfferItem::GetChestsMinHard() const {
    return SumOverChests(&ChestRewards::minHard);
}

int OfferItem::GetChestsMinWeapons() const {
    return SumOverChests(&ChestRewards::MinWeaponsQuantity);
}

int OfferItem::GetChestsMinCharacters() const {
    return SumOverChests(&ChestRewards::MinCharactersQuantity);
}

int OfferItem::GetChestsMinConsumables() const {
    return SumOverChests(&ChestRewards::MinConsumablesQuantity);
}

// Needs `isFree` to be true, not merely present. The costs are taken after the discount, so one
// reduced to 0 no longer decides the currency.
Currency OfferItem::GetCurrencyTypeToBuy() const {
    if (_buyInfo.isFree.value_or(false)) return Currency::Free;
    return CurrencyOf(_buyInfo.ProductSku(), _buyInfo.HardCurrency().Value(), _buyInfo.SoftCurrency().Value());
}

// Has no Free case, and the original prices carry no discount.
Currency OfferItem::GetOriginalCurrencyTypeToBuy() const {
    return CurrencyOf(_buyInfo.OriginalProductSku(), _buyInfo.OriginalHardCurrency().Value(),
                      _buyInfo.OriginalSoftCurrency().Value());
}

std::string OfferItem::GetFormattedPrice() const {
    switch (GetCurrencyTypeToBuy()) {
    case Currency::Soft: return Utils::FormatNumberSpace(_buyInfo.SoftCurrency().Value());
    case Currency::Hard: return Utils::FormatNumberSpace(_buyInfo.HardCurrency().Value());
    case Currency::Iap: return Store::GetPriceOrGet(_buyInfo.ProductSku());
    case Currency::Free: return GlobalLocalization::Free();
    // Unknown, an offer without any price, gives an empty text.
    default: return "";
    }
}

std::string OfferItem::GetFormattedOriginalPrice() const {
    switch (GetOriginalCurrencyTypeToBuy()) {
    case Currency::Soft: return Utils::FormatNumberSpace(_buyInfo.OriginalSoftCurrency().Value());
    case Currency::Hard: return Utils::FormatNumberSpace(_buyInfo.OriginalHardCurrency().Value());
    case Currency::Iap:
        // The same product before and after is no reduction, so there is no old price to show.
        if (_buyInfo.originalProductSku == _buyInfo.productSku) return "";
        return Store::GetPrice(Store::FindIapId(_buyInfo.OriginalProductSku()));
    default: return "";
    }
}

std::string OfferItem::GetFormattedValueRatio() const {
    const float ratio = _buyInfo.valueRatio.value_or(0);
    // In this form a ratio of 1.25 gives 20 exactly; (1 - 1 / ratio) * 100 falls just short.
    return ratio > 1 ? std::to_string(static_cast<int>(100 - 100 / ratio)) + "%" : "";
}

Purchasing::OrderError OfferItem::CanBuy() const {
    return Store::Current()->CanBuy(*this, GetCurrencyTypeToBuy());
}

// Can be const because it changes the chest items behind the pointers, not the list.
void OfferItem::UpdateLeague(int league) const {
    for (const OfferChest& chest : _offerChests) chest.chestItem->league = league;
}

OfferItem::OfferChest* OfferItem::GetPendingChest(const PendingChest& pending) {
    // Chests that already have content are passed over, so two chests with the same id can be
    // matched in turn, provided the first is filled before the next call. The pointer leads into
    // `_offerChests` and must not outlive it.
    for (OfferChest& chest : _offerChests)
        if (chest.chestItem->GetUniqueId() == pending.ItemId() && !chest.chestContent) return &chest;
    return nullptr;
}

// Goes by the reward's order and returns the same chest until its `claimed` is set; null once all
// are claimed or if there are none.
OfferItem::OfferChest* OfferItem::GetNextUnclaimedChest() {
    const auto chest = std::ranges::find(_offerChests, false, &OfferChest::claimed);
    return chest == _offerChests.end() ? nullptr : &*chest;
}
