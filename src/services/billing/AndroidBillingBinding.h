#pragma once
#include "core/Singleton.h"
#include "services/billing/Iap.h"

namespace Vexlo::Modules::IAPModule {

/// The only bridge to the billing plug-in: calls go to its wrapper class, and its answers come as messages to this
/// object. Until it is initialised a call does nothing, and a question is answered with false or nothing.
class AndroidBillingBinding final : public AutoCreateManager<AndroidBillingBinding> {
    ENGINE_COMPONENT(AndroidBillingBinding)

public:
    using Texts = std::vector<std::string>;

    enum class PurchaseResult { SUCCESS, SKU_INVALID, FAILED, PRODUCT_ALREADY_OWNED, RECEIPT_INVALID, USER_CANCELED };

    struct PurchaseInfo {
        std::string sku, orderId, token;
        bool isSubscription = false;
        DateTime subscriptionExpiration;
    };
    struct SubscriptionInfo {
        std::string sku, orderId, token;
        DateTime expiration;
    };

    /// Whether it succeeded.
    static inline Event<bool> OnBillingStarted, OnProductsUpdateFinished, OnPurchasesUpdateFinished;
    static inline Event<const PurchaseInfo&, PurchaseResult> OnPurchaseFinished;
    static inline Event<const SubscriptionInfo&> OnSubscriptionUpdated;
    static inline Event<const std::string&, bool> OnConsumeFinished;
    static inline Event<const std::string&> OnCancelProduct, OnRefundProduct;

    // One start for each store that the plug-in knows.
    static void Initialize(const std::string& googleKey, const Texts& productList, const Texts& validatorSkuWhiteList);
    static void InitializeForAmazon(const Texts& productList, const Texts& validatorSkuWhiteList);
    static void InitializeForXiaomi(const std::string& appId, const std::string& key,
                                    const Texts& consumablesProductList, const Texts& nonConsumablesProductList);
    static void InitializeForCafeBazaar(const std::string& key, const Texts& productList,
                                        const Texts& validatorSkuWhiteList);

    static void SetPayload(const Parameters& payload);
    static void SetPlayerId(const std::string& playerId);
    static void MarkAsPayingUser();
    static bool IsBillingIsAvailable();
    static bool IsPayingUser();

    static void BuyProduct(const std::string& productId, const std::string& placement,
                           const Parameters& analyticsParameters);
    static void BuySubscription(const std::string& productId, const std::string& placement,
                                const Texts& subscriptionIdsToReplace, const Parameters& analyticsParameters);
    static void ConsumeProduct(const std::string& productId);
    static void UpdatePurchases();
    static void UpdateProducts();
    static void ResetSubscriptionExpirations();

    static std::optional<Iap::ProductInfo> GetProduct(const std::string& productId);
    /// Nothing when the plug-in gives no list at all.
    static std::optional<std::vector<Iap::ProductInfo>> GetProductsList();
    static std::optional<PurchaseInfo> GetPurchase(const std::string& productId);

private:
    // The plug-in's messages, by its names. A text that does not parse raises nothing, and with nobody listening a
    // text is not even read.
    void onBillingStarted(const std::string& text);
    void onProductsUpdateFinished(const std::string& text);
    void onPurchasesUpdateFinished(const std::string& text);
    void onPurchaseFinished(const std::string& text);
    void onSubscriptionExpirationUpdated(const std::string& text);
    void onConsumeFinished(const std::string& text);
    void onCancelProduct(const std::string& productId) { OnCancelProduct.Raise(productId); }
    void onRefundProduct(const std::string& productId) { OnRefundProduct.Raise(productId); }
    void onException(const std::string&) {}
};

ENUM_NAMES(AndroidBillingBinding::PurchaseResult, SUCCESS, SKU_INVALID, FAILED, PRODUCT_ALREADY_OWNED, RECEIPT_INVALID,
           USER_CANCELED)

} // namespace Vexlo::Modules::IAPModule
