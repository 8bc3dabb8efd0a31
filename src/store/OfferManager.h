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
    std::shared_ptr<OfferItem> GetMainOffer() const {
        NOT_BUILT("OfferManager::GetMainOffer");
        return nullptr;
    }
};
