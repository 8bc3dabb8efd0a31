/*
 * Drives a player's weapons, melee blows and ultimate. Shooting and melee advance with each
 * processed input, while reloads and ultimates arrive as requests. For an ultimate the local
 * player asks the server, which activates it and then has the clients show it; the human of an
 * offline match runs both halves in one call.
 */
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "match/MatchEvents.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Damageable.h"
#include "player/input/InputManager.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerArmsModel.h"
#include "player/view/PlayerModel.h"

using namespace Engine;

namespace {

/// How long the knock flag stays on.
constexpr float KnockSeconds = 0.1f;
constexpr float KnockLift = 0.3f;
constexpr float KnockSpeed = 12;
constexpr float KnockUltimateCharge = 20;

} // namespace

// ---- Weapons ----

void PlayerController::UpdateWeapons(const UserInput& input) {
    if (!HasWeapons()) return;
    // Selection comes first, so that an input that both switches and fires is handled with the
    // newly selected weapon.
    _weaponManager->SetSelectedWeapon(input.SelectedWeapon);
    _weaponManager->UpdateShooting(input);
}

void PlayerController::OnWeaponChanged(int slot) {
    // Only the body seen from outside is animated here, so the local human and the dead are left
    // out.
    if (IsLocalHuman() || _dead) return;
    if (slot == 0)
        Model()->RecallPrimaryWeapon();
    else
        Model()->RecallSecondaryWeapon();
}

void PlayerController::ReloadWeapon() {
    if (!HasWeapons()) return;
    _weaponManager->ReloadWeapon();
    // The reload has already begun here, without waiting for the server's answer.
    if (IsClient()) CallServer<&PlayerController::CmdReloadWeapon>();
}

void PlayerController::ToggleScope() {
    const auto weapon = _weaponManager->CurrentWeapon();
    const Ref<LocalWeapon> view = _weaponManager->CurrentLocalWeapon();
    if (weapon && view && weapon->CurrentAttributes().shotDelay > 0) view->ToggleRenderers();
}

bool PlayerController::IsScoped() const {
    // Other copies answer with the scope flag of the last input they processed.
    return IsLocalPlayer() ? InputManager::GetIsScoped() : _isScoped;
}

// The server sends the hit to the clients and an offline match raises it directly; on a client the
// call does nothing.
void PlayerController::ServerHitEnemy(float damage, float damageRamp, Vector3 hitPos) {
    if (IsServer())
        CallClients<&PlayerController::RpcHitEnemy>(damage, damageRamp, hitPos);
    else if (isSinglePlayer)
        HitEnemy(damage, damageRamp, hitPos);
}

void PlayerController::HitEnemy(float damage, float damageRamp, Vector3 hitPos) {
    EnemyHit.Raise(damage, damageRamp, hitPos);
}

// ---- Melee ----

void PlayerController::UpdateKnocking(const UserInput& input) {
    if (!MatchManager::MatchRunning() || !(IsServer() || isSinglePlayer)) return;
    // The timer is set to the interval at a blow and runs down to 0, when the next may fall. With
    // an interval of 1 and a flag time of 0.1, the flag goes off once the timer is below 0.9. Both
    // lines stand before the test for death, so a player who dies in mid-blow still loses the
    // flag.
    _knockRateTimer -= Time::PhysicsStepLength;
    if (_knockRateTimer < _knockInterval - KnockSeconds) _knock = false;
    if (_dead || !input.Knock || _knockRateTimer > 0) return;
    // Set before the ray is cast, so a blow that meets nothing costs the full interval too.
    _knockRateTimer = _knockInterval;

    const Vector3 forward = _shootTestOrigin->Forward();
    const auto hit = Physics::CastRay(_shootTestOrigin->Position(), forward, _knockMinDistance, ShootMask());
    if (!hit) return;
    const auto character = CharacterItem();
    if (const Ref<Damageable> target = hit->object->GetComponent<Damageable>(); target && character) {
        const CharacterParams hero = character->CurrentAttributes();
        // Damage grows with the striker's own hp: a meleeDamage of 0.5 and 200 hp deal 100. The
        // push takes a fixed height before it is normalized, so looking up or down hardly tilts
        // it: a level forward of (0, 0, 1) becomes about (0, 0.29, 0.96), and at speed 12 about
        // (0, 3.4, 11.5).
        target->TakeDamage(hero.meleeDamage * hero.hp, Identity(), forward.WithY(KnockLift).Normalized() * KnockSpeed);
        OffsetUltimate(WeaponCategory::unknown, KnockUltimateCharge);
    }
    // Reached for a hit on the level as well, which shows the blow but deals no damage and charges
    // nothing.
    _knock = true;
    if (IsServer())
        CallClients<&PlayerController::RpcKnock>();
    else
        RpcKnock();
}

// ---- The ultimate ----

void PlayerController::OffsetUltimate(WeaponCategory category, float multiplier) {
    _ultimateManager->OffsetCooldownTimer(category, multiplier);
}

bool PlayerController::CanUseUltimate() const {
    return _ultimateManager && _ultimateManager->CanActivate();
}

bool PlayerController::IsUsingUltimate() const {
    return _ultimateManager && _ultimateManager->UsingUltimate();
}

void PlayerController::UseUltimate() {
    // A bot has no client to ask for it, so it activates directly.
    if (IsLocalPlayer())
        CallServer<&PlayerController::CmdActivate>();
    else if (isSinglePlayer || _isBot)
        ActivateUltimate();
}

void PlayerController::ActivateUltimate() {
    // Tested here because a client's command leads straight to this method; a second request
    // during an ultimate is ignored.
    if (_dead || !CanUseUltimate() || IsUsingUltimate()) return;
    if (IsServer()) {
        _weaponManager->EmptyHands();
        _ultimateManager->ActivateUltimate();
        CallClients<&PlayerController::RpcActivateUltimate>();
    } else if (IsLocalPlayerSinglePlayer()) {
        ActivateUltimateClient();
        _ultimateManager->ActivateUltimate();
    }
}

void PlayerController::ActivateUltimateClient() {
    if (!HasWeapons()) return;
    _weaponManager->EmptyHands();
    _ultimateManager->ActivateUltimateClient();
    // Others see the body's animation; the local human loses the arms from view instead, and only
    // that use is counted in the analytics.
    if (!IsLocalHuman()) return Model()->RecallUltimate();
    _perspectiveControl->PlayerArms()->DisableArms();
    Analytics::UsedUltimate(*this);
}

void PlayerController::UltimateFinished() {
    // The weapon that EmptyHands put away comes back here, before the clients are told.
    _weaponManager->SelectWeapon();
    if (IsServer())
        CallClients<&PlayerController::RpcUltimateFinished>();
    else if (isSinglePlayer)
        _ultimateManager->ClientFinished();
}
