/*
 * Buys from the store of a running back end, with real money through a signed receipt and with
 * gems through offers. A purchase takes two steps: the payment route gives an order id and a
 * receipt, and the delivery route exchanges them for the product. The tests change one part of
 * that exchange at a time, or move the clock past an offer's end, and check the error code and
 * that the balances stay as they were. One test stops the process and edits its database file to
 * stand for an older save.
 */
#include "backend/storage/Database.h"
#include "backend/store/Receipt.h"
#include "base/JsonMapping.h"
#include "data/Calibration.h"
#include "data/ContentKey.h"
#include "data/user/PrivateProfile.h"
#include "platform/crypto/Signature.h"
#include "server/api/GetOffersResponse.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "support/TestBackend.h"

using Routes = MetagameRoutes;

namespace {

// Built from a new reload at every call, so balances read through it are those that the back end
// holds at that moment.
std::shared_ptr<User::PrivateProfile> ModelOf(TestPlayer& player) {
    Calibration::InjectPackaged();
    return FromJson<HandlerResponses::UserProfileResponse>(player.Reload()).CreatePrivateProfile();
}

/// What the payment service answers: the order id and the signed receipt.
Json Paid(TestPlayer& player, const char* sku) {
    return player.Call(Routes::PayRoute, Json::Object({{"sku", sku}}));
}

// The player given here becomes the body's user id, but need not be the one who sends it; the
// tests use that to deliver in another's name.
Json Delivery(const TestPlayer& player, const char* sku, const Json& payment) {
    return Json::Object({{"sku", sku},
                         {"orderId", payment["orderId"]},
                         {"receipt", payment["receipt"]},
                         {"userId", ToJson(player.id)}});
}

HandlerResponses::GetOffersResponse OffersOf(TestPlayer& player) {
    return FromJson<HandlerResponses::GetOffersResponse>(player.Call(Routes::GetOffersRoute));
}

} // namespace

// A delivery needs a receipt signed by the back end whose product, order id and buyer all agree
// with the request. Each case breaks one of these, and only afterwards is the untouched payment
// delivered, once.
TEST(StoreBackend, DeliversOnlyASignedReceiptOnceAndOnlyToItsBuyerForItsProduct) {
    TestBackend backend;
    const auto player = backend.LogIn(), other = backend.LogIn();
    const int hard = ModelOf(*player)->HardCurrency();
    const Json payment = Paid(*player, "gems.bag");
    const std::string orderId = payment["orderId"].AsText();
    EXPECT_LE(orderId.size(), Backend::Receipt::MaxOrderIdLength);
    EXPECT_NE(Paid(*other, "gems.bag")["orderId"], payment["orderId"]);

    // Signs with a newly made key, so that even a receipt whose product, order and buyer are all
    // right differs from a genuine one in its signature.
    const auto receipt = [&](std::string sku, std::string order, UniqueId buyer) {
        return Backend::Receipt{std::move(sku), std::move(order), buyer, Clock::UtcNow()}.Sign(Crypto::NewSigningKey());
    };
    const auto changed = [&](const char* key, const Json& value) {
        // Works on a copy, because the original payment must still be good for the real delivery
        // at the end.
        Json changed = payment;
        changed.Set(key, value);
        return changed;
    };
    struct Attack {
        const char* what;
        TestPlayer& caller;
        Json body;
        const char* error;
    };
    // An order without a receipt, or with an oversized id, is refused as malformed with 400. Those
    // that are well formed but do not match their receipt or its buyer get 403.
    const Attack attacks[] = {
        {"an invented order", *player, Delivery(*player, "gems.bag", Json::Object({{"orderId", "order-1"}})),
         "ZRV-400"},
        {"a receipt of its own key", *player,
         Delivery(*player, "gems.bag", changed("receipt", receipt("gems.bag", orderId, player->id))), "ZRV-403"},
        {"a changed signature", *player,
         Delivery(*player, "gems.bag", changed("receipt", payment["receipt"].AsText() + "A")), "ZRV-403"},
        {"another order id", *player, Delivery(*player, "gems.bag", changed("orderId", "GB-2222222222222222")),
         "ZRV-403"},
        {"a dearer product", *player, Delivery(*player, "gems.vault", payment), "ZRV-403"},
        {"another player's receipt", *other, Delivery(*other, "gems.bag", payment), "ZRV-403"},
        {"for another player", *other, Delivery(*player, "gems.bag", payment), "ZRV-403"},
        {"a long order id", *player, Delivery(*player, "gems.bag", changed("orderId", std::string(100'000, '7'))),
         "ZRV-400"},
    };
    for (const Attack& attack : attacks)
        EXPECT_EQ(attack.caller.ErrorOf(Routes::DeliverPurchaseRoute, attack.body), attack.error) << attack.what;
    // No refused delivery paid anything. That the genuine one below still succeeds shows that they
    // did not use up the order either.
    EXPECT_EQ(ModelOf(*player)->HardCurrency(), hard);

    EXPECT_EQ(player->ErrorOf(Routes::DeliverPurchaseRoute, Delivery(*player, "gems.bag", payment)), "");
    EXPECT_EQ(player->ErrorOf(Routes::DeliverPurchaseRoute, Delivery(*player, "gems.bag", payment)), "ZRV-403");
    EXPECT_EQ(player->ErrorOf(Routes::PayRoute, Json::Object({{"sku", "gems.free"}})), "ZRV-404");
    // The bag holds 500 gems, and the repeated delivery has not added them again.
    EXPECT_EQ(ModelOf(*player)->HardCurrency(), hard + 500);
}

// Older saves kept every order id in the buyer's record; they still load, and the ids move to the indexed table.
TEST(StoreBackend, OrderIdsOfAnOldSaveMoveOutOfTheRecord) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    // The back end must have ended before its database file is edited here, and it starts again
    // only when the edit is done.
    backend.Process().Stop(std::chrono::seconds(20));
    const std::filesystem::path file = backend.DataFolder() / "private/players.db";
    const auto recordSize = [&] {
        // Opened for this one query and closed on return, so that no connection from the test is
        // left open when the back end restarts. The query has no condition because there is a
        // single player.
        Backend::Database database(file);
        return database.Scalar("SELECT length(record) FROM players").AsInt();
    };
    {
        Backend::Database database(file);
        Json record = Json::Parse(database.Scalar("SELECT record FROM players").AsText());
        Json notes = record["notes"];
        // Two ids: a short one to look up afterwards, and one of 100,000 characters that makes the
        // record's length tell whether the ids are still in it.
        notes.Set("StoreNotes",
                  Json::Object({{"transactions", Json::Array({"test-0123456789abcdef", std::string(100'000, 'x')})}}));
        // The notes were taken out as a copy, so they have to be put back for the change to reach
        // the record.
        record.Set("notes", notes);
        database.Run("UPDATE players SET record = ?", record.ToString());
    }
    EXPECT_GT(recordSize(), 100'000);
    backend.Restart();
    const auto player = backend.LogIn(token);
    EXPECT_EQ(player->ErrorOf(Routes::GetOffersRoute), "");
    // Stopped again so that the file can be read in its final state; the record must have shrunk
    // below the length of the long id alone.
    backend.Process().Stop(std::chrono::seconds(20));
    EXPECT_LT(recordSize(), 100'000);
    Backend::Database database(file);
    EXPECT_EQ(database.Scalar("SELECT buyer FROM delivered_orders WHERE id = 'test-0123456789abcdef'"),
              ToJson(player->id));
}

TEST(StoreBackend, RefusesAStaleBalanceAndEndedOffersChangingNothing) {
    TestBackend backend;
    const UniqueId token = backend.LogIn()->token;
    backend.Admin("grant all hard 1000");
    auto player = backend.LogIn(token);
    const Json elite = ToJson(ContentKey::IdOf("pack/offer-elite"));
    // Which main offer is on show depends on the day, so the test moves on one day if it starts on
    // the other one.
    if (ToJson(OffersOf(*player).primary.at(0).packId) != elite) {
        backend.Admin("clock 86400"); // the main offers take turns daily
        player = backend.LogIn(token);
    }
    ASSERT_EQ(ToJson(OffersOf(*player).primary.at(0).packId), elite);
    const UniqueId crate = OffersOf(*player).secondary->at(4).id;
    const auto before = ModelOf(*player);
    // The state hash is the two balances combined by exclusive or: 1000 gems and 200 coins would
    // give 800. One more than that stands for a client whose balances are out of date.
    const int hash = before->HardCurrency() ^ before->SoftCurrency();

    EXPECT_EQ(
        player->ErrorOf(Routes::BuyOfferRoute, Json::Object({{"offerId", ToJson(crate)}, {"stateHash", hash + 1}})),
        "ZRV-400");
    // A day later the crate's offer has ended. The balances have not changed, so the hash is still
    // right and the 404 can only be about the offer.
    backend.Admin("clock 86400");
    player = backend.LogIn(token);
    EXPECT_EQ(player->ErrorOf(Routes::BuyOfferRoute, Json::Object({{"offerId", ToJson(crate)}, {"stateHash", hash}})),
              "ZRV-404");
    // The payment goes through and its receipt is genuine, but the elite offer's day is over, so
    // the delivery is refused.
    EXPECT_EQ(
        player->ErrorOf(Routes::DeliverPurchaseRoute, Delivery(*player, "offer.elite", Paid(*player, "offer.elite"))),
        "ZRV-403");

    const auto after = ModelOf(*player);
    EXPECT_EQ(after->HardCurrency(), before->HardCurrency());
    EXPECT_EQ(after->SoftCurrency(), before->SoftCurrency());
    EXPECT_EQ(after->GetChestInventory().GetPendingChests().Count(), 0);
}

// Six matches played trigger the starter offer. The crate costs 60 gems, and a second purchase
// answers 403 rather than the 404 of an ended offer, because the crate stays listed, marked as
// claimed.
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
