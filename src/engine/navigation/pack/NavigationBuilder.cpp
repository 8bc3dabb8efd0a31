/*
 * Builds a `NavigationMesh` asset from the colliders of scenes or templates. `BuildNavigationMesh`
 * loads each tree, gathers the triangles of its static colliders in world space and hands them to
 * `BakeNavigation` through the cache. The obstacles are gathered before the cache is asked,
 * because its key is made from them.
 */
#include "engine/assets/Blob.h"
#include "engine/navigation/pack/NavigationBaker.h"
#include "engine/pack/Pack.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Hull.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"

#include <algorithm>
#include <fmt/core.h>

namespace Engine {

/// What `asset: NavigationBake` says.
struct NavigationBake {
    DESCRIBED(NavigationBake)

    /// Paths of scenes or templates.
    std::vector<std::string> from;
    LayerMask layers = LayerMask::Of({0});
    Walker walker;
};

DESCRIBE(NavigationBake, FIELDS(from, layers, walker))

namespace {

/// Raise it when the baker changes.
constexpr int Version = 1;

// Rings of points on a sphere around each end: 6 pitches by 12 yaws, 144 points in all. The
// pitches stop at 75 degrees, since at a pole the 12 yaws would fall together.
std::vector<Vector3> PointsAround(const ColliderShape& round) {
    std::vector<Vector3> points;
    for (const Vector3 end : {-round.reach, round.reach})
        for (float pitch = -75; pitch < 90; pitch += 30)
            for (float yaw = 0; yaw < 360; yaw += 30)
                points.push_back(end + Quaternion::Euler(pitch, yaw, 0) * Vector3::Forward * round.radius);
    return points;
}

Obstacle ObstacleOf(const Collider& collider) {
    const SceneObject& object = collider.GetObject();
    ColliderShape shape = collider.ShapeAt(object.WorldScale());
    std::vector<Vector3> points;
    std::vector<int> indices;
    if (shape.kind == ColliderShape::Kind::Round) {
        shape.corners = points = PointsAround(shape);
        shape.indices = indices = HullTriangles(points);
    }

    const Matrix4 toWorld =
        Matrix4::Compose(object.TransformPoint(collider.Center()), object.Rotation(), shape.stretch);
    Obstacle obstacle{.convex = shape.kind != ColliderShape::Kind::Shell};
    for (const int index : shape.indices) obstacle.corners.push_back(toWorld.TransformPoint(shape.corners[index]));
    // Mirroring turns the triangles inside out. Reversing the whole list, abc def to fed cba,
    // turns each one back, as the corners come in threes.
    if (toWorld.Determinant() < 0) std::ranges::reverse(obstacle.corners);
    return obstacle;
}

void CollectObstacles(const SceneObject& object, LayerMask layers, std::vector<Obstacle>& obstacles) {
    // Returns before the children, so whatever hangs below a rigid body or an inactive object is
    // left out too.
    if (!object.ActiveSelf() || object.GetComponent<RigidBody>()) return;
    for (const Ref<Collider> collider : object.GetComponents<Collider>())
        if (collider->Enabled() && !collider->IsTrigger() && layers.Contains(object.Layer()))
            obstacles.push_back(ObstacleOf(*collider));
    for (const SceneObject* child : object.ChildList()) CollectObstacles(*child, layers, obstacles);
}

// Holds what the baker's result depends on. Paths and layers are not in it, as they act only
// through the obstacles. The corner count tells where an obstacle's raw bytes end.
std::string CacheKey(const std::vector<Obstacle>& obstacles, const Walker& walker) {
    std::string key = fmt::format("navigation {} {}", Version, ToJson(walker).ToString());
    for (const Obstacle& obstacle : obstacles)
        key += fmt::format(" {} {}:", obstacle.convex, obstacle.corners.size()) + Blob::Of(obstacle.corners).bytes;
    return key;
}

void BuildNavigationMesh(LatePackContext& context, const PackSource& source) {
    // A copy, so that `source.document` keeps its `asset` field and can be named in errors.
    Json fields = source.document;
    fields.Take("asset");
    const auto bake = context.Read<NavigationBake>(fields);

    std::vector<Obstacle> obstacles;
    for (const std::string& path : bake.from)
        CollectObstacles(*context.LoadTree(path, source.document["from"]), bake.layers, obstacles);

    const Json data = context.Cached(CacheKey(obstacles, bake.walker), [&] {
        try {
            return Json::Bytes(BakeNavigation(obstacles, bake.walker));
        } catch (const Error& error) {
            // Ties the baker's error to the document that asked for the mesh.
            throw JsonError(error.what(), source.document);
        }
    });
    context.AddAsset(source.path, "NavigationMesh", Json::Object({{"data", data}}));
}

} // namespace

PACK_LATE_BUILDER("NavigationBake", "NavigationMesh", BuildNavigationMesh);

} // namespace Engine
