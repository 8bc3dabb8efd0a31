/*
 * Holds what the weapons share: ammunition, reload state, fire timing, damage formulas and the
 * rewinding of enemies. `Setup` must come first, since the other instance methods rely on the
 * player and the attributes it stores. Changes of ammunition after that go through
 * `SetCurrentAmmo`, which tells listeners and marks an empty clip as reloading.
 */
#include "combat/weapons/Weapon.h"

#include "base/Fields.h"
#include "combat/weapons/LocalWeapon.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/WeaponDataItem.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"

DESCRIBE(Weapon, FIELDS(_shootMaskTeamA, _shootMaskTeamB), PROPERTIES(CurrentAmmo, Reloading))

namespace {
constexpr float NarrowestFov = 20;
constexpr float HighestZoomLevel = 4;
} // namespace

float Weapon::GetFovForZoomLevel(float zoomLevel) {
    if (MatchManager::IsSinglePlayer()) return NarrowestFov;
    // A zoom level of 2 lies halfway, which gives the middle between the default and the narrowest
    // view; levels above 4 narrow it no further.
    return Math::SmoothStep(DefaultFov, NarrowestFov, Math::Clamp01(zoomLevel / HighestZoomLevel));
}

// With a damage of 40, a minimum of 10, and decay from 20 to 80 units, a hit at 50 has lost 15 and
// deals 25.
float Weapon::DamageAt(const WeaponParams& params, float distance) {
    if (distance <= params.fireDecayStart) return params.damage;
    const float decayLength = params.fireDistance - params.fireDecayStart;
    // A decay that starts at or beyond full range has no slope to divide by.
    if (decayLength <= 0) return params.minimumDamage;
    const float lost = (distance - params.fireDecayStart) * (params.damage - params.minimumDamage) / decayLength;
    return std::max(params.minimumDamage, params.damage - lost);
}

// Places damage between the minimum, at 0, and a full head shot, at 1. With 40, a minimum of 10
// and a head multiplier of 2, a hit for 45 gives 0.5. The result is not clamped.
float Weapon::DamageRamp(const WeaponParams& params, float damage) {
    const float span = params.damage * params.headShotMultiplier - params.minimumDamage;
    return span == 0 ? 1 : (damage - params.minimumDamage) / span;
}

void Weapon::Setup(PlayerController& player, std::shared_ptr<WeaponDataItem> weaponItem, Ref<LocalWeapon> localWeapon) {
    _player = player;
    // A respawn thus fills the clip and ends any reload.
    player.OnRespawn.Add(this, &Weapon::ReloadFinished);
    _weaponItem = std::move(weaponItem);
    _weaponManager = player.GetWeaponManager();
    _weaponModel = localWeapon;
    _shootOrigin = player.ShootPoint();

    isServer = player.IsServer();
    isLocalPlayer = player.IsLocalPlayer();
    isSinglePlayer = !player.IsClient() && !isServer;
    isBot = player.IsBot();

    _currentAttriutes = _weaponItem->CurrentAttributes();
    _currentAmmo = _currentAttriutes.clipSize;
    AmmoChanged.Raise(_currentAmmo, _currentAttriutes.clipSize);
}

void Weapon::SetCurrentAmmo(int ammo) {
    if (ammo == _currentAmmo) return;
    // Listeners get the new count as an argument; the field still holds the old one while they
    // run.
    AmmoChanged.Raise(ammo, _currentAttriutes.clipSize);
    _currentAmmo = ammo;
    if (ammo == 0) _reloading = true;
}

LayerMask Weapon::ShootMask() const {
    return _player->GetTeam() == Team::A ? _shootMaskTeamA : _shootMaskTeamB;
}

void Weapon::ReloadFinished() {
    SetCurrentAmmo(_currentAttriutes.clipSize);
    _reloadTimer = 0;
    _reloading = false;
}

void Weapon::FinishReloadEverywhere() {
    ReloadFinished();
    _player->CallClients<&PlayerController::RpcWeaponReloaded>();
}

void Weapon::Knock() {
    if (_weaponModel) _weaponModel->Knock();
    _player->SetKnock(false);
}

bool Weapon::IsTriggerPulled(const UserInput& input) const {
    return input.Fire && _player->IsAlive() && _fireRateTimer <= 0 && _currentAmmo > 0;
}

void Weapon::SpendRound() {
    // The rate is in shots per second: 10 leaves 0.1 seconds until the next.
    _fireRateTimer = 1 / _currentAttriutes.fireRate;
    SetCurrentAmmo(_currentAmmo - 1);
}

Weapon::EnemyRewind::EnemyRewind(const Weapon& weapon) {
    // Only shots of human players on the server rewind anyone; otherwise the destructor gets
    // `_enemies` as it was initialised.
    if (weapon.isServer && !weapon.isBot) _enemies = MatchManager::LatencyCompensate(*weapon._player);
}

Weapon::EnemyRewind::~EnemyRewind() {
    MatchManager::LatencyDescompensate(_enemies);
}
