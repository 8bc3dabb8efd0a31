/*
 * Drives a body with a velocity that a foot spring, gravity and path following change in each
 * step. `FindGoodPos` comes before `Begin`, since the first path starts from the foot point it
 * sets. On the side with authority `Steer` sets the velocity, `Move` applies it and resolves
 * collisions, and `Leap` takes effect once the state is `Jumping`. The other side gets position,
 * velocity, rotation and state through `Deserialize`, and `FollowServer` eases the body towards
 * them.
 */
#include "combat/Walker.h"

#include "base/Fields.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(Walker,
         FIELDS(_body, _collider, _runningParticles, _waypointChangeThreshold, _ignoresCornerHeight, _acceleration,
                _playerGravity, _footHeight, _footForce, _footDamp, _footMask, _collisionMask, _jumpSpeed))

namespace {
constexpr float Step = Time::PhysicsStepLength;
constexpr float RunSpeed = 12;
constexpr float RetargetSeconds = 0.5f;
constexpr float LeapDistance = 2;
constexpr float LeapHeight = 1.5f;
constexpr float LeapSeconds = 0.8f;
constexpr float GroundSearchDepth = 100;
/// The foot probe starts just inside the capsule's lower end.
constexpr float HeightPerProbeDepth = 2.05f;

// How fast a client's copy follows the server's.
constexpr float TurnFollowRate = 5;
// With a step of 0.02 s, a rate of 10 closes a fifth of the remaining gap in each step, and 50
// closes all of it.
constexpr float RunFollowRate = 10;
constexpr float StandFollowRate = 50;
} // namespace

Ref<PlayerController> Walker::FindNewTarget(Team team, Vector3 position) {
    Ref<PlayerController> nearest;
    float nearestDistance = Math::MaxFloat;
    for (const Ref<PlayerController> player : MatchManager::GetPlayersByTeamList(team)) {
        if (!player || !player->IsAlive()) continue;
        const float distance = Vector3::Distance(position, player->GetObject().Position());
        // On equal distances the player listed first is kept.
        if (distance >= nearestDistance) continue;
        nearest = player;
        nearestDistance = distance;
    }
    return nearest;
}

void Walker::FindGoodPos(const PlayerController& caster, Vector3 spawnOffset) {
    const Vector3 origin = caster.ShootPoint()->Position();
    const Vector3 forward = caster.ShootPoint()->Forward();
    const auto wall = Physics::CastRay(origin, forward, spawnOffset.z, _collisionMask);
    Vector3 point = origin + forward * (wall ? wall->distance - _footHeight : spawnOffset.z);
    if (const auto ground = Physics::CastRay(point, Vector3::Down, GroundSearchDepth, _collisionMask))
        point = ground->point;
    // With a level aim along (0, 0, 1) the cross product is (-1, 0, 0). The shift comes after the
    // ground search, so the height is that of the point straight ahead.
    _footPoint = point + Vector3::Cross(forward.WithY(0).Normalized(), Vector3::Up) * spawnOffset.x;
    _body->SetPosition(_footPoint);
}

void Walker::Begin(Team enemyTeam, Ref<PlayerController> target) {
    _enemyTeam = enemyTeam;
    _target = target;
    if (_target) CalculatePath();
    // Even with a target it starts out searching; `Retarget` switches to `Seeking` when its timer
    // next runs out.
    _state = State::Searching;
}

// Needs a target, which it reads without a test. Clearing `_headsForCorner` makes `FollowPath`
// turn towards the new path's first corner.
void Walker::CalculatePath() {
    _currentCorner = 0;
    _headsForCorner = false;
    Navigation::FindPath(_footPoint, _target->GetObject().Position(), _path);
}

void Walker::Steer() {
    if (_state == State::Searching || _state == State::Seeking) Retarget();
    // Must precede `FollowPath`, which measures from the foot point found here.
    StandOnFeet();
    _velocity += _playerGravity * Step;
    _velocity.y = std::min(_velocity.y, _jumpSpeed);
    if (_state == State::Seeking) FollowPath();
    ShowDust();
}

void Walker::Retarget() {
    _refreshPathTimer += Step;
    if (_refreshPathTimer < RetargetSeconds) return;
    _refreshPathTimer = 0;
    // A living target is kept even if another player is nearer now; its path is still found anew
    // each time, because it moves.
    if (!_target || !_target->IsAlive()) _target = FindNewTarget(_enemyTeam, _body->Position());
    if (_target) {
        CalculatePath();
        _state = State::Seeking;
    } else {
        _state = State::Searching;
        _velocity = Vector3::Zero;
    }
}

std::optional<RayHit> Walker::FindFooting() const {
    // For a height of 2.05 the probe starts 1 below the centre, while the capsule ends at 1.025.
    const Vector3 origin =
        _collider->GetObject().Position() - Vector3::Up * (_collider->Height() / HeightPerProbeDepth);
    return Physics::CastRay(origin, Vector3::Down, _footHeight, _footMask, Triggers::Ignore);
}

void Walker::StandOnFeet() {
    const auto ground = FindFooting();
    _isGrounded = ground.has_value();
    _footPoint = ground ? ground->point : _body->Position();
    if (!ground) {
        _lastFootHeight = 0;
        return;
    }
    // The push grows as the ground comes closer than `_footHeight`. While the body sinks, the
    // distance shrinks and the damping term adds to the push; while it rises, the term takes some
    // away. A last height of 0 means there was no footing in the previous step, so there is
    // nothing to compare. A negative force is dropped, so the feet do not pull the body down.
    float force = (_footHeight - ground->distance) * _footForce;
    if (_lastFootHeight != 0) force -= (ground->distance - _lastFootHeight) * Step * _footDamp;
    _lastFootHeight = ground->distance;
    if (force > 0) _velocity.y += force * Step;
}

void Walker::FollowPath() {
    const std::vector<Vector3>& corners = _path.corners;
    // An empty path skips this block, leaving only the distance test below to start a leap. With
    // three corners, reaching index 0 turns the walker towards corner 1, and reaching index 2
    // makes the index 3, which starts the leap.
    if (_currentCorner < corners.size()) {
        const Vector3 toCorner = corners[_currentCorner] - _footPoint;
        const bool reached = (_ignoresCornerHeight ? toCorner.WithY(0) : toCorner).Length() < _waypointChangeThreshold;
        // A path starts where the mesh is nearest, which is not under the feet when they stand off it (on a
        // crate's top): it first heads there, or it would wait for ever to reach its first corner.
        if (reached && ++_currentCorner == corners.size()) {
            _state = State::Jumping;
        } else if (reached || !_headsForCorner) {
            _headsForCorner = true;
            _currentTargetDirection = (corners[_currentCorner] - _footPoint).WithY(0);
            const Vector3 wanted = _currentTargetDirection->Normalized() * RunSpeed;
            // Height is left out so that the spring and gravity alone govern vertical speed.
            _velocity += ((wanted - _velocity) * _acceleration * Step).WithY(0);
        }
    }
    if (_target && Vector3::Distance(_footPoint, _target->GetObject().Position()) < LeapDistance) {
        _collider->SetEnabled(false);
        _state = State::Jumping;
    }
}

void Walker::Move() {
    _body->Translate(_velocity * Step, Space::World);
    if (_currentTargetDirection) _body->SetForward(*_currentTargetDirection);
    const float reach = _collider->Height() / 2 * _body->LocalScale().y;
    for (const Ref<Collider> obstacle :
         Physics::Overlapping(_collider->GetObject().Position(), reach, _collisionMask, Triggers::Ignore)) {
        // The search can return the walker's own collider, which must not push it.
        const auto way = obstacle == _collider ? std::nullopt : Physics::Penetration(*_collider, *obstacle);
        if (!way) continue;
        _body->Translate(way->direction * way->distance, Space::World);
        // Removes the part of the velocity that runs into the obstacle, so the walker slides along
        // it.
        _velocity = Vector3::ProjectOnPlane(_velocity, way->direction);
    }
}

bool Walker::Leap() {
    if (_state != State::Jumping) return false;
    _explodeTimer += Step;
    if (_target) {
        const Vector3 chest = _target->GetObject().Position() + Vector3::Up * LeapHeight;
        // The timer serves as the blend fraction, so each step closes a larger share of the
        // remaining gap: 0.1 of it at 0.1 s, half at 0.5 s. Without a target the timer still runs
        // and the body stays where it is.
        _body->SetPosition(Vector3::Lerp(_body->Position(), chest, _explodeTimer));
    }
    return _explodeTimer >= LeapSeconds;
}

void Walker::ShowDust() const {
    _runningParticles->GetObject().SetPosition(_footPoint);
    if (_state == State::Jumping) _runningParticles->Stop();
}

void Walker::Serialize(NetworkWriter& writer) const {
    // `Deserialize` must read the same values in the same order, with the state as an `int32_t`.
    writer.Write(_body->Position(), _velocity, _body->Rotation(), _isGrounded, static_cast<int32_t>(_state));
}

void Walker::Deserialize(NetworkReader& reader) {
    Vector3 position;
    int32_t state = 0;
    reader.Read(position, _velocity, _serverRotation, _isGrounded, state);
    _state = static_cast<State>(state);
    if (!_serverPosition) _body->SetPosition(position);
    _serverPosition = position;
}

void Walker::FollowServer() {
    if (!_serverPosition) return;
    const bool runs = _state == State::Seeking || _state == State::Jumping;
    _body->SetPosition(
        Vector3::Lerp(_body->Position(), *_serverPosition, Step * (runs ? RunFollowRate : StandFollowRate)));
    if (runs) {
        _body->SetRotation(Quaternion::Lerp(_body->Rotation(), _serverRotation, Step * TurnFollowRate));
        _runningParticles->Stop();
        return;
    }
    if (!_runningParticles->IsPlaying()) _runningParticles->Play();
    if (const auto ground = FindFooting()) _runningParticles->GetObject().SetPosition(ground->point);
}
