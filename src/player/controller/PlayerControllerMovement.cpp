/*
 * Simulates one fixed step of a player's movement from one input. PerformMovement turns the body,
 * steers the velocity, holds the capsule above the ground, applies gravity, moves the object and
 * finally pushes it out of obstacles. Reconciliate replays stored inputs through the same method,
 * so anything added to a step also runs again during a correction. Velocity, spring compression
 * and the dead flag carry over between steps.
 */
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "core/utils/MathUtils.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/input/InputManager.h"

#include <bit>

using namespace Engine;

namespace {

constexpr float Step = Time::PhysicsStepLength;
/// The capsule's height over this is the way from its centre to where the foot ray starts, just inside it.
constexpr float FootRayDivisor = 2.05f;

} // namespace

void PlayerController::PerformMovement(const UserInput& input) {
    if (_dead) {
        // A dead body takes no input; friction slows it sideways while gravity alone governs the
        // fall.
        _velocity -= _velocity.WithY(0) * _friction * Step;
    } else {
        // Turning comes first, since Drive converts the stick direction with the body's new yaw.
        Aim(input.AimDelta);
        Drive(input.InputDirection);
        StandOnGround();
    }
    // Velocity is updated before position, so gravity already acts on this step's movement.
    // Depenetrate has to come last, to correct the position just reached.
    _velocity += _playerGravity * Step;
    GetObject().SetPosition(GetObject().Position() + _velocity * Step);
    Depenetrate();
}

void PlayerController::Aim(Vector2 aimDelta) {
    const float pitch = AimPitch();
    // The limits are signed, the angle may not be. With limits of -80 and 80, a pitch of 350 must
    // be read as -10; taken as it is, it would jump to 80. Without limits no conversion is needed,
    // as rotations wrap around.
    if (_limitAimAngle)
        SetPitch(Math::Clamp(Utils::Angle360to180(pitch) + aimDelta.y * Step, _verticalAimLowerLimit,
                             _verticalAimUpperLimit));
    else
        SetPitch(pitch + aimDelta.y * Step);
    SetBodyPose(GetObject().Position(), BodyYaw() + aimDelta.x * Step);
}

void PlayerController::Drive(Vector2 direction) {
    const auto& character = CharacterItem();
    if (!IsMovingEnable() || !character) {
        // Stops sideways movement at once but keeps the vertical speed, so a player who may not
        // move still falls.
        _velocity = {0, _velocity.y, 0};
        return;
    }
    const CharacterParams& hero = character->CurrentAttributes();
    // Keeps diagonals from being faster: a stick of (1, 1) is about 1.41 long and is shortened to
    // 1, while smaller tilts keep their length.
    const Vector2 stick = direction.ClampedTo(1);
    const float speed = _moveSpeed * _moveSpeedMultiplier * hero.moveSpeed * GetExternalSpeedMultipliers();
    const Vector3 target = GetObject().TransformDirection({stick.x, 0, stick.y}) * speed;
    // Closes a fixed share of the gap to the target speed in each step. With a share of 0.1 and a
    // target of 5, speed goes from 0 to 0.5 and then 0.95. A share above 1 would overshoot the
    // target.
    _velocity += (target - _velocity).WithY(0) * (_acceleration * hero.moveAcceleration * Step);
}

/// The capsule floats on a damped spring, which carries it over steps and up ramps.
void PlayerController::StandOnGround() {
    // For a capsule 2 metres high the ray starts about 0.976 below the centre, some 2 centimetres
    // inside the bottom, so ground that touches the capsule is still in front of it.
    const Vector3 origin =
        _playerCollider->GetObject().Position() - Vector3::Up * (_playerCollider->Height() / FootRayDivisor);
    const auto ground = Physics::CastRay(origin, Vector3::Down, _footHeight, _footMask, Triggers::Ignore);
    // With a foot height of 0.5 and ground at 0.3 the spring is pressed in by 0.2. Without a hit
    // it is 0, which also means not grounded.
    const float compression = ground ? _footHeight - ground->distance : 0;
    // The damping works on the change since the last step, so it resists both sinking and
    // rebounding; the force term pushes up as long as the spring is compressed.
    _velocity.y += ((compression - _prevCompress) * _footDamp + compression * _footForce) * Step;
    _prevCompress = compression;

    _grounded = compression > 0;
    // In the air the last ground material stays stored.
    if (!_grounded) return;
    _currentGroundedMaterial = ground->object->Tag();
    _isJumping = false;
}

void PlayerController::Depenetrate() {
    const Collider& body = _dead ? static_cast<Collider&>(*_deadCollider) : *_playerCollider;
    // Half the capsule's height gives a sphere around the whole capsule. It merely gathers
    // candidates; Penetration then decides which of them really overlap.
    const float radius = _dead ? _deadCollider->Radius() : _playerCollider->Height() / 2;
    const Vector3 center = body.GetObject().Position();
    for (const Ref<Collider> obstacle :
         Physics::Overlapping(_collidersBuffer, center, radius, _collisionMask, Triggers::Ignore)) {
        if (obstacle == _playerCollider) continue;
        const auto separation = Physics::Penetration(body, *obstacle);
        if (!separation) continue;
        GetObject().SetPosition(GetObject().Position() + separation->direction * separation->distance);
        // Removes just the part of the velocity along the push, so the player slides on. With (3,
        // 0, -4) against a wall that pushes along (0, 0, 1), (3, 0, 0) remains.
        _velocity -= Vector3::Project(_velocity, separation->direction);
    }
}

float PlayerController::GetExternalSpeedMultipliers() const {
    // An ultimate replaces the weapon's multiplier instead of being combined with it.
    if (IsUsingUltimate()) return _ultimateManager->CurrentCharacter()->CurrentAttributes().speedMultiplier;
    const auto& weapon = _weaponManager->CurrentWeapon();
    return weapon ? weapon->Data()->SpeedMultiplier() : 1;
}

// Movement is possible during the match and after its end, but not before it starts, whatever
// _moveEnabled says.
bool PlayerController::IsMovingEnable() const {
    return _moveEnabled && (MatchManager::MatchRunning() || MatchManager::HasMatchEnded());
}

void PlayerController::EnableMovement(bool enable, bool setAim) {
    _moveEnabled = enable;
    if (!enable) _velocity = {0, _velocity.y, 0};
    if (setAim && IsLocalHuman() && InputManager::Instance()) InputManager::Instance()->SetAimEnabled(enable);
}

void PlayerController::SetBodyPose(Vector3 position, float yaw) {
    GetObject().SetPose(position, Quaternion::Euler(0, yaw, 0));
}

void PlayerController::SetPitch(float pitch) {
    _aimAxis->SetLocalRotation(Quaternion::Euler(pitch, 0, 0));
}

float PlayerController::BodyYaw() const {
    return _bodyYaw.Of(GetObject().Rotation(), &Quaternion::YawDegrees);
}

float PlayerController::AimPitch() const {
    return _aimPitch.Of(_aimAxis->LocalRotation(), &Quaternion::PitchDegrees);
}

// Remembers the last angle read and converts again only when the rotation's bits differ. Comparing
// bits is exact: the smallest turn is noticed, and a rotation holding NaN does not spoil the
// comparison. The known flag forces the first conversion. The cast compiles only while a
// Quaternion is exactly four 32-bit values in size.
float PlayerController::ReadAngle::Of(Quaternion turn, float (Quaternion::*angle)() const) {
    const auto bits = std::bit_cast<std::array<uint32_t, 4>>(turn);
    if (!known || bits != rotation) *this = {bits, (turn.*angle)(), true};
    return degrees;
}
