/*
 * Runs the cycle of a weapon that reloads its clip as a whole. Each tick lowers the shot timer,
 * empties a partly used clip, fires if the trigger allows it and, at zero rounds, advances the
 * reload.
 */
#include "combat/weapons/WholeClipWeapon.h"

#include "base/Fields.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "engine/scene/Time.h"
#include "player/controller/PlayerController.h"

DESCRIBE(WholeClipWeapon)

void WholeClipWeapon::UpdateShooting(const UserInput& input) {
    _fireRateTimer -= Engine::Time::PhysicsStepLength;
    // This precedes the trigger check: with a clip of 5, a shot leaves 4, and the next tick drops
    // those before another shot can follow.
    if (HasAuthority() && CurrentAmmo() > 0 && CurrentAmmo() < _currentAttriutes.clipSize) DropPartlyUsedClip();
    if (IsTriggerPulled(input)) {
        SpendRound();
        Shoot(input);
    }
    if (CurrentAmmo() != 0) return;
    _reloadTimer += Engine::Time::PhysicsStepLength;
    if (HasAuthority() && _reloadTimer >= _currentAttriutes.reloadTime) FinishReloadEverywhere();
}

void WholeClipWeapon::DropPartlyUsedClip() {
    ManualReload();
    _player->CallClients<&PlayerController::RpcManualReload>();
}

void WholeClipWeapon::ManualReload() {
    if (CurrentAmmo() == _currentAttriutes.clipSize) return;
    _reloadTimer = 0;
    SetCurrentAmmo(0);
    if (_weaponModel) _weaponModel->PlayReload(0);
}

void WholeClipWeapon::ShowShot() const {
    if (!ShowsOwnShots()) return;
    // The end point is the full range along the aim; no hit is looked up.
    const Vector3 end = _shootOrigin->Position() + _shootOrigin->Forward() * _currentAttriutes.fireDistance;
    _weaponManager->ShootFeedback(CurrentAmmo() == 0, end);
}
