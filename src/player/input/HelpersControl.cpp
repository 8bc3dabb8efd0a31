/*
 * Shows and hides a player's snap and auto-shoot volumes and keeps the second one sized to the
 * local player's aim. SetIsEnemy and the death and respawn events all go through ShowTriggers,
 * which also wakes OnFrame, since that hook puts itself to rest once it finds the auto-shoot
 * volume off.
 */
#include "player/input/HelpersControl.h"

#include "base/Fields.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/WeaponDataItem.h"
#include "engine/physics/Colliders.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/input/InputManager.h"

using namespace Engine;

DESCRIBE(HelpersControl, FIELDS(_snapTrigger, _autoshootTriggerStatic))

namespace {

/// The auto-shoot volume's radius for a weapon without spread.
constexpr float BodyRadius = 0.45f;
/// Degrees.
constexpr float ScopedSpread = 1;

} // namespace

void HelpersControl::OnEnabled() {
    if (const Ref<InputManager> controls = InputManager::Instance()) SetSnapRadius(controls->AutoAimRadius());
}

void HelpersControl::OnStarted() {
    const Ref<PlayerController> player = GetComponent<PlayerController>();
    player->OnDied.Add(this, [this] { ShowTriggers(false); });
    // `_isEnemy` is read when the event fires, so a side set while the player was dead counts at
    // the respawn.
    player->OnRespawn.Add(this, [this, player] { ShowTriggers(_isEnemy && player->IsAlive()); });
    ShowTriggers(_isEnemy && player->IsAlive());
}

void HelpersControl::SetIsEnemy(bool isEnemy) {
    _isEnemy = isEnemy;
    ShowTriggers(isEnemy);
}

void HelpersControl::ShowTriggers(bool shown) {
    _snapTrigger->SetActive(shown);
    _autoshootTriggerStatic->SetActive(shown);
    if (shown) WakeHooks(HasFrame);
}

void HelpersControl::SetSnapRadius(float radius) {
    _snapTrigger->GetComponent<CapsuleCollider>()->SetRadius(radius);
}

void HelpersControl::OnFrame() {
    // Only showing the volumes turns it on.
    if (!_autoshootTriggerStatic->ActiveSelf()) return IdleHooks(HasFrame);
    const Ref<PlayerController> shooter = MatchManager::Instance()->LocalPlayer();
    // This return and the next leave the hook awake, so sizing begins as soon as there is a local
    // player with a weapon.
    if (!shooter) return;
    const auto item = shooter->GetWeaponManager()->CurrentWeapon();
    const Ref<LocalWeapon> view = shooter->GetWeaponManager()->CurrentLocalWeapon();
    if (!item || !view) return;

    const WeaponParams& weapon = item->CurrentAttributes();
    const float distance = Vector3::Distance(shooter->GetObject().Position(), GetObject().Position());
    const float spread = shooter->IsScoped() ? ScopedSpread : weapon.spreadVariance;
    const float halfAngle = view->AutoShootAngleMultiplier() * spread / 2 * Math::DegreesToRadians;
    // The spread cone's radius at this distance, capped at the weapon's range, plus the body. With
    // a multiplier of 1, a spread of 10 degrees, a range of 10 and a distance of 20: 10 * tan(5°)
    // + 0.45, about 1.32.
    const float radius = std::min(distance, weapon.fireDistance) * std::tan(halfAngle) + BodyRadius;
    if (!_autoshootVolume) _autoshootVolume = _autoshootTriggerStatic->GetComponent<CapsuleCollider>();
    _autoshootVolume->SetRadius(radius);
}
