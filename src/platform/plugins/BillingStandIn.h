#pragma once
#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "base/Ref.h"
#include "platform/plugins/StandIn.h"

namespace Platform {

/// The device's store. No money moves: a purchase is confirmed by the player, paid to the back end's payment service,
/// which signs its receipt, delivered by the back end against that receipt, and only then reported as a success.
class BillingStandIn final : public StandIn, public Tracked {
public:
    static constexpr const char* ClassName = "com.vexlo.libs.billing.engine.BillingWrapper";
    /// A `TextAsset` that maps each product id to its `Listing`.
    static constexpr const char* CatalogResource = "calibration/billing";

    struct Listing {
        DESCRIBED(Listing)
        /// As the player sees it.
        std::string price;
        /// 0 for anything but a subscription.
        int subscriptionDays = 0;
    };

    struct Purchase {
        /// The order id and the token (the signed receipt) come with the payment.
        std::string sku, orderId, token;
        Listing listing;
        /// The game's; its "userId" says whose purchase this is.
        Json payload;
    };
    struct Payment {
        std::string orderId, receipt;
    };

    /// Calls `done` exactly once, at once or later.
    using Step = std::function<void(const Purchase& purchase, std::function<void(bool succeeded)> done)>;
    using PayStep = std::function<void(const Purchase& purchase, std::function<void(std::optional<Payment>)> done)>;

    BillingStandIn();

    /// Asks the player. Without it every purchase counts as confirmed.
    Step confirm;
    /// Has the payment service take the payment; nothing when it refuses. Without it every purchase fails.
    PayStep pay;
    /// Has the back end grant the product. Without it every purchase fails.
    Step deliver;

    // What outlives the run.
    struct Receipt {
        DESCRIBED(Receipt)
        std::string orderId, token;
        /// The "userId" that bought it.
        std::string owner;
        /// Of a subscription.
        std::optional<DateTime> expiration;
    };
    struct State {
        DESCRIBED(State)
        bool paying = false;
        /// By product id, until it is consumed.
        OrderedMap<std::string, Receipt> receipts;
    };

private:
    void Start();
    void Buy(const std::string& sku);
    void Pay(const Purchase& purchase);
    void Deliver(const Purchase& purchase);
    void Complete(const Purchase& purchase);
    void Report(const Purchase& purchase, std::string_view result, std::optional<DateTime> expiration = {}) const;
    void Consume(const std::string& sku);
    void AnnounceSubscriptions() const;
    void AfterFrames(int frames, const std::function<void()>& action);
    std::string ProductText(const std::string& sku) const;
    std::string UserId() const;
    void Answer(const char* method, const std::string& text) const;
    void Save() const;

    bool _started = false;
    OrderedMap<std::string, Listing> _catalog;
    Json _payload;
    State _state;
};

} // namespace Platform
