#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

#include <span>

namespace Engine {

struct RayHit {
    Ref<Collider> collider;
    /// The collider's `Owner`: its rigid body's object when it has one.
    Ref<SceneObject> object;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

/// The move that takes one collider out of another.
struct Separation {
    Vector3 direction;
    float distance = 0;
};

enum class Triggers { Hit, Ignore };

/// Queries see every pose and size as it is at the call, and only those that return a vector allocate.
namespace Physics {

/// The nearest hit. `direction` may be of any length; a zero one hits nothing. A ray misses a collider it starts in.
std::optional<RayHit> CastRay(Vector3 origin, Vector3 direction, float length = Math::Infinity,
                              LayerMask layers = LayerMask::All, Triggers triggers = Triggers::Hit);
/// One hit for each collider, nearest first.
std::vector<RayHit> CastRayThrough(Vector3 origin, Vector3 direction, float length = Math::Infinity,
                                   LayerMask layers = LayerMask::All, Triggers triggers = Triggers::Hit);

/// The colliders that touch a sphere, in the order in which they were enabled.
std::vector<Ref<Collider>> Overlapping(Vector3 center, float radius, LayerMask layers = LayerMask::All,
                                       Triggers triggers = Triggers::Hit);
/// The same, as many as `buffer` holds. Returns the part of it that was filled.
std::span<Ref<Collider>> Overlapping(std::span<Ref<Collider>> buffer, Vector3 center, float radius,
                                     LayerMask layers = LayerMask::All, Triggers triggers = Triggers::Hit);

/// How `body`, a sphere or capsule, gets out of `obstacle`; nothing when they do not overlap. Either may be disabled.
std::optional<Separation> Penetration(const Collider& body, const Collider& obstacle);

Vector3 Gravity();

} // namespace Physics
} // namespace Engine
