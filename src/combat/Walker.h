#pragma once
#include "base/Described.h"
#include "base/Enum.h"
#include "core/Team.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class CapsuleCollider;
class NetworkReader;
class NetworkWriter;
class ParticleSystem;
struct RayHit;
} // namespace Engine
class PlayerController;

/// The legs of a walking bomb: it follows the navigation mesh to an enemy and leaps at it. It is a field of the
/// component that it moves, which calls `Steer`, `Move` and `Leap` in each physics step where it has authority, and
/// `FollowServer` on clients.
class Walker {
    DESCRIBED(Walker)

public:
    enum class State : int32_t { None, Searching, Seeking, Jumping };

    /// The living player of that team who is nearest; empty when there is none.
    static Ref<PlayerController> FindNewTarget(Team team, Vector3 position);

    /// Stands the body on the ground `spawnOffset.z` metres along the caster's aim and `spawnOffset.x` to its left.
    void FindGoodPos(const PlayerController& caster, Vector3 spawnOffset);
    /// Without a target it takes the nearest enemy at its first search.
    void Begin(Team enemyTeam, Ref<PlayerController> target);
    State GetState() const { return _state; }
    bool HasTarget() const { return static_cast<bool>(_target); }

    /// Chooses the target and the path, and sets the velocity.
    void Steer();
    /// Moves by the velocity, and out of whatever that runs into.
    void Move();
    /// While `Jumping`, closes in on the target. True once it is time to explode.
    bool Leap();

    void Serialize(Engine::NetworkWriter& writer) const;
    /// The first state that it reads also puts the body in its place.
    void Deserialize(Engine::NetworkReader& reader);
    void FollowServer();

private:
    void Retarget();
    void CalculatePath();
    /// The ground under the feet, within reach of the foot spring.
    std::optional<Engine::RayHit> FindFooting() const;
    void StandOnFeet();
    void FollowPath();
    void ShowDust() const;

    Ref<Engine::SceneObject> _body;
    /// On a child of the body, high enough for the foot probe under it to start above the ground.
    Ref<Engine::CapsuleCollider> _collider;
    Ref<Engine::ParticleSystem> _runningParticles;
    float _waypointChangeThreshold = 0.5f;
    /// Whether a corner is reached by distance over the ground alone.
    bool _ignoresCornerHeight = false;
    /// It steers only on reaching a corner, so 50 turns it at once.
    float _acceleration = 0;
    Vector3 _playerGravity;
    float _footHeight = 0, _footForce = 0, _footDamp = 0;
    LayerMask _footMask, _collisionMask;
    /// Its greatest upward speed.
    float _jumpSpeed = 0;

    State _state = State::None;
    Team _enemyTeam = Team::None;
    Ref<PlayerController> _target;
    Engine::NavigationPath _path;
    size_t _currentCorner = 0;
    /// Whether it has turned towards the current corner since the path was found.
    bool _headsForCorner = false;
    std::optional<Vector3> _currentTargetDirection;
    Vector3 _velocity;
    Vector3 _footPoint;
    float _lastFootHeight = 0;
    bool _isGrounded = false;
    float _refreshPathTimer = 0;
    float _explodeTimer = 0;

    /// On clients, the pose last received.
    std::optional<Vector3> _serverPosition;
    Quaternion _serverRotation;
};
ENUM_NAMES(Walker::State, None, Searching, Seeking, Jumping)
