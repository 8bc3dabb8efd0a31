/*
 * Checks the store side of the balance: prices, what the shelves must hold, subscriptions, and
 * whether offers can be displayed. CheckStore builds one StoreCheck and runs its four public
 * passes, which change nothing and pass nothing on to each other. Each pass hands its conditions
 * to Expect, together with the source to point at and the text for a failure. The private helpers
 * select packs by category, look up products by id and apply the rules that several passes or
 * categories share.
 */
#include "data/pack/Balance.h"
#include "data/store/OfferItem.h"

#include <algorithm>
#include <set>

namespace {

using Category = StorePackData::PackCategory;
using Pack = Balance::Entry<PackInfo>;

// The least number of Subscription packs, so more than four pass too. The message in Subscriptions
// spells the number out and has to change along with it.
constexpr size_t SubscriptionPeriods = 4;

class StoreCheck : BalanceCheck {
public:
    StoreCheck(Engine::PackContext& context, const Balance& balance, const CalibrationSources& sources)
        : BalanceCheck(context, balance), _sources(sources), _packsFile(sources.File("packs")) {}

    // An `isFree: false` does not count as a price, so such a pack still needs a sku or a currency
    // cost above 0. A sku that is left out passes the product lookup.
    void Prices() const {
        // Filled only by packs with a sku, because `||` skips the insert for the others. The
        // second pack with the same sku fails to insert and is the one reported.
        std::set<std::string> sold;
        for (const auto& [pack, source, definition] : _balance.packs.Values()) {
            const Purchasing::BuyableInfo& price = pack.buyInfo;
            Expect(price.IsIap() || price.isFree == true || price.HardCurrency().Value() > 0 ||
                       price.SoftCurrency().Value() > 0,
                   source, "a pack needs a price above 0, a productSku or 'isFree: true'");
            Expect(price.AutoClaim(), source, "no screen claims an order that has a delivery time");
            for (const auto& sku : {price.productSku, price.originalProductSku})
                Expect(!sku || FindProduct(*sku), source, fmt::format("no product has the id '{}'", sku.value_or("")));
            // Billing names only the product, which must tell what to grant.
            Expect(!price.IsIap() || sold.insert(price.ProductSku()).second, source, "another pack sells this product");
        }
    }

    // Rules about the set of packs as a whole. Where a pack is lacking altogether there is no pack
    // to point at, so the packs file, or the definition of the unsold skin, is named instead.
    void Shelves() const {
        Expect(!PacksOf(Category::NameChange).empty(), _packsFile, "the store needs a NameChange pack");
        ExpectAscendingForMoney(Category::Hard, &Reward::Hard);
        ExpectAscendingForMoney(Category::Soft, &Reward::Soft);
        for (const auto* skin : _sources.DefinitionsOfType("WeaponSkinData")) {
            // The document holds the id as text, while rewards hold a UniqueId, so it is converted
            // before the comparison. Just the first skin of a pack is compared: a skin that
            // appears solely as a pack's second one counts as unsold.
            const UniqueId id = ContentKey::IdOf(skin->document["id"].AsText());
            Expect(
                AnyGives(Category::WeaponSkin,
                         [&](const Reward& reward) { return !reward.skins.empty() && reward.skins[0].skinId == id; }),
                skin->document, "no WeaponSkin pack sells this skin");
        }
        // A loadout reward names the number of loadouts the player already has, so the first one
        // for sale is slot 1. With maxLoadouts at 4, slots 1, 2 and 3 each need a pack; with 1,
        // none does.
        for (int slot = 1; slot < _balance.game.info.global.maxLoadouts; ++slot)
            Expect(AnyGives(Category::Loadout,
                            [&](const Reward& reward) { return reward.loadout && reward.loadout->slot == slot; }),
                   _packsFile, fmt::format("no Loadout pack sells slot {}", slot));
    }

    // The order of the packs matters here: the first Subscription pack in the balance is the one
    // that may hold a chest.
    void Subscriptions() const {
        const std::vector<const Pack*> periods = PacksOf(Category::Subscription);
        Expect(periods.size() >= SubscriptionPeriods, _packsFile, "the store needs four Subscription packs");
        for (const Pack* period : periods) {
            const std::string sku = period->info.buyInfo.ProductSku();
            const Json* product = FindProduct(sku);
            // The null test has to come first, since the type is read through the pointer. The
            // days are looked up by sku, and a sku without an entry must fail just as 0 days does.
            Expect(product && (*product)["type"] == "Subscription" &&
                       _balance.server.info.subscriptionDays.ValueOr(sku) > 0,
                   period->source, "this needs a Subscription product with its subscriptionDays in server.yaml");
            Expect(period == periods.front() || period->info.reward.chests.empty(), period->source,
                   "only the first subscription may hold a chest");
        }
    }

    // Collects the pack ids from each place that can put up an offer and checks each against the
    // offer type it would be shown as. The same pack can pass as one type and fail as another.
    void Offers() const {
        using enum OfferItem::OfferType;
        const auto& [store, source, definition] = _balance.store;
        for (const auto& trigger : store.offers.oneTime.triggers) {
            Expect(trigger.timeout > 0 && trigger.triggerStart, source,
                   "a one-time offer needs a timeout and a triggerStart");
            ExpectShowable(trigger.packId, OneTime, "one-time");
        }
        for (const auto& trigger : store.offers.recurring.triggers) {
            Expect(trigger.frequency > 0 && trigger.triggerStart, source,
                   "a recurring offer needs a frequency and a triggerStart");
            ExpectShowable(trigger.packId, Recurring, "recurring");
        }
        for (const UniqueId pack : _balance.server.info.offers.primary) ExpectShowable(pack, Primary, "main");
        // Secondary offers are a list of lists, one for each place, whereas the primary ones form
        // a flat list.
        for (const auto& place : _balance.server.info.offers.secondary)
            for (const UniqueId pack : place) ExpectShowable(pack, Secondary, "secondary");
        // Test packs are found by their category, with no trigger or server list involved. The
        // loop runs over the map itself because ExpectShowable wants the id.
        for (const auto& [id, pack] : _balance.packs)
            if (IsOf(pack, Category::SubmissionTest)) ExpectShowable(id, SubmissionTest, "test");
    }

private:
    // Compares the category as written in the pack's definition with the name of the enum value,
    // so the two spellings must match exactly.
    static bool IsOf(const Pack& pack, Category category) { return pack.definition["category"] == EnumName(category); }

    // Keeps the order of the balance, on which the ascending check and the first subscription
    // depend. The pointers lead into `_balance` and hold as long as its packs stay in place.
    std::vector<const Pack*> PacksOf(Category category) const {
        std::vector<const Pack*> packs;
        for (const Pack& pack : _balance.packs.Values())
            if (IsOf(pack, category)) packs.push_back(&pack);
        return packs;
    }

    // False for a category without packs, so a missing shelf fails the same check as a missing
    // item.
    bool AnyGives(Category category, const std::function<bool(const Reward&)>& fits) const {
        return std::ranges::any_of(PacksOf(category), [&](const Pack* pack) { return fits(pack->info.reward); });
    }

    // Searches the IapId definitions by `defaultId`, not by their platform ids. The pointer leads
    // into the sources; null means that no product matches.
    const Json* FindProduct(const std::string& sku) const {
        for (const auto* product : _sources.DefinitionsOfType("IapId"))
            if (product->document["defaultId"] == sku) return &product->document;
        return nullptr;
    }

    /// A player who lacks currency is offered the first such pack that covers the lack.
    void ExpectAscendingForMoney(Category category, int (Reward::*amount)() const) const {
        // Starting from 0 makes the first pack give something too. The exchange stores each amount
        // even after a failure, so a pack is compared with its direct predecessor: for 80, 500,
        // 400, 450 only the 400 is reported. Equal amounts fail as well.
        int previous = 0;
        for (const Pack* pack : PacksOf(category)) {
            // Packs of this category with another kind of price take no part in the order.
            if (!pack->info.buyInfo.IsIap()) continue;
            const int given = (pack->info.reward.*amount)();
            Expect(given > std::exchange(previous, given), pack->source, "packs sold for money must ascend in amount");
        }
        // Still 0 here when no pack of the category is sold for money.
        Expect(previous > 0, _packsFile,
               fmt::format("the store needs a {} pack that is sold for money", EnumName(category)));
    }

    // Uses the same DisplayTypeOf as the offers themselves, so the check follows any change to the
    // patterns there. An id that finds no pack reports nothing here.
    void ExpectShowable(UniqueId packId, OfferItem::OfferType type, const char* typeName) const {
        if (const Pack* pack = _balance.packs.Find(packId))
            Expect(OfferItem::DisplayTypeOf(pack->info.reward, type) != OfferItem::OfferDisplayType::Unknown,
                   pack->source, fmt::format("a {} offer cannot show this reward", typeName));
    }

    // Both are references, so the sources have to outlive the check.
    const CalibrationSources& _sources;
    const Json& _packsFile;
};

} // namespace

void CheckStore(Engine::PackContext& context, const Balance& balance, const CalibrationSources& sources) {
    const StoreCheck check(context, balance, sources);
    check.Prices();
    check.Shelves();
    check.Subscriptions();
    check.Offers();
}
