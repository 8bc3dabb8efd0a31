/*
 * Estimates how shut in a spot on a model's surface is by casting a fixed set of rays at the
 * triangles of the solids around it. `Add` turns each solid into an obstacle with a box, triangles
 * and, if it is convex, planes. `Occlusion` sorts obstacles out by their boxes before it tests
 * triangles. `Buries` relies on the planes, so a solid that is not convex hides nothing there.
 * `Around` makes a smaller set that shares the obstacles instead of copying them.
 */
#include "engine/models/pack/Surroundings.h"

#include <algorithm>
#include <array>

namespace Engine::Modelling {
namespace {

constexpr int RayCount = 24;
constexpr float Missed = Math::Infinity;
/// Rays start this share of the reach above the surface, so that they clear it.
constexpr float LiftShare = 0.01f;
/// A point must be this deep in a solid to count as hidden: a face flush with another may be the visible one.
constexpr float BurialDepth = 2e-4f;

/// Directions spread over the half space above a surface, denser where light counts for more.
std::array<Vector3, RayCount> RaysAround(Vector3 normal) {
    constexpr float GoldenAngle = 2.3999632f;
    // The cross product of parallel vectors vanishes, so a nearly vertical normal is crossed with
    // another axis.
    const Vector3 side = Vector3::Cross(normal, std::abs(normal.y) < 0.9f ? Vector3::Up : Vector3::Right).Normalized();
    const Vector3 up = Vector3::Cross(normal, side);
    std::array<Vector3, RayCount> rays;
    for (int i = 0; i < RayCount; ++i) {
        // The squared sine of the angle from the normal, from 0.5/24 to 23.5/24. Even steps in it
        // crowd the rays around the normal by the cosine, so `Occlusion` can take a plain mean.
        const float spread = (static_cast<float>(i) + 0.5f) / RayCount;
        const float angle = static_cast<float>(i) * GoldenAngle;
        rays[i] = (side * std::cos(angle) + up * std::sin(angle)) * std::sqrt(spread) + normal * std::sqrt(1 - spread);
    }
    return rays;
}

// Solves for the distance along the ray and for `u` and `v` along two edges. The determinant's
// sign is not tested, so both sides of a triangle stop a ray.
float TriangleDistance(const std::array<Vector3, 3>& triangle, Vector3 origin, Vector3 direction) {
    const Vector3 first = triangle[1] - triangle[0];
    const Vector3 second = triangle[2] - triangle[0];
    const Vector3 across = Vector3::Cross(direction, second);
    const float determinant = Vector3::Dot(first, across);
    if (determinant == 0) return Missed;
    const Vector3 offset = origin - triangle[0];
    const float u = Vector3::Dot(offset, across) / determinant;
    if (u < 0 || u > 1) return Missed;
    const Vector3 along = Vector3::Cross(offset, first);
    const float v = Vector3::Dot(direction, along) / determinant;
    const float distance = Vector3::Dot(second, along) / determinant;
    return v < 0 || u + v > 1 || distance <= 0 ? Missed : distance;
}

} // namespace

bool Surroundings::Obstacle::IsWithin(Vector3 point, float distance) const {
    return Vector3::Distance(point, Vector3::Max(lowest, Vector3::Min(point, highest))) <= distance;
}

bool Surroundings::Obstacle::Contains(Vector3 point) const {
    const auto isBelow = [point](Vector4 plane) { return Vector4::Dot(plane, Vector4::From(point, 1)) < -BurialDepth; };
    // Without planes `all_of` would hold for any point in the box.
    return !planes.empty() && IsWithin(point, 0) && std::ranges::all_of(planes, isBelow);
}

float Surroundings::Obstacle::Distance(Vector3 origin, Vector3 direction) const {
    const Vector3 inverse{1 / direction.x, 1 / direction.y, 1 / direction.z};
    const Vector3 toLowest = (lowest - origin) * inverse;
    const Vector3 toHighest = (highest - origin) * inverse;
    const Vector3 enter = Vector3::Min(toLowest, toHighest);
    const Vector3 leave = Vector3::Max(toLowest, toHighest);
    // The last entry into an axis's pair of planes must not come after the first exit. The zero
    // drops boxes behind the origin.
    if (std::max({enter.x, enter.y, enter.z, 0.0f}) > std::min({leave.x, leave.y, leave.z})) return Missed;

    float nearest = Missed;
    for (const auto& triangle : triangles) nearest = std::min(nearest, TriangleDistance(triangle, origin, direction));
    return nearest;
}

void Surroundings::Add(const Solid& solid, int group) {
    Obstacle obstacle{Vector3::One * Missed, Vector3::One * -Missed, group};
    for (const Vector3 point : solid.points) {
        obstacle.lowest = Vector3::Min(obstacle.lowest, point);
        obstacle.highest = Vector3::Max(obstacle.highest, point);
    }
    const bool convex = solid.IsConvex();
    for (const Solid::Face& face : solid.faces) {
        const Polygon polygon = solid.Outline(face);
        const Vector3 normal = Normal(polygon);
        if (convex) obstacle.planes.push_back(Vector4::From(normal, -Vector3::Dot(normal, polygon[0])));
        for (const Polygon& piece : ConvexPieces(polygon)) {
            // A fan: four corners give 0-1-2 and 0-2-3. It needs a convex outline, hence the
            // pieces.
            for (size_t i = 2; i < piece.size(); ++i) obstacle.triangles.push_back({piece[0], piece[i - 1], piece[i]});
        }
    }
    _obstacles.push_back(std::make_shared<Obstacle>(std::move(obstacle)));
}

Surroundings Surroundings::Around(const Bounds& bounds) const {
    Surroundings around(_reach, _floor);
    for (const auto& obstacle : _obstacles) {
        const Vector3 gap = Vector3::Max(obstacle->lowest - bounds.Max(), bounds.Min() - obstacle->highest);
        // Rays start lifted off the surface by `LiftShare` of the reach, so an obstacle up to 1.01
        // times the reach away can matter.
        if (std::max({gap.x, gap.y, gap.z}) <= _reach * (1 + LiftShare)) around._obstacles.push_back(obstacle);
    }
    return around;
}

float Surroundings::Occlusion(Vector3 point, Vector3 normal) const {
    const Vector3 origin = point + normal * _reach * LiftShare;
    std::vector<const Obstacle*> nearby;
    for (const auto& obstacle : _obstacles) {
        if (obstacle->IsWithin(origin, _reach)) nearby.push_back(obstacle.get());
    }
    // A spot under another solid takes the value of the corner where its face comes out.
    constexpr float InACorner = 0.6f;
    if (std::ranges::any_of(nearby, [origin](const Obstacle* obstacle) { return obstacle->Contains(origin); }))
        return InACorner;

    float sum = 0;
    for (const Vector3 ray : RaysAround(normal)) {
        float nearest = _reach;
        // Half a metre above the floor, a ray with y = -0.5 meets it after 1 metre. From below the
        // floor the distance is negative and counts as 0.
        if (_floor && ray.y < 0) nearest = std::clamp((*_floor - origin.y) / ray.y, 0.0f, _reach);
        for (const Obstacle* obstacle : nearby) nearest = std::min(nearest, obstacle->Distance(origin, ray));
        const float share = nearest / _reach;
        // A hit at half the reach adds 0.75; a ray that gets through keeps the full reach and adds
        // 0.
        sum += 1 - share * share;
    }
    return sum / RayCount;
}

bool Surroundings::Buries(const Polygon& polygon, int group) const {
    // Testing corners is enough, as a convex solid that holds them holds what lies between them.
    // Other groups do not count, since they may move away and bare the polygon.
    return std::ranges::any_of(_obstacles, [&](const auto& obstacle) {
        return obstacle->group == group &&
               std::ranges::all_of(polygon, [&](Vector3 p) { return obstacle->Contains(p); });
    });
}

} // namespace Engine::Modelling
