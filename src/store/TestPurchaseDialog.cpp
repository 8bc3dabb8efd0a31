#include "store/TestPurchaseDialog.h"

#include "app/App.h"
#include "base/Fields.h"
#include "data/GameCatalog.h"
#include "engine/ui/Label.h"
#include "platform/plugins/BillingStandIn.h"
#include "server/api/MetagameHandlerClient.h"
#include "store/StorePackData.h"
#include "ui/shell/PopupManager.h"

using Platform::BillingStandIn;

DESCRIBE(TestPurchaseDialog, FIELDS(_product, _price), METHODS(Confirm, Cancel))

namespace {

std::string ProductTitle(const std::string& sku) {
    for (const Ref<StorePackData>& pack : GameCatalog::Get().Packs())
        if (pack->BuyInfo().ProductSku() == sku) return pack->Title();
    return sku;
}

} // namespace

void TestPurchaseDialog::OnCreated() {
    BillingStandIn& billing = Platform::StandIn::Get<BillingStandIn>();
    billing.confirm = [dialog = Ref(this)](const BillingStandIn::Purchase& purchase, std::function<void(bool)> done) {
        if (!dialog) return done(false);
        dialog->_done = std::move(done);
        dialog->_product->SetText(ProductTitle(purchase.sku));
        dialog->_price->SetText(purchase.listing.price);
        PopupManager::Instance()->ShowScreen<TestPurchaseDialog>();
    };
    billing.deliver = [](const BillingStandIn::Purchase& purchase, std::function<void(bool)> done) {
        const Ref<MetagameHandlerClient> client = App::MetagameClient();
        if (!client) return done(false);
        client->DeliverPurchase(purchase.sku, purchase.orderId, purchase.payload)
            ->OnFinished([done = std::move(done)](Framework::Task& delivery) { done(!delivery.IsFaulted()); });
    };
}

void TestPurchaseDialog::OnDestroyed() {
    BillingStandIn& billing = Platform::StandIn::Get<BillingStandIn>();
    billing.confirm = nullptr;
    billing.deliver = nullptr;
    Answer(false);
}

void TestPurchaseDialog::Answer(bool confirmed) {
    if (!_done) return;
    const auto done = std::exchange(_done, nullptr);
    if (GetObject().ActiveInHierarchy() && PopupManager::Instance()->Top() == Ref<PopupWindow>(this)) Back();
    done(confirmed);
}

void TestPurchaseDialog::OnHide() {
    PopupWindow::OnHide();
    Answer(false); // closed by the back key or the close button
}
