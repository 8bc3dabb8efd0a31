/*
 * Shows another player's weapon: its shots, its impacts, and its fall when dropped. For the fall,
 * a separate physics body takes over the weapon's pose, and the drawn object copies that body each
 * late frame until `SetPhysics` puts it back. Shots start a routine that plays the muzzle effects
 * at once and the tracer at the end of the frame. The projectile variant also keeps the
 * projectiles it was told of, by id, until their hit arrives.
 */
#include "combat/weapons/RemoteWeapon.h"

#include "base/Fields.h"
#include "combat/weapons/BulletTracerSystem.h"
#include "combat/weapons/Projectile.h"
#include "combat/weapons/WeaponFittings.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderDevice.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"
#include "presentation/audio/WeaponAudio.h"
#include "presentation/effects/FXManager.h"

using namespace Engine;

DESCRIBE(RemoteWeapon, FIELDS(_hasTracer, _lowMuzzle, _hitFeedback, _slotIndex, _colliders, audioPlayer),
         OPTIONAL(_silencer, _particleFX, _highMuzzle, _emptyShell, _leftHandSlot, _renderObject, _physicsObject,
                  _rigidbody))
DESCRIBE(RemoteProjectileWeapon)

void RemoteWeapon::OnCreated() {
    // A weapon that cannot fall returns right after this, and must not run `OnLateFrame`, which
    // uses both objects without a check.
    SetEnabled(false);
    if (!CanFall()) return;
    _renderInitialLocalPosition = _renderObject->LocalPosition();
    _renderInitialLocalRotation = _renderObject->LocalRotation();
    // Once detached, the body no longer moves with the hand. Its scale is set after that, because
    // without a parent the local scale is the world scale.
    _physicsObject->SetParent(nullptr);
    _physicsObject->SetLocalScale(_renderObject->WorldScale());
    SetPhysics(false);
}

void RemoteWeapon::OnDestroyed() {
    // The body has left the weapon's tree, so it has to be destroyed separately.
    Destroy(_physicsObject);
}

void RemoteWeapon::Setup(PlayerController& player, std::shared_ptr<WeaponDataItem> weaponItem) {
    _weaponItem = std::move(weaponItem);
    if (player.IsServer()) return;
    _hitFeedbackManager = Instantiate(_hitFeedback, GetObject());
    // The silencer of an automatic weapon follows the VIP flag in the player's public profile;
    // other categories keep the state they came with.
    if (_weaponItem->Category() == WeaponCategory::automatic) SetSilencer(player.UserProfile()->publicProfile->hasVip);
}

void RemoteWeapon::SetSilencer(bool state) {
    if (_silencer) _silencer->SetActive(state);
}

void RemoteWeapon::SetPhysics(bool falls) {
    // Only the fall is refused where nothing is drawn; putting the weapon back goes through
    // everywhere.
    if (!CanFall() || (falls && RenderDevice::NeverDraws())) return;
    for (const Ref<Collider> collider : _colliders) collider->SetEnabled(falls);
    _rigidbody->SetUsesGravity(falls);
    SetEnabled(falls);
    if (falls) {
        // The body starts from where the weapon is seen, so that the drop begins without a jump.
        _physicsObject->SetPose(_renderObject->Position(), _renderObject->Rotation());
        _rigidbody->Wake();
    } else {
        _rigidbody->Sleep();
        // The pose is local, so the weapon returns to its place on the parent wherever that has
        // moved meanwhile.
        _renderObject->SetLocalPose(_renderInitialLocalPosition, _renderInitialLocalRotation);
    }
}

void RemoteWeapon::OnLateFrame() {
    _renderObject->SetPose(_physicsObject->Position(), _physicsObject->Rotation());
}

void RemoteWeapon::ShootFeedback(Vector3 hitPoint) {
    if (!GetObject().ActiveInHierarchy()) return;
    StartRoutine(LocalShootFX(hitPoint));
    audioPlayer->PlayShoot();
}

Routine RemoteWeapon::LocalShootFX(Vector3 hitPoint) {
    if (_particleFX) _particleFX->Play();
    if (_highMuzzle) _highMuzzle->Play();
    // By then the body has been posed, and the muzzle is where it is seen.
    co_await EndOfFrame{};
    const Vector3 muzzle = _lowMuzzle->Position();
    if (_hasTracer) BulletTracerSystem::Squirt(muzzle, hitPoint - muzzle, BulletTracerType::RegularSingle);
    if (_emptyShell) EjectShell(*_emptyShell, GetObject());
}

void RemoteWeapon::OnBulletHit(Vector3 position, Vector3 normal, FXHitMaterial material) {
    // A position of exactly zero shows no impact.
    if (_hitFeedbackManager && position != Vector3::Zero) _hitFeedbackManager->Hit(position, normal, material);
}

void RemoteProjectileWeapon::ProjectileFired(Vector3 origin, Vector3 direction, int id) {
    const Ref<Projectile> projectile =
        Projectile::Launch(_weaponItem->Data()->ProjectileRemoteTemplate(), origin, direction);
    // The null owner makes this copy a mere picture: it deals no damage and waits for
    // `OnProjectileHit` with the same id.
    projectile->Setup(nullptr, *_weaponItem, id);
    _flyingProjectiles.Add(projectile);
    // The impact is not known yet, so a point just ahead of the origin stands in for it.
    ShootFeedback(origin + direction);
}

void RemoteProjectileWeapon::OnProjectileHit(int id, Vector3 position) {
    const Ref<Projectile> projectile = _flyingProjectiles.Find(id);
    // An id that is not in flight here shows no explosion.
    if (_flyingProjectiles.Remove(projectile)) projectile->ShowHitFX(position);
}

void RemoteProjectileWeapon::OnDestroyed() {
    RemoteWeapon::OnDestroyed();
    _flyingProjectiles.Discard();
}
