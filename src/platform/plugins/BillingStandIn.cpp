#include "platform/plugins/BillingStandIn.h"

#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Text.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"

namespace Platform {

DESCRIBE(BillingStandIn::Listing, FIELDS(price, subscriptionDays))
DESCRIBE(BillingStandIn::Receipt, FIELDS(orderId, token, owner, expiration))
DESCRIBE(BillingStandIn::State, FIELDS(paying, receipts))

namespace {

/// A subscription is announced only after its order was claimed, or the buyer would count as a former VIP by then and
/// get no reward.
constexpr int FramesToClaimAnOrder = 3;

} // namespace

BillingStandIn::BillingStandIn() : StandIn("billing") {
    LoadStateInto(_state);
    for (const char* method : {"Init", "InitAmazon", "InitWithXiaomi", "InitWithCafeBazaar"})
        On(method, [this] { Start(); });
    On("IsAvailable", [this] { return _started; });
    On("SetCustomPayload", [this](const Json& arguments) { _payload = arguments.At(0); });
    On("SetCustomPlayerId", [] {});
    On("IsPayingUser", [this] { return _state.paying; });
    On("MarkPayingUser", [this] {
        _state.paying = true;
        Save();
    });

    On("UpdateProducts", [this] { Answer("onProductsUpdateFinished", "True"); });
    On("GetProduct", [this](const Json& arguments) { return ProductText(arguments.At(0).AsText()); });
    On("GetProductsList", [this] {
        std::vector<std::string> products;
        for (const std::string& sku : _catalog.Keys()) products.push_back(ProductText(sku));
        return Text::Join(products, "|");
    });

    for (const char* method : {"BuyProduct", "BuySubscription"})
        On(method, [this](const Json& arguments) { Buy(arguments.At(1).AsText()); });
    On("Consume", [this](const Json& arguments) { Consume(arguments.At(0).AsText()); });
    On("GetPurchase", [this](const Json& arguments) {
        const std::string& sku = arguments.At(0).AsText();
        const Receipt* receipt = _state.receipts.Find(sku);
        return receipt ? Format("{0};{1};{2}", sku, receipt->orderId, receipt->token) : "";
    });
    // Earlier purchases are not replayed: each was delivered already, and a replay would force a new login.
    On("UpdatePurchases", [this] {
        AnnounceSubscriptions();
        Answer("onPurchasesUpdateFinished", "True");
    });
    On("ResetSubscriptionExpirations", [this] {
        for (auto& [sku, receipt] : _state.receipts) receipt.expiration.reset();
        Save();
    });
}

void BillingStandIn::Start() {
    ReadJson(Json::Parse(Engine::Resources::Load<Engine::TextAsset>(CatalogResource)->text), _catalog);
    _started = true;
    Answer("onBillingStarted", "True");
}

void BillingStandIn::Buy(const std::string& sku) {
    const Purchase purchase{.sku = sku, .listing = _catalog.ValueOr(sku), .payload = _payload};
    if (!_catalog.Contains(sku)) return Report(purchase, "SKU_INVALID");
    if (!confirm) return Pay(purchase);
    confirm(purchase, [self = Ref(this), purchase](bool confirmed) {
        if (!self) return;
        if (confirmed)
            self->Pay(purchase);
        else
            self->Report(purchase, "USER_CANCELED");
    });
}

void BillingStandIn::Pay(const Purchase& purchase) {
    if (!pay) return Report(purchase, "FAILED");
    pay(purchase, [self = Ref(this), purchase](std::optional<Payment> payment) {
        if (!self) return;
        if (!payment) return self->Report(purchase, "FAILED");
        Purchase paid = purchase;
        paid.orderId = std::move(payment->orderId);
        paid.token = std::move(payment->receipt);
        self->Deliver(paid);
    });
}

void BillingStandIn::Deliver(const Purchase& purchase) {
    if (!deliver) return Report(purchase, "FAILED");
    deliver(purchase, [self = Ref(this), purchase](bool delivered) {
        if (!self) return;
        if (delivered)
            self->Complete(purchase);
        else
            self->Report(purchase, "RECEIPT_INVALID");
    });
}

void BillingStandIn::Complete(const Purchase& purchase) {
    Receipt receipt{purchase.orderId, purchase.token, UserId()};
    if (purchase.listing.subscriptionDays > 0)
        receipt.expiration = Clock::UtcNow().AddDays(purchase.listing.subscriptionDays);
    _state.receipts.Set(purchase.sku, receipt);
    _state.paying = true;
    Save();
    Report(purchase, "SUCCESS", receipt.expiration);
    if (receipt.expiration) AfterFrames(FramesToClaimAnOrder, [this] { AnnounceSubscriptions(); });
}

void BillingStandIn::Report(const Purchase& purchase, std::string_view result,
                            std::optional<DateTime> expiration) const {
    Answer("onPurchaseFinished",
           Format("{0};{1};{2};{3};{4};{5}", purchase.sku, purchase.orderId, purchase.token,
                  purchase.listing.subscriptionDays > 0, expiration ? expiration->UnixMilliseconds() : 0, result));
}

void BillingStandIn::Consume(const std::string& sku) {
    const bool owned = _state.receipts.Remove(sku);
    Save();
    Answer("onConsumeFinished", Format("{0};{1}", sku, owned));
}

/// Only to the player who bought them: the back end granted them to nobody else.
void BillingStandIn::AnnounceSubscriptions() const {
    for (const auto& [sku, receipt] : _state.receipts)
        if (receipt.expiration && receipt.owner == UserId())
            Answer("onSubscriptionExpirationUpdated", Format("{0};{1};{2};{3}", sku, receipt.orderId, receipt.token,
                                                             receipt.expiration->UnixMilliseconds()));
}

void BillingStandIn::AfterFrames(int frames, const std::function<void()>& action) {
    if (frames == 0) return action();
    Engine::RunNextFrame(std::make_shared<Engine::Operation>(), [self = Ref(this), frames, action] {
        if (self) self->AfterFrames(frames - 1, action);
    });
}

std::string BillingStandIn::ProductText(const std::string& sku) const {
    const Listing* listing = _catalog.Find(sku);
    return listing ? Format("{0};{0};{1}", sku, listing->price) : "";
}

std::string BillingStandIn::UserId() const {
    return _payload["userId"].IsText() ? _payload["userId"].AsText() : "";
}

void BillingStandIn::Answer(const char* method, const std::string& text) const {
    SendMessage("VexloBillingManagerBinding", method, text);
}

void BillingStandIn::Save() const {
    SaveState(ToJson(_state));
}

PLUGIN_STAND_IN(BillingStandIn)

} // namespace Platform
