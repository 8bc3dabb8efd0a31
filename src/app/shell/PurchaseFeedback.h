#pragma once
#include "core/localization/LocalizationKey.h"
#include "engine/scene/Component.h"

namespace Purchasing {
class Order;
}

/// Shows how real-money purchases and restorations are going, reports the purchases that complete, and marks the player
/// as paying. It is a component of the application object.
class PurchaseFeedback final : public Engine::Component {
    ENGINE_COMPONENT(PurchaseFeedback)

public:
    void OnCreated() override;

private:
    void StoreOrderAdded(const std::shared_ptr<Purchasing::Order>& order);
    void StoreOrderCompleted(const std::shared_ptr<Purchasing::Order>& order);
    void StoreWillUpdateItems();
    void StoreItemsUpdated(const std::string& error);
    Ref<LocalizationKey> StatusOfFailure(const Purchasing::Order& order) const;
    void ShowProcessing() const;

    Ref<LocalizationKey> _statusCanceled, _statusDone, _statusError, _statusFailed, _statusProcessing;
    bool _isRestoringPurchase = false;
};
