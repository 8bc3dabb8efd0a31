#pragma once
#include "base/DateTime.h"
#include "base/Event.h"
#include "core/services/Parameters.h"

namespace Vexlo::Modules {

/// Buying with real money, over the billing plug-in. Answers come as events in a later frame.
/// Before `Initialize`, an operation does nothing and a question is answered with false or nothing.
class Iap {
public:
    struct IapEvent {
        bool success = false;
        std::string errorMessage;
    };
    struct ProductEvent : IapEvent {
        std::string productSku;
    };
    enum class TransactionError { None, Cancel, Fail };
    struct Transaction : ProductEvent {
        /// The platform's order id.
        std::string id;
        int quantity = 0;
        TransactionError error = TransactionError::None;
        bool isSubscription = false;
        DateTime subscriptionExpiration;
    };
    struct SubscriptionEvent {
        std::string sku;
        DateTime expiration;

        bool IsActive() const;
    };
    struct ProductInfo {
        std::string name, sku;
        /// As the platform shows it to the player.
        std::string price;
    };

    static inline Event<const IapEvent&> InitializedEvent, ProductsUpdateEvent;
    /// The owned purchases were refreshed.
    static inline Event<const IapEvent&> ItemUpdateEvent;
    /// A purchase ended, in whatever way.
    static inline Event<const Transaction&> PurchaseEvent;
    static inline Event<const SubscriptionEvent&> SubscriptionUpdateEvent;
    static inline Event<const ProductEvent&> ConsumeEvent;

    /// Only the first call counts. The payload travels with every purchase.
    static void Initialize(const std::vector<std::string>& itemIds, const Parameters& payload);
    static bool Initialized();
    static void SetPayload(const Parameters& payload);
    static bool CanMakePayments();

    /// Throws for any quantity but 1.
    static void Buy(const std::string& itemId, const std::string& placement, int quantity = 1,
                    const Parameters& analyticsParameters = {});
    static void BuySubscription(const std::string& itemId, const std::string& placement,
                                const std::vector<std::string>& subscriptionIdsToReplace = {},
                                const Parameters& analyticsParameters = {});
    static void ConsumeItem(const std::string& itemId);
    static bool HasProduct(const std::string& itemId);

    /// Empty while the product has not loaded.
    static std::string GetItemPrice(const std::string& itemId);
    /// Nothing before `Initialize`, or when the plug-in has no list.
    static std::optional<std::vector<ProductInfo>> GetProductsList();
    static void UpdateItems();
    static void UpdateProducts();
    static void UpdateSubscription();
    static void ResetSubscriptionExpirations();

    /// Before `Initialize` this is what an earlier run learnt.
    static bool IsPayingUser();
    static void MarkAsPayingUser();
    static void UpdatePlayerId();
};

} // namespace Vexlo::Modules
