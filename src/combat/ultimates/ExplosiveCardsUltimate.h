#pragma once
#include "combat/ultimates/WindUpUltimate.h"

class CardController;

/// What is thrown, and where to.
struct CardDeal {
    DESCRIBED(CardDeal)

    Ref<CardController> _cardTemplate, _deviceTemplate;
    /// At least two: half for each ring.
    int _nCards = 2;
    /// The radii of the rings on level ground.
    float _nearRimDistance = 4, _farRimDistance = 8;
    float _explodeTime = 15;
};

/// Deals the cards one by one from a device in the air, and keeps the caster's HUD mark on while they last.
/// It stands by itself, so that the caster's death does not stop it.
class ProximityUltimateController final : public Engine::Component {
    ENGINE_COMPONENT(ProximityUltimateController)

public:
    /// The degrees below the horizontal at which the device sees the ground that far away.
    static float GetAngleFrom(float distance);

    void Setup(PlayerController& player, const CardDeal& deal);

private:
    Routine SpawnCards();
    Ref<CardController> SpawnCard(Ref<CardController> original, Vector3 position, Quaternion rotation,
                                  Vector3 direction);

    Ref<PlayerController> _player;
    CardDeal _deal;
};

/// Mines the ground ahead with two rings of cards.
class ExplosiveCardsUltimate final : public WindUpUltimate {
    ENGINE_COMPONENT(ExplosiveCardsUltimate)

private:
    void Fire() override;

    Ref<ProximityUltimateController> _proximityControllerTemplate;
    CardDeal _deal;
};
