#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "data/ContentKey.h"
#include "data/user/PrivateProfile.h"
#include "server/api/GetOffersResponse.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "support/TestBackend.h"

using Routes = MetagameRoutes;

namespace {

std::shared_ptr<User::PrivateProfile> ModelOf(TestPlayer& player) {
    Calibration::InjectPackaged();
    return FromJson<HandlerResponses::UserProfileResponse>(player.Reload()).CreatePrivateProfile();
}

Json Delivery(const TestPlayer& player, const char* sku, const char* orderId) {
    return Json::Object({{"sku", sku}, {"orderId", orderId}, {"userId", ToJson(player.id)}});
}

HandlerResponses::GetOffersResponse OffersOf(TestPlayer& player) {
    return FromJson<HandlerResponses::GetOffersResponse>(player.Call(Routes::GetOffersRoute));
}

} // namespace

TEST(StoreBackend, DeliversEachTransactionOnceAndOnlyToItsBuyer) {
    TestBackend backend;
    const auto player = backend.LogIn();
    const int hard = ModelOf(*player)->HardCurrency();

    EXPECT_EQ(player->ErrorOf(Routes::DeliverPurchaseRoute, Delivery(*player, "gems.bag", "order-1")), "");
    EXPECT_EQ(player->ErrorOf(Routes::DeliverPurchaseRoute, Delivery(*player, "gems.bag", "order-1")), "ZRV-403");
    const auto other = backend.LogIn();
    EXPECT_EQ(other->ErrorOf(Routes::DeliverPurchaseRoute, Delivery(*player, "gems.bag", "order-2")), "ZRV-403");
    EXPECT_EQ(ModelOf(*player)->HardCurrency(), hard + 500);
}

TEST(StoreBackend, RefusesAStaleBalanceAndEndedOffersChangingNothing) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("grant all hard 1000");
    auto player = backend.LogIn(token);
    const Json elite = ToJson(ContentKey::IdOf("pack/offer-elite"));
    if (ToJson(OffersOf(*player).primary.at(0).packId) != elite) {
        backend.Admin("clock 86400"); // the main offers take turns daily
        player = backend.LogIn(token);
    }
    ASSERT_EQ(ToJson(OffersOf(*player).primary.at(0).packId), elite);
    const UniqueId crate = OffersOf(*player).secondary->at(4).id;
    const auto before = ModelOf(*player);
    const int hash = before->HardCurrency() ^ before->SoftCurrency();

    EXPECT_EQ(
        player->ErrorOf(Routes::BuyOfferRoute, Json::Object({{"offerId", ToJson(crate)}, {"stateHash", hash + 1}})),
        "ZRV-400");
    backend.Admin("clock 86400");
    player = backend.LogIn(token);
    EXPECT_EQ(player->ErrorOf(Routes::BuyOfferRoute, Json::Object({{"offerId", ToJson(crate)}, {"stateHash", hash}})),
              "ZRV-404");
    EXPECT_EQ(player->ErrorOf(Routes::DeliverPurchaseRoute, Delivery(*player, "offer.elite", "order-3")), "ZRV-403");

    const auto after = ModelOf(*player);
    EXPECT_EQ(after->HardCurrency(), before->HardCurrency());
    EXPECT_EQ(after->SoftCurrency(), before->SoftCurrency());
    EXPECT_EQ(after->GetChestInventory().GetPendingChests().Count(), 0);
}

TEST(StoreBackend, SellsAnOfferOnceAndMakesAOneTimeOfferWhenItsTriggerFires) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("grant all hard 1000");
    backend.Admin("grant all matches 6");
    const auto player = backend.LogIn(token);
    const int hard = ModelOf(*player)->HardCurrency();
    const auto offers = OffersOf(*player);
    ASSERT_EQ(offers.oneTime.size(), 1u);
    EXPECT_EQ(ToJson(offers.oneTime[0].packId), ToJson(ContentKey::IdOf("pack/offer-starter")));
    EXPECT_FALSE(offers.oneTime[0].expiresAt); // its time runs from when it is first seen
    EXPECT_EQ(offers.secondary->size(), 5u);

    const Json crate = Json::Object({{"offerId", ToJson(offers.secondary->at(4).id)}});
    EXPECT_EQ(player->ErrorOf(Routes::BuyOfferRoute, crate), "");
    EXPECT_EQ(ModelOf(*player)->HardCurrency(), hard - 60);
    EXPECT_EQ(player->ErrorOf(Routes::BuyOfferRoute, crate), "ZRV-403");
    EXPECT_TRUE(OffersOf(*player).secondary->at(4).claimed);
}
