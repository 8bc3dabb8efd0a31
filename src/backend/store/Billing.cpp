// Delivery of what was paid for with real money. The device's store asks for it, for the buyer, before it tells the
// game that the purchase succeeded. Only a receipt that the payment service signed, for this buyer and this product,
// is delivered, and each order id once, whoever asks.

#include "backend/server/Server.h"
#include "backend/store/Receipt.h"
#include "backend/store/StoreNotes.h"
#include "base/Files.h"
#include "data/GameCatalog.h"
#include "data/rewards/GameRewardData.h"
#include "data/store/StorePackData.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

using Category = StorePackData::PackCategory;

/// VIP lasts half a day past the end of the subscription, as the client reckons it.
constexpr double VipGraceHours = 12;

Ref<StorePackData> PackSoldAs(const std::string& sku) {
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs())
        if (pack->BuyInfo().ProductSku() == sku) return pack;
    return nullptr;
}

/// The offer of that pack that the player may still buy.
StoreNotes::Offer* OpenOffer(StoreNotes& notes, UniqueId packId) {
    const DateTime now = Clock::UtcNow();
    for (StoreNotes::Offer& offer : notes.offers)
        if (offer.packId == packId && !offer.claimed && !(offer.expiresAt && *offer.expiresAt <= now)) return &offer;
    return nullptr;
}

class Billing final : public Service {
public:
    explicit Billing(Server& server) : _server(server) {
        server.Data().Define("CREATE TABLE IF NOT EXISTS delivered_orders (id TEXT PRIMARY KEY, buyer TEXT NOT NULL,"
                             " delivered TEXT NOT NULL) WITHOUT ROWID");
        server.Serve(MetagameRoutes::DeliverPurchaseRoute, Server::Access::LoggedIn, this, &Billing::Deliver);
        server.Serve(MetagameRoutes::AdsRewardRoute, Server::Access::LoggedIn, this, &Billing::VideoWatched);
        server.PlayerLoaded.Add(this, [](Request& request, Player& player) { MoveOldOrders(request, player); });
    }

private:
    Json Deliver(Request& request) {
        Player& player = request.Caller();
        Demand(request.Argument<UniqueId>("userId") == player.Id(), "That purchase is another player's",
               Refusal::Forbidden);
        const auto sku = request.Argument<std::string>("sku");
        const auto orderId = request.Argument<std::string>("orderId");
        Demand(!orderId.empty() && orderId.size() <= Receipt::MaxOrderIdLength, "That is not an order id");
        const std::optional<Receipt> receipt = Receipt::Read(request.Argument<std::string>("receipt"), PaymentsKey());
        Demand(receipt && receipt->buyer == player.Id() && receipt->product == sku && receipt->orderId == orderId,
               "That receipt is not the payment service's for this purchase", Refusal::Forbidden);
        Demand(!request.Data()
                    .Run("INSERT OR IGNORE INTO delivered_orders VALUES (?, ?, ?) RETURNING id", orderId, player.Id(),
                         Clock::UtcNow().ToIso())
                    .empty(),
               "That order has been delivered already", Refusal::Forbidden);
        const Ref<StorePackData> pack = PackSoldAs(sku);
        Demand(static_cast<bool>(pack), "No pack is sold as that product", Refusal::NotFound);
        StoreNotes& notes = player.Notes<StoreNotes>();

        User::PrivateProfile& profile = player.Profile();
        if (pack->Category() == Category::Offer) {
            StoreNotes::Offer* offer = OpenOffer(notes, pack->GetUniqueId());
            Demand(offer != nullptr, "That offer has ended, or has been bought", Refusal::Forbidden);
            offer->claimed = true;
            profile.ApplyRewards(pack->Rewards());
        } else if (pack->Category() == Category::Subscription) {
            Subscribe(profile, sku, *pack);
        } else {
            profile.ApplyRewards(pack->Rewards());
        }
        return Request::Done();
    }

    /// Older saves kept the ids in the buyer's record, without bound; they join the table, where replays of them
    /// are refused as of any other order.
    static void MoveOldOrders(Request& request, Player& player) {
        std::vector<std::string>& old = player.Notes<StoreNotes>().transactions;
        for (const std::string& id : old)
            if (!id.empty() && id.size() <= Receipt::MaxOrderIdLength)
                request.Data().Run("INSERT OR IGNORE INTO delivered_orders VALUES (?, ?, ?)", id, player.Id(),
                                   Clock::UtcNow().ToIso());
        old.clear();
    }

    /// The public half of the payment service's key; read at first need, as that service makes it.
    const std::string& PaymentsKey() {
        if (_paymentsKey.empty()) _paymentsKey = Files::Read(Receipt::PublicKeyFile(_server.PrivateFolder()));
        return _paymentsKey;
    }

    /// Over the day's limit, or too soon after the last, a video earns nothing; that is no error.
    Json VideoWatched(Request& request) {
        User::PrivateProfile& profile = request.Caller().Profile();
        const DateTime now = Clock::UtcNow();
        if (!profile.Ads().CanWatch(now)) return Request::Done();
        const Ref<GameRewardData> prize = GameCatalog::Get().Rewards().ValueOr(_server.Rules().videoPrize);
        Demand(static_cast<bool>(prize), "There is no prize for videos", Refusal::NotFound);
        profile.Ads().CountVideo(now);
        profile.ApplyRewards(prize->Info().reward.Rewards());
        return Request::Done();
    }

    /// A first subscription brings its pack's reward; every one moves the end of VIP on.
    void Subscribe(User::PrivateProfile& profile, const std::string& sku, const StorePackData& pack) const {
        const int days = _server.Rules().subscriptionDays.ValueOr(sku, 0);
        Demand(days > 0, "That product is no subscription");
        if (!profile.HasBeenVip()) profile.ApplyRewards(pack.Rewards());
        const DateTime from = std::max(Clock::UtcNow(), profile.VipEndingDate());
        profile.SetVipEndingDate(from.AddDays(days).AddHours(VipGraceHours));
    }

    Server& _server;
    std::string _paymentsKey;
};

BACKEND_SERVICE(Billing);

} // namespace
} // namespace Backend
