#pragma once
#include "engine/scene/Component.h"

/// Keeps the player's offers fresh. It is a component of the application object.
class OfferManager final : public Engine::Component {
    ENGINE_COMPONENT(OfferManager)

public:
    Event<> OffersChanged, OffersIsNewChanged;

    void Initialize();
};
