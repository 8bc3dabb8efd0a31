/*
 * Offers the game a store interface on top of the Android billing binding. Initialize checks the
 * key, hooks the binding's events and starts the plug-in; after that, requests go down through the
 * binding and answers come back as Iap events. The `initialized` flag guards most requests, which
 * otherwise log an error and do nothing. Whether the player has paid is also remembered in the
 * preferences, so it can be asked before the start.
 */
#include "services/billing/Iap.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/services/AppDateTime.h"
#include "core/services/PlayerProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"
#include "services/billing/AndroidBillingBinding.h"
#include "services/billing/IapData.h"

namespace Vexlo::Modules {

namespace IAPModule {
DESCRIBE(IapData, FIELDS(AndroidPublicKey, XiaomiAppId, XiaomiAndroidPublicKey, CafeBazaarAndroidPublicKey, ItemId,
                         SubscriptionId, SubscriptionIdUpgrade))
}

namespace {

using Binding = IAPModule::AndroidBillingBinding;

// The presence of the key is what counts, not its value. It is written only once the plug-in has
// confirmed a paying user.
constexpr const char* KeyIsPayingUser = "Vexlo.Iap.IsPayingUserCache";

bool initialized = false;

// Lets Initialize run again after a reset, in step with the binding, which drops its wrapper then.
ENGINE_ON_RESET([] { initialized = false; })

bool Ready() {
    if (!initialized) Log::Error("Iap: You must call Initialize before using the Iap class");
    return initialized;
}

// Turns the plug-in's result into a transaction. USER_CANCELED becomes Cancel, and each other
// failure becomes Fail with the result's name as its message: PRODUCT_ALREADY_OWNED, for example,
// gives Fail and "PRODUCT_ALREADY_OWNED".
void RaisePurchase(const Binding::PurchaseInfo& info, Binding::PurchaseResult result) {
    Iap::Transaction transaction;
    transaction.success = result == Binding::PurchaseResult::SUCCESS;
    transaction.productSku = info.sku;
    transaction.id = info.orderId;
    // Buy accepts no other quantity.
    transaction.quantity = 1;
    transaction.isSubscription = info.isSubscription;
    transaction.subscriptionExpiration = info.subscriptionExpiration;
    if (!transaction.success) {
        const bool cancelled = result == Binding::PurchaseResult::USER_CANCELED;
        transaction.error = cancelled ? Iap::TransactionError::Cancel : Iap::TransactionError::Fail;
        transaction.errorMessage = EnumName(result);
        Log::Error("IAP error: Puchase failed with error {}", transaction.errorMessage);
    }
    Iap::PurchaseEvent.Raise(transaction);
}

// Used for the plug-in's separate cancel message, which brings only the product id, so order id
// and error message are not set.
void RaiseCancelled(const std::string& productId) {
    Iap::Transaction transaction;
    transaction.productSku = productId;
    transaction.error = Iap::TransactionError::Cancel;
    Iap::PurchaseEvent.Raise(transaction);
}

// Registers all handlers under the binding object. It has to run before the plug-in starts,
// because the binding discards most messages that arrive while nobody listens.
void HookBinding() {
    const Binding* binding = &*Binding::Instance();
    Binding::OnBillingStarted.Add(binding, [](bool success) { Iap::InitializedEvent.Raise({success}); });
    Binding::OnProductsUpdateFinished.Add(binding, [](bool success) { Iap::ProductsUpdateEvent.Raise({success}); });
    Binding::OnPurchasesUpdateFinished.Add(binding, [](bool success) { Iap::ItemUpdateEvent.Raise({success}); });
    Binding::OnPurchaseFinished.Add(binding, [](const auto& info, auto result) { RaisePurchase(info, result); });
    Binding::OnCancelProduct.Add(binding, [](const std::string& sku) { RaiseCancelled(sku); });
    Binding::OnConsumeFinished.Add(
        binding, [](const std::string& sku, bool success) { Iap::ConsumeEvent.Raise({{success}, sku}); });
    Binding::OnSubscriptionUpdated.Add(binding, [](const Binding::SubscriptionInfo& info) {
        Iap::SubscriptionUpdateEvent.Raise({info.sku, info.expiration});
    });
    // Keeps the plug-in's player id current when it changes after the start.
    PlayerProfile::PlayerIdChanged().Add(binding, [] { Iap::UpdatePlayerId(); });
}

} // namespace

bool Iap::SubscriptionEvent::IsActive() const {
    // A subscription that ends at exactly this moment is no longer active.
    return expiration > AppDateTime::UtcNow();
}

void Iap::Initialize(const std::vector<std::string>& itemIds, const Parameters& payload) {
    // A repeated call does nothing at all, so its item ids and payload are not used and the
    // handlers are not added twice.
    if (initialized) return;
    const std::string key = Text::Trim(ModuleData::Held<IAPModule::IapData>().AndroidPublicKey);
    // Thrown before anything is hooked or started, so a later call can try again. The key is
    // trimmed first, so one of blanks alone counts as missing.
    if (key.empty()) throw Error("IAP Error: Android Public Key must be defined in the IAP Data");
    HookBinding();
    // The same ids serve as the product list and as the validator's white list.
    Binding::Initialize(key, itemIds, itemIds);
    // Payload and player id follow the start, because the binding ignores calls until its wrapper
    // exists.
    SetPayload(payload);
    UpdatePlayerId();
    // Says that the start was requested. Whether billing really came up is told later by
    // InitializedEvent.
    initialized = true;
}

bool Iap::Initialized() {
    return initialized;
}

void Iap::SetPayload(const Parameters& payload) {
    Binding::SetPayload(payload);
}

bool Iap::CanMakePayments() {
    return Ready() && Binding::IsBillingIsAvailable();
}

void Iap::Buy(const std::string& itemId, const std::string& placement, int quantity,
              const Parameters& analyticsParameters) {
    if (!Ready()) return;
    // Checked after Ready, so before Initialize a wrong quantity is only logged as a missing start
    // and does not throw.
    if (quantity != 1)
        throw Error(ErrorKind::NotSupported, "IAP Exception: Buying in quantity is not supported in Android!");
    Binding::BuyProduct(itemId, placement, analyticsParameters);
}

void Iap::BuySubscription(const std::string& itemId, const std::string& placement,
                          const std::vector<std::string>& subscriptionIdsToReplace,
                          const Parameters& analyticsParameters) {
    if (Ready()) Binding::BuySubscription(itemId, placement, subscriptionIdsToReplace, analyticsParameters);
}

void Iap::ConsumeItem(const std::string& itemId) {
    if (Ready()) Binding::ConsumeProduct(itemId);
}

bool Iap::HasProduct(const std::string& itemId) {
    // Needs no Ready check: before the start the binding finds no purchase and the answer is
    // false.
    return Binding::GetPurchase(itemId).has_value();
}

std::string Iap::GetItemPrice(const std::string& itemId) {
    // Empty both before the start and for a product that the plug-in does not know.
    return Ready() ? Binding::GetProduct(itemId).value_or(ProductInfo{}).price : "";
}

std::optional<std::vector<Iap::ProductInfo>> Iap::GetProductsList() {
    return Ready() ? Binding::GetProductsList() : std::nullopt;
}

void Iap::UpdateItems() {
    if (Ready()) Binding::UpdatePurchases();
}

void Iap::UpdateProducts() {
    if (Ready()) Binding::UpdateProducts();
}

void Iap::UpdateSubscription() {
    Binding::UpdatePurchases();
}

void Iap::ResetSubscriptionExpirations() {
    if (Ready()) Binding::ResetSubscriptionExpirations();
}

bool Iap::IsPayingUser() {
    // Before the start the remembered answer is used. Afterwards the plug-in decides, and its yes
    // is stored for the next launch.
    if (!initialized) return Engine::Preferences::Has(KeyIsPayingUser);
    const bool paying = Binding::IsPayingUser();
    if (paying) Engine::Preferences::SetInt(KeyIsPayingUser, 1);
    return paying;
}

void Iap::MarkAsPayingUser() {
    // The plug-in is told only if the player is not yet known as paying. The preference is not
    // written here but by a later IsPayingUser call that gets a yes.
    if (!IsPayingUser()) Binding::MarkAsPayingUser();
}

void Iap::UpdatePlayerId() {
    Binding::SetPlayerId(PlayerProfile::PlayerId());
}

} // namespace Vexlo::Modules
