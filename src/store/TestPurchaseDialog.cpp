#include "store/TestPurchaseDialog.h"

#include "app/App.h"
#include "base/Fields.h"
#include "data/GameCatalog.h"
#include "data/store/StorePackData.h"
#include "engine/ui/Label.h"
#include "platform/plugins/BillingStandIn.h"
#include "server/api/MetagameHandlerClient.h"

using Platform::BillingStandIn;

DESCRIBE(TestPurchaseDialog, FIELDS(_dialog, _product, _price), METHODS(Confirm, Cancel))

namespace {

// Falls back to the SKU itself when no pack sells it.
std::string ProductTitle(const std::string& sku) {
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs())
        if (pack->BuyInfo().ProductSku() == sku) return pack->Title();
    return sku;
}

} // namespace

void TestPurchaseDialog::OnCreated() {
    _dialog->SetActive(false);
    BillingStandIn& billing = Platform::StandIn::Get<BillingStandIn>();
    // The callback holds a `Ref` and tests it, so a purchase asked for after the dialog is gone is
    // declined.
    billing.confirm = [dialog = Ref(this)](const BillingStandIn::Purchase& purchase, std::function<void(bool)> done) {
        if (!dialog) return done(false);
        dialog->Ask(purchase.sku, purchase.listing.price, std::move(done));
    };
    billing.pay = [](const BillingStandIn::Purchase& purchase,
                     std::function<void(std::optional<BillingStandIn::Payment>)> done) {
        // The client is looked up at each payment. No client or a failed request both give
        // `nullopt`, so `done` is still called.
        const Ref<MetagameHandlerClient> client = App::MetagameClient();
        if (!client) return done(std::nullopt);
        client->PayForProduct(purchase.sku)->OnFinished([done = std::move(done)](auto& payment) {
            if (!payment.Valid()) return done(std::nullopt);
            done(BillingStandIn::Payment{payment.Result()->orderId, payment.Result()->receipt});
        });
    };
    billing.deliver = [](const BillingStandIn::Purchase& purchase, std::function<void(bool)> done) {
        const Ref<MetagameHandlerClient> client = App::MetagameClient();
        if (!client) return done(false);
        client->DeliverPurchase(purchase.sku, purchase.orderId, purchase.token, purchase.payload)
            ->OnFinished([done = std::move(done)](Framework::Task& delivery) { done(!delivery.IsFaulted()); });
    };
}

void TestPurchaseDialog::OnDestroyed() {
    BillingStandIn& billing = Platform::StandIn::Get<BillingStandIn>();
    billing.confirm = nullptr;
    billing.pay = nullptr;
    billing.deliver = nullptr;
    // A question still open is answered with no, so its purchase is not left waiting.
    Answer(false);
}

void TestPurchaseDialog::Ask(const std::string& sku, const std::string& price, std::function<void(bool)> done) {
    // A new question declines the one still open before replacing its callback.
    Answer(false);
    _done = std::move(done);
    _product->SetText(ProductTitle(sku));
    _price->SetText(price);
    _dialog->SetActive(true);
}

void TestPurchaseDialog::Answer(bool confirmed) {
    if (_dialog) _dialog->SetActive(false);
    // `_done` is emptied before the call, so a callback runs once, and one that leads to a new
    // `Ask` does not have its new question wiped.
    if (const auto done = std::exchange(_done, nullptr)) done(confirmed);
}
