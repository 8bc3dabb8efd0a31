#include "combat/ultimates/ExplosiveCardsUltimate.h"

#include "base/Fields.h"
#include "combat/ultimates/CardController.h"
#include "combat/ultimates/UltimateManager.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(CardDeal, FIELDS(_cardTemplate, _deviceTemplate, _nCards, _nearRimDistance, _farRimDistance, _explodeTime))
DESCRIBE(ExplosiveCardsUltimate, FIELDS(_proximityControllerTemplate, _deal))
DESCRIBE(ProximityUltimateController, void())

namespace {
constexpr float DeviceDistance = 3;
constexpr float DeviceHeight = 2;
/// For all the cards together, apart from the pauses.
constexpr float DealSeconds = 0.5f;
constexpr float PauseSeconds = 0.4f;
} // namespace

void ExplosiveCardsUltimate::Fire() {
    Instantiate(_proximityControllerTemplate)->Setup(*_player, _deal);
    MarkHud();
    End();
}

float ProximityUltimateController::GetAngleFrom(float distance) {
    return std::atan2(DeviceHeight, distance) * Math::RadiansToDegrees;
}

void ProximityUltimateController::Setup(PlayerController& player, const CardDeal& deal) {
    _player = player;
    _deal = deal;
    StartRoutine(SpawnCards());
}

Routine ProximityUltimateController::SpawnCards() {
    const Vector3 ahead = _player->ShootPoint()->Forward().WithY(0).Normalized();
    const Vector3 start = _player->GetObject().Position() + ahead * DeviceDistance + Vector3::Up * DeviceHeight;
    const Ref<CardController> device = SpawnCard(_deal._deviceTemplate, start, Quaternion::Identity, Vector3::Zero);

    const int half = std::max(_deal._nCards / 2, 1);
    // A card learns from its caster whom it is against and whose kills it scores, so a caster who leaves mid-deal
    // deals no more: the cards already out stay, and explode and hurt as usual.
    for (int index = 0; index < _deal._nCards && _player; ++index) {
        const float pitch = GetAngleFrom(index < half ? _deal._nearRimDistance : _deal._farRimDistance);
        const float yaw = 360.0f / static_cast<float>(half) * static_cast<float>(index % half);
        // The rings keep the world's orientation; the hero's only tilts them by up to a degree.
        const Quaternion rotation = Quaternion::Euler(ahead) * Quaternion::Euler(pitch, yaw, 0);
        SpawnCard(_deal._cardTemplate, start, rotation, rotation * Vector3::Forward);
        co_await Seconds{DealSeconds / static_cast<float>(_deal._nCards)};
        if (index == half) co_await Seconds{PauseSeconds};
    }
    co_await Seconds{PauseSeconds};
    if (device) device->SetVelocity(Vector3::Down);

    co_await Seconds{_deal._explodeTime};
    if (_player) _player->GetUltimateManager()->EndUltimateLog(_player->NetworkObjectId());
    Destroy(GetObject());
}

Ref<CardController> ProximityUltimateController::SpawnCard(Ref<CardController> original, Vector3 position,
                                                           Quaternion rotation, Vector3 direction) {
    const Ref<CardController> card = Instantiate(original, position, rotation);
    card->Setup(*_player, direction, _deal._explodeTime);
    card->Spawn();
    return card;
}
