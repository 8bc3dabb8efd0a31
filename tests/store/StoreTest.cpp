#include "store/Store.h"

#include <utility>

#include "data/SignedInPlayer.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/store/IapId.h"
#include "data/store/OfferItem.h"
#include "data/store/Order.h"
#include "data/store/OrderCollection.h"
#include "data/store/StorePackData.h"
#include "data/user/OfferProfile.h"
#include "engine/assets/Resources.h"
#include "platform/plugins/BillingStandIn.h"
#include "store/NameChanger.h"
#include "store/StoreItemPackData.h"

namespace {

using Purchasing::BuyableInfo;
using Purchasing::Currency;
using Purchasing::OrderError;
using Purchasing::OrderState;
using testing::ElementsAre;

// The expectations count from the player's starting balance of 1000 coins and 100 gems. The
// callbacks capture the fixture and write to its members, which are initialised before the
// constructor's body runs.
struct StoreTest : PlayerTest {
    StoreTest() {
        // Numbers the payments, so that no two purchases in a test share an order id.
        billing.pay = [this](const auto&, const auto& done) {
            done(Platform::BillingStandIn::Payment{"GB-" + std::to_string(++payments), "receipt"});
        };
        billing.deliver = [this](const auto& purchase, const auto& done) {
            delivered.push_back(purchase.sku + " for " + purchase.payload["userId"].AsText());
            done(true);
        };
        // Subscribed before Initialize, so an error raised while the player is being bound would
        // be counted too.
        store->SyncError.Add([this] { ++syncErrors; });
        store->Initialize(player, {{"userId", "ana"}});
    }

    static StorePackData& Pack(std::string_view key) { return *GameCatalog::Get().PacksDictionary().At(Id(key)); }
    /// The carbine's next level, of which the player holds ten cards.
    std::shared_ptr<WeaponUpgradeLevel> UpgradeCosting(BuyableInfo price) {
        carbine->SetAmount(10);
        // Copies the step, so the price and the reward of 1 XP don't reach the catalogue's own
        // level. Each call gives a new object with the same id, which the test of twins relies on.
        auto step = std::make_shared<WeaponUpgradeLevel>(*carbine->GetNextUpgrade());
        step->buyInfo = std::move(price);
        step->reward.xp = 1;
        return step;
    }
    // Steps frames until the order ends; if it never does, the expectation fails and the error
    // held at that moment is returned.
    OrderError Outcome(const Store::OrderPtr& order) {
        EXPECT_TRUE(StepUntil([&] { return order->IsFinished(); }));
        return order->GetError();
    }
    // Billing becomes ready some time after Initialize, and real money orders are refused until
    // then.
    void StartBilling() {
        ASSERT_TRUE(StepUntil([&] { return store->CanMakePayments(); }));
    }

    Platform::BillingStandIn& billing = Platform::StandIn::Get<Platform::BillingStandIn>();
    Ref<Store> store = Spawn<Store>();
    std::shared_ptr<WeaponDataItem> carbine = Owned<WeaponDataItem>("weapon/carbine");
    std::vector<std::string> delivered;
    int payments = 0, syncErrors = 0;
};

TEST_F(StoreTest, AnOrderRunsFromCheckToClaimInEachCurrency) {
    struct Case {
        BuyableInfo price;
        Currency chosen;
        int coins, gems, cards;
    };
    // With several costs, the store picks the pair itself. In the fourth case it takes 30 coins
    // and 20 gems, leaving 970 and 80, and the 10 cards stay although a price of 4 is offered.
    const Case cases[] = {
        {{.softCurrencyCost = 30}, Currency::Soft, 970, 100, 10},
        {{.hardCurrencyCost = 20}, Currency::Hard, 1000, 80, 10},
        {{.itemCurrencyCost = 10}, Currency::Item, 1000, 100, 0},
        {{.softCurrencyCost = 30, .hardCurrencyCost = 20, .itemCurrencyCost = 4}, Currency::SoftHard, 970, 80, 10},
        {{.softCurrencyCost = 30, .itemCurrencyCost = 4}, Currency::SoftItem, 970, 100, 6},
        {{.hardCurrencyCost = 20, .itemCurrencyCost = 4}, Currency::HardItem, 1000, 80, 6},
        {{.isFree = false}, Currency::Free, 1000, 100, 10},
        {{.productSku = "gems.bag"}, Currency::Iap, 1000, 100, 10},
    };
    StartBilling();
    for (const Case& test : cases) {
        SCOPED_TRACE(EnumName(test.chosen));
        player->SetTotalCurrency(1000, 100);
        const int level = carbine->GetCurrentLevel();
        const auto order = store->Buy(*UpgradeCosting(test.price));
        std::vector<OrderState> states;
        // Attached before any frame is stepped, so the list starts with the first change after
        // Buy.
        order->OnStateChanged([&](Store::Order& changed) { states.push_back(changed.State()); });

        EXPECT_EQ(Outcome(order), OrderError::None);
        EXPECT_EQ(order->GetCurrency(), test.chosen);
        EXPECT_THAT(states, ElementsAre(OrderState::WaitingPayment, OrderState::PendingDelivery, OrderState::Delivered,
                                        OrderState::WillClaim, OrderState::Claimed));
        // The hash is built from the balances before payment: 1000 ^ 100 is 908, even where the
        // order has since taken coins or gems.
        EXPECT_EQ(order->StateHash(), 1000 ^ 100);
        EXPECT_EQ(std::tuple(player->SoftCurrency(), player->HardCurrency(), carbine->Amount()),
                  std::tuple(test.coins, test.gems, test.cards));
        EXPECT_EQ(carbine->GetCurrentLevel(), level + 1);
        EXPECT_EQ(player->Orders().Count(), 0);
    }
    // Each claim gives 1 XP, so the total equals the number of cases only if no reward was lost or
    // given twice.
    EXPECT_EQ(player->Xp(), std::ssize(cases));
    EXPECT_THAT(delivered, ElementsAre("gems.bag for ana"));
}

TEST_F(StoreTest, CharactersAndConsumablesAreUpgradedWithTheirOwnCards) {
    const auto hero = Owned<CharacterDataItem>("hero/rockets");
    const auto grenade = Owned<ConsumableDataItem>("consumable/grenade");
    hero->SetAmount(50);
    grenade->SetAmount(50);
    // This order is not waited for by itself; the frames stepped for the grenade's order below
    // must finish it as well.
    store->Buy(*hero->GetNextPartUpgrade(CharacterPartIdentifier::hp));
    EXPECT_EQ(Outcome(store->Buy(*grenade->GetNextPartUpgrade())), OrderError::None);
    EXPECT_GT(hero->CurrentAttributes().hp, hero->BaseAttributes().hp);
    EXPECT_GT(grenade->CurrentAttributes().damage, grenade->BaseAttributes().damage);
    // The larger of the two amounts is below 50, so both items paid with their own cards.
    EXPECT_LT(std::max(hero->Amount(), grenade->Amount()), 50);
}

TEST_F(StoreTest, ARefusedOrderTakesNothing) {
    // The limits are missed by one: 1001 coins against 1000, and 11 cards against 10. In the
    // fourth case the single coin is there, but the missing card refuses the whole order.
    const std::tuple<BuyableInfo, Currency, OrderError> cases[] = {
        {{}, Currency::Unknown, OrderError::CurrencyNotAvailable},
        {{.softCurrencyCost = 1}, Currency::Hard, OrderError::CurrencyNotAvailable},
        {{.softCurrencyCost = 1001}, Currency::Soft, OrderError::NotEnoughCurrency},
        {{.softCurrencyCost = 1, .itemCurrencyCost = 11}, Currency::SoftItem, OrderError::NotEnoughCurrency},
        {{.productSku = "no.such.product"}, Currency::Unknown, OrderError::CurrencyNotAvailable},
    };
    StartBilling();
    for (const auto& [price, currency, error] : cases)
        EXPECT_EQ(Outcome(store->Buy(*UpgradeCosting(price), currency)), error);
    // Checked after all the refusals together, so a coin taken by any one of them would show.
    EXPECT_EQ(player->SoftCurrency(), 1000);
    EXPECT_EQ(carbine->GetCurrentLevel(), 0);
}

TEST_F(StoreTest, OnlyAnotherObjectWithTheSameIdWaitsForAnOrder) {
    const auto first = UpgradeCosting({.softCurrencyCost = 1}), twin = UpgradeCosting({.softCurrencyCost = 1});
    store->Buy(*first);
    // No frame is stepped after Buy, so the order is still open. The object that was bought may
    // ask again, but its twin with the same id is told to wait.
    EXPECT_EQ(store->CanBuy(*first, Currency::Soft), OrderError::None);
    EXPECT_EQ(store->CanBuy(*twin, Currency::Soft), OrderError::ClaimablePending);
    EXPECT_FALSE(carbine->CanUpgradeWithItemsAndSoft());
}

TEST_F(StoreTest, ADelayedOrderWaitsForItsClaimOrIsHurriedWithGems) {
    // At 60 seconds for a gem, hurrying 90 seconds costs 1.5, rounded up to 2.
    ChangeRules([](GameInfo& rules) { rules.global.secondsPerHard = 60; });
    const auto order = store->Buy(*UpgradeCosting({.softCurrencyCost = 1, .deliveryTimeSeconds = 90}));
    const auto bought = order->WaitBought();
    StepFrames(2);
    EXPECT_TRUE(bought->IsFinished());
    EXPECT_EQ(store->GetOrderClaimCost(*order), 2);

    player->SetTotalCurrency(0, 1);
    // One gem doesn't cover the price of 2, so the claim is refused and the order keeps waiting.
    EXPECT_FALSE(store->ClaimOrder(*order));
    Wait(85);
    StepFrames();
    // After 85 of the 90 seconds the VIP wait is already over, while the ordinary one still has a
    // few seconds left. Those cost 1 gem, the last one the player has.
    EXPECT_EQ(store->GetOrderRemainingTimeVip(*order), TimeSpan());
    EXPECT_TRUE(store->ClaimOrder(*order));
    EXPECT_EQ(player->HardCurrency(), 0);
    EXPECT_EQ(carbine->GetCurrentLevel(), 1);
}

TEST_F(StoreTest, WithNoOrderItRestsUntilAnOrderComesOrAnotherBuyerIsBound) {
    StepFrames(2);
    // With no order to advance, the store drops its work per frame; the purchase below must wake
    // it.
    EXPECT_TRUE(store->HooksIdle(Engine::Component::HasFrame));
    EXPECT_EQ(Outcome(store->Buy(*UpgradeCosting({.softCurrencyCost = 1}))), OrderError::None);
    EXPECT_EQ(carbine->GetCurrentLevel(), 1);
    StepFrames(2);
    EXPECT_TRUE(store->HooksIdle(Engine::Component::HasFrame)) << "the order is done";

    // Another login brings an order of its own, which nothing adds while this store listens.
    const auto other = LogIn();
    const auto waiting = std::make_shared<Purchasing::Order>(*UpgradeCosting({.softCurrencyCost = 1}), Currency::Hard);
    other->Orders().Add(waiting);
    store->Initialize(other, {{"userId", "bea"}});
    // The step costs coins but the order asks for gems. Getting that refusal proves that the store
    // found and ran an order that was there before it was bound.
    EXPECT_EQ(Outcome(waiting), OrderError::CurrencyNotAvailable);
}

TEST_F(StoreTest, RealMoneyOrdersFollowBillingsAnswer) {
    StorePackData& gems = Pack("pack/gems-pouch");
    EXPECT_EQ(store->CanBuy(gems, Currency::Iap), OrderError::CurrencyNotAvailable);
    StartBilling();
    EXPECT_EQ(std::make_shared<NameChanger>()->FormattedPrice(), "$0.99");

    // Refusing the confirmation counts as cancelling, unlike a failed payment or delivery further
    // down.
    billing.confirm = [](const auto&, const auto& done) { done(false); };
    EXPECT_EQ(Outcome(store->Buy(gems)), OrderError::Canceled);
    billing.confirm = nullptr;
    EXPECT_EQ(Outcome(store->Buy(gems)), OrderError::None);
    EXPECT_FALSE(Vexlo::Modules::Iap::HasProduct("gems.pouch")) << "it was consumed";
    // This refusal stays in place for the next purchase too, which already fails at its payment.
    billing.deliver = [](const auto&, const auto& done) { done(false); };
    EXPECT_EQ(Outcome(store->Buy(gems)), OrderError::CurrencyNotAvailable);
    billing.pay = [](const auto&, const auto& done) { done(std::nullopt); };
    EXPECT_EQ(Outcome(store->Buy(gems)), OrderError::CurrencyNotAvailable);

    // Four purchases were tried and one went through, so the reward is counted once.
    EXPECT_EQ(player->HardCurrency(), 100 + gems.Info().reward.Hard());
    EXPECT_EQ(syncErrors, 0);
}

TEST_F(StoreTest, OnlyTheFirstSubscriptionGivesItsReward) {
    StartBilling();
    // The store only announces the new end date; the test applies it to the player, and HasVip
    // depends on that.
    store->SubscriptionUpdated.Add([&](DateTime end) { player->SetVipEndingDate(end); });
    StorePackData& week = Pack("pack/vip-week");
    for (int purchase = 0; purchase < 2; ++purchase) {
        EXPECT_EQ(Outcome(store->Buy(week)), OrderError::None);
        ASSERT_TRUE(StepUntil([&] { return player->HasVip(); }));
    }
    // Both purchases succeeded, but the gems came once.
    EXPECT_EQ(player->HardCurrency(), 100 + week.Info().reward.Hard());
}

TEST_F(StoreTest, ANewLoginCancelsWaitingOrdersAndALatePurchaseAsksForASync) {
    StartBilling();
    std::function<void(bool)> answerDialog;
    // Keeps the answer instead of giving it, which leaves the order waiting for its payment.
    billing.confirm = [&](const auto&, auto done) { answerDialog = std::move(done); };
    const auto order = store->Buy(Pack("pack/gems-pouch"));
    // Gives the order time to reach the dialog; answerDialog is empty until then and could not be
    // called later.
    StepFrames(3);
    std::vector<Store::OrderPtr> finished;
    store->OrderFinished.Add([&](const Store::OrderPtr& ended) { finished.push_back(ended); });

    store->Initialize(LogIn(), {{"userId", "ana"}});
    // Binding a new login reports the waiting order as finished at once, without another frame.
    EXPECT_THAT(finished, ElementsAre(order));
    EXPECT_TRUE(order->IsCancelled());

    // The purchase now succeeds with its order gone, so the store can only ask for a sync.
    answerDialog(true);
    EXPECT_TRUE(StepUntil([&] { return syncErrors == 1; }));
}

TEST_F(StoreTest, EachRestoreCarriesANewNonceAndIsAnswered) {
    StartBilling();
    StepFrames(2);
    int answers = 0;
    store->ItemsUpdated.Add([&] { ++answers; });
    // Two requests in a row, with no frame between them, must not be merged: each gets its own
    // answer.
    store->UpdateItems();
    store->UpdateItems();
    EXPECT_TRUE(StepUntil([&] { return answers == 2; }));
    // Searches from the newest call back, so the payload found is that of the second restore, with
    // the nonce counted up to 2.
    const auto payload = std::find_if(billing.Calls().rbegin(), billing.Calls().rend(),
                                      [](const auto& call) { return call.method == "SetCustomPayload"; });
    EXPECT_EQ(payload->arguments.At(0)["RestoreNonce"], "2");
}

TEST_F(StoreTest, ConsumingEverythingGoesOnPastASilentPlugIn) {
    StartBilling();
    billing.SetMode(Platform::StandIn::Mode::Silent);
    const auto consumed = [&] {
        return std::ranges::count(billing.Calls(), "Consume", &Platform::StandIn::Call::method);
    };
    store->ConsumeAllItems();
    StepSeconds(1.9);
    // Products are consumed one after another: without an answer, the store is still waiting on
    // the first after 1.9 seconds.
    EXPECT_EQ(consumed(), 1);
    billing.SetMode(Platform::StandIn::Mode::Succeed);
    StepSeconds(1.5);
    // The wait runs out within the next 1.5 seconds and the rest follow. The count equals the
    // number of products, so the unanswered one was not tried again.
    EXPECT_EQ(consumed(), std::ssize(GameCatalog::Get().Products()));
}

TEST(StoreItemPack, OpeningAddsToItsItems) {
    UseContent({{"a.yaml", R"(assets:
  title: {asset: LocalizationKey}
  coins: {asset: CurrencyItemData, titleKey: a/title}
  pack: {asset: StoreItemPackData, titleKey: a/title, items: [{item: a/coins, amount: 5}]}
)"}});
    const auto pack = Engine::Resources::Load<StoreItemPackData>("a/pack");
    // Opening twice adds 2 times 5 coins.
    pack->Open(2);
    EXPECT_EQ(pack->GetFirstItemOfType<CurrencyItemData>()->item->Amount(), 10);
    // Only one more coin would fit below the limit, but the pack adds 5.
    pack->Items()[0].item->SetAmount(ItemData::MaxQuantity - 1);
    EXPECT_FALSE(pack->CanOpen());
}

TEST_F(StoreTest, OffersShowTheirSavingAndFollowTheLeagueAndRank) {
    using Type = OfferItem::OfferType;
    StorePackData& pack = Pack("pack/offer-supply");
    const auto offer = [&](Type type, int index = 0) {
        return std::make_shared<OfferItem>(type, UniqueId::Generate(), pack,
                                           BuyableInfo{.hardCurrencyCost = 1200, .valueRatio = 1.25f},
                                           std::make_shared<Reward>(pack.Info().reward), index);
    };
    const auto main = offer(Type::Primary), recurring = offer(Type::Recurring);
    // A value ratio of 1.25 means a saving of 1 - 1 / 1.25, which is 20%, not 25%.
    EXPECT_EQ(main->GetFormattedValueRatio(), "20%");
    EXPECT_EQ(main->GetFormattedPrice(), "1 200");
    EXPECT_EQ(main->CanBuy(), OrderError::NotEnoughCurrency);
    EXPECT_EQ(main->GetOfferDisplayType(), OfferItem::OfferDisplayType::ChestAndSoft);
    EXPECT_EQ(recurring->GetOfferDisplayType(), OfferItem::OfferDisplayType::Unknown);

    // The temporary profile shares the offers, so the league's effect on the main offer outlasts
    // it. The recurring offer, built from the same pack, serves as the unchanged measure.
    User::OfferProfile{.mainOffers = {main}, .recurringOffers = {recurring}}.UpdateLeague(3);
    EXPECT_GT(main->GetChestsMinSoft(), recurring->GetChestsMinSoft());

    const auto last = offer(Type::Secondary, 4);
    EXPECT_TRUE(last->IsLocked());
    // Reaching exactly the unlock rank is enough to open the offer.
    player->SetRank(last->GetUnlockRank());
    EXPECT_FALSE(last->IsLocked());
}

TEST(Prices, TiersAndDiscountsGiveWholeAmounts) {
    // Up to tier 50 the examples fit 100 cents a tier less one; tier 52 gives 5999 and not 5199,
    // so the steps are wider from there.
    for (const auto [tier, cents] : {std::pair{0, 0}, {1, 99}, {50, 4999}, {52, 5999}, {86, 89999}, {200, 99999}})
        EXPECT_EQ(IapId::TierToCents(tier), cents);
    // A quarter off 10 coins leaves 7.5, which becomes 8. A discount of 1.5 would go below zero
    // and is held at 0.
    for (const auto [fraction, price] : {std::pair{0.25f, 8}, {1.5f, 0}}) {
        const BuyableInfo info{.softCurrencyCost = 10,
                               .discount = std::make_shared<Purchasing::SimpleDiscount>(fraction)};
        EXPECT_EQ(info.SoftCurrency().Value(), price);
    }
}

} // namespace
