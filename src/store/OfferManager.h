#pragma once
#include "base/NotBuilt.h"
#include "engine/scene/Component.h"

class OfferItem;

/// Keeps the player's offers fresh. It is a component of the application object.
class OfferManager final : public Engine::Component {
    ENGINE_COMPONENT(OfferManager)

public:
    Event<> OffersChanged, OffersIsNewChanged;

    void Initialize();
    /// The offers have been fetched.
    bool Initialized() const {
        NOT_BUILT("OfferManager::Initialized");
        return false;
    }
    bool HasNewOffers() const {
        NOT_BUILT("OfferManager::HasNewOffers");
        return false;
    }
    bool HasUnclaimedFreeOffers() const {
        NOT_BUILT("OfferManager::HasUnclaimedFreeOffers");
        return false;
    }
    std::shared_ptr<OfferItem> GetMainOffer() const {
        NOT_BUILT("OfferManager::GetMainOffer");
        return nullptr;
    }
};
