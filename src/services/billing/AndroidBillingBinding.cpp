/*
 * Carries billing calls to the plug-in's Java wrapper and turns its text messages back into typed
 * events. One of the Initialize methods has to come first: through Start it names the receiving
 * object and creates the wrapper that Call needs. Queries return their answer directly, while the
 * outcomes of purchases, updates and consumption arrive later through the on... methods. Both ways
 * use texts with fields split by ';', and one that cannot be read is logged and yields nothing.
 */
#include "services/billing/AndroidBillingBinding.h"

#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/services/AndroidUtils.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"

namespace Vexlo::Modules::IAPModule {

// The plug-in addresses these methods by name, so a rename here has to match the name that it
// sends.
DESCRIBE(AndroidBillingBinding,
         METHODS(onBillingStarted, onProductsUpdateFinished, onPurchasesUpdateFinished, onPurchaseFinished,
                 onSubscriptionExpirationUpdated, onConsumeFinished, onCancelProduct, onRefundProduct, onException),
         ADDED_BY_CODE)

namespace {

using AndroidUtils::HashMapFromDictionary;
using Binding = AndroidBillingBinding;

constexpr bool DebugPlugin = false;

/// The plug-in's wrapper class, from the first start on.
std::optional<Platform::PluginClass> AndroidBillingHelper;

// Drops the wrapper on a reset, after which calls do nothing again until the next start.
ENGINE_ON_RESET([] { AndroidBillingHelper.reset(); })

template <class Result = void, class... Args> Result Call(const char* method, const Args&... arguments) {
    // Without a wrapper the answer is a default value: false for a bool, an empty text for a
    // string. The query methods rely on this to report nothing before the start.
    return AndroidBillingHelper ? AndroidBillingHelper->Call<Result>(method, arguments...) : Result();
}

// Common to all the stores. The activity goes first and the debug flag last, with the store's own
// arguments between them as JSON, so their order in each Initialize method is the order that the
// plug-in gets.
template <class... Args> void Start(const char* method, const Args&... arguments) {
    // The object gets its name before the plug-in starts, since that is the name its messages are
    // sent to.
    Binding::Instance()->GetObject().SetName("VexloBillingManagerBinding");
    // In the editor no wrapper is made, so later calls stay without effect there.
    if (Engine::Application::IsEditor()) return;
    // A second start keeps the existing wrapper and only calls the start method again.
    if (!AndroidBillingHelper) AndroidBillingHelper.emplace("com.vexlo.libs.billing.engine.BillingWrapper");
    Call(method, Platform::CurrentActivity(), ToJson(arguments)..., DebugPlugin);
}

/// Nothing, after logging it, for a text whose fields `parse` cannot read.
template <class Parse> auto ParseFields(const std::string& text, Parse parse) {
    using Parsed = std::optional<std::invoke_result_t<Parse, const Binding::Texts&>>;
    // The parsers read fields with at(), which throws when one is missing. Catching it here turns
    // a short text into an empty result instead of letting the exception out of a message handler.
    try {
        return Parsed(parse(Text::Split(text, ';')));
    } catch (const std::exception&) {
        // The text may hold a purchase token, so it stays out of the log.
        Log::Error("IAP: a message of the billing plug-in is malformed");
        return Parsed();
    }
}

// Shared by the messages that only tell success or failure. Just the first field is read, and
// further ones are ignored.
void RaiseOutcome(const Event<bool>& event, const std::string& text) {
    if (!event.HasHandlers()) return;
    if (const auto success = ParseFields(text, [](const auto& fields) { return ParseBool(fields.at(0)); }))
        event.Raise(*success);
}

/// Whole seconds, the remainder dropped toward zero. A count outside the calendar reads as no date, like any other
/// text that is no count, so that a purchase is not lost over its expiration.
DateTime ParseExpiration(const std::string& milliseconds) {
    if (const auto number = TryParseInt64(milliseconds)) {
        try {
            // The plug-in counts in milliseconds: 1700000000999 becomes 1700000000 seconds, and
            // -1500 becomes -1.
            return DateTime::FromUnixSeconds(*number / 1000);
        } catch (const Error&) {
        }
    }
    Log::Error("IAP: Couldn't parse to new subscription expiration date to float!");
    // Reached both by a text that is no number and by a date out of range, since the catch above
    // falls through to here.
    return DateTime::MinValue();
}

std::optional<Iap::ProductInfo> ParseProduct(const std::string& text) {
    const Binding::Texts fields = Text::Split(text, ';');
    // Fields after the third are ignored, so "a;b;c;d" still gives a product, while "a;b" gives
    // none and a warning.
    if (fields.size() >= 3) return Iap::ProductInfo{fields[0], fields[1], fields[2]};
    if (text.empty())
        Log::Warning("IAP: missing or invalid product information from native call");
    else
        Log::Warning("IAP: missing parameters coming from native call");
    return std::nullopt;
}

} // namespace

void Binding::Initialize(const std::string& googleKey, const Texts& productList, const Texts& validatorSkuWhiteList) {
    Start("Init", googleKey, productList, validatorSkuWhiteList);
}

void Binding::InitializeForAmazon(const Texts& productList, const Texts& validatorSkuWhiteList) {
    Start("InitAmazon", productList, validatorSkuWhiteList);
}

void Binding::InitializeForXiaomi(const std::string& appId, const std::string& key, const Texts& consumablesProductList,
                                  const Texts& nonConsumablesProductList) {
    Start("InitWithXiaomi", appId, key, consumablesProductList, nonConsumablesProductList);
}

void Binding::InitializeForCafeBazaar(const std::string& key, const Texts& productList,
                                      const Texts& validatorSkuWhiteList) {
    Start("InitWithCafeBazaar", key, productList, validatorSkuWhiteList);
}

void Binding::SetPayload(const Parameters& payload) {
    Call("SetCustomPayload", HashMapFromDictionary(payload));
}

void Binding::SetPlayerId(const std::string& playerId) {
    // An empty id is not passed on, so an id set earlier is not overwritten with an empty one.
    if (!playerId.empty()) Call("SetCustomPlayerId", playerId);
}

void Binding::MarkAsPayingUser() {
    Call("MarkPayingUser");
}

bool Binding::IsBillingIsAvailable() {
    return Call<bool>("IsAvailable");
}

bool Binding::IsPayingUser() {
    return Call<bool>("IsPayingUser");
}

void Binding::BuyProduct(const std::string& productId, const std::string& placement,
                         const Parameters& analyticsParameters) {
    Call("BuyProduct", Platform::CurrentActivity(), productId, placement, HashMapFromDictionary(analyticsParameters));
}

void Binding::BuySubscription(const std::string& productId, const std::string& placement,
                              const Texts& subscriptionIdsToReplace, const Parameters& analyticsParameters) {
    // Unlike a plain product, a subscription also sends the ids that it replaces, as JSON after
    // the analytics map.
    Call("BuySubscription", Platform::CurrentActivity(), productId, placement,
         HashMapFromDictionary(analyticsParameters), ToJson(subscriptionIdsToReplace));
}

void Binding::ConsumeProduct(const std::string& productId) {
    Call("Consume", productId);
}

void Binding::UpdatePurchases() {
    Call("UpdatePurchases");
}

void Binding::UpdateProducts() {
    Call("UpdateProducts");
}

void Binding::ResetSubscriptionExpirations() {
    Call("ResetSubscriptionExpirations");
}

std::optional<Iap::ProductInfo> Binding::GetProduct(const std::string& productId) {
    return ParseProduct(Call<std::string>("GetProduct", productId));
}

std::optional<std::vector<Iap::ProductInfo>> Binding::GetProductsList() {
    const auto list = Call<std::string>("GetProductsList");
    // An empty answer, also the one given without a wrapper, means no list. A list whose entries
    // are all unreadable gives an empty vector instead.
    if (list.empty()) return std::nullopt;
    std::vector<Iap::ProductInfo> products;
    // Products are split by '|' and their fields by ';'. From "a;b;c|d;e" only the first product
    // is kept; the second lacks a field and is skipped with a warning.
    for (const std::string& entry : Text::Split(list, '|'))
        if (const auto product = ParseProduct(entry)) products.push_back(*product);
    return products;
}

std::optional<Binding::PurchaseInfo> Binding::GetPurchase(const std::string& productId) {
    const auto text = Call<std::string>("GetPurchase", productId);
    // Tested before parsing, so that a product without a purchase is not logged as a malformed
    // message.
    if (text.empty()) return std::nullopt;
    // Only the sku, order id and token are filled in here; isSubscription stays false and the
    // expiration keeps its default.
    return ParseFields(text,
                       [](const Texts& fields) { return PurchaseInfo{fields.at(0), fields.at(1), fields.at(2)}; });
}

void Binding::onBillingStarted(const std::string& text) {
    RaiseOutcome(OnBillingStarted, text);
}

void Binding::onProductsUpdateFinished(const std::string& text) {
    RaiseOutcome(OnProductsUpdateFinished, text);
}

void Binding::onPurchasesUpdateFinished(const std::string& text) {
    RaiseOutcome(OnPurchasesUpdateFinished, text);
}

void Binding::onPurchaseFinished(const std::string& text) {
    if (!OnPurchaseFinished.HasHandlers()) return;
    // Six fields are needed, in this order: sku, order id, token, subscription flag, expiration
    // and result. An unreadable expiration becomes DateTime::MinValue, so the purchase is still
    // raised.
    const auto purchase = ParseFields(text, [](const Texts& fields) {
        const PurchaseInfo info{fields.at(0), fields.at(1), fields.at(2), ParseBool(fields.at(3)),
                                ParseExpiration(fields.at(4))};
        // Upper case is needed to match the names of PurchaseResult, so "success" reads as
        // SUCCESS.
        return std::pair(info, ParseEnum<PurchaseResult>(Text::ToUpper(fields.at(5))));
    });
    if (purchase) OnPurchaseFinished.Raise(purchase->first, purchase->second);
}

void Binding::onSubscriptionExpirationUpdated(const std::string& text) {
    // An empty text is dropped without a log entry, unlike one that is malformed.
    if (text.empty() || !OnSubscriptionUpdated.HasHandlers()) return;
    const auto subscription = ParseFields(text, [](const Texts& fields) {
        return SubscriptionInfo{fields.at(0), fields.at(1), fields.at(2), ParseExpiration(fields.at(3))};
    });
    if (subscription) OnSubscriptionUpdated.Raise(*subscription);
}

void Binding::onConsumeFinished(const std::string& text) {
    if (!OnConsumeFinished.HasHandlers()) return;
    // The two fields are the product's sku and whether it was consumed.
    const auto consumed =
        ParseFields(text, [](const Texts& fields) { return std::pair(fields.at(0), ParseBool(fields.at(1))); });
    if (consumed) OnConsumeFinished.Raise(consumed->first, consumed->second);
}

} // namespace Vexlo::Modules::IAPModule
