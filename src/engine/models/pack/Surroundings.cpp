#include "engine/models/pack/Surroundings.h"

namespace Engine::Modelling {
namespace {

constexpr int RayCount = 24;
constexpr float Missed = std::numeric_limits<float>::infinity();
/// Rays start this share of the reach above the surface, so that they clear it.
constexpr float LiftShare = 0.01f;
/// A point must be this deep in a solid to count as hidden: a face flush with another may be the visible one.
constexpr float BurialDepth = 2e-4f;

/// Directions spread over the half space above a surface, denser where light counts for more.
std::array<Vec3, RayCount> RaysAround(Vec3 normal) {
    constexpr float GoldenAngle = 2.3999632f;
    const Vec3 side = glm::normalize(glm::cross(normal, std::abs(normal.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
    const Vec3 up = glm::cross(normal, side);
    std::array<Vec3, RayCount> rays;
    for (int i = 0; i < RayCount; ++i) {
        const float spread = (static_cast<float>(i) + 0.5f) / RayCount;
        const float angle = static_cast<float>(i) * GoldenAngle;
        rays[i] = (side * std::cos(angle) + up * std::sin(angle)) * std::sqrt(spread) + normal * std::sqrt(1 - spread);
    }
    return rays;
}

float TriangleDistance(const std::array<Vec3, 3>& triangle, Vec3 origin, Vec3 direction) {
    const Vec3 first = triangle[1] - triangle[0];
    const Vec3 second = triangle[2] - triangle[0];
    const Vec3 across = glm::cross(direction, second);
    const float determinant = glm::dot(first, across);
    if (determinant == 0) return Missed;
    const Vec3 offset = origin - triangle[0];
    const float u = glm::dot(offset, across) / determinant;
    if (u < 0 || u > 1) return Missed;
    const Vec3 along = glm::cross(offset, first);
    const float v = glm::dot(direction, along) / determinant;
    const float distance = glm::dot(second, along) / determinant;
    return v < 0 || u + v > 1 || distance <= 0 ? Missed : distance;
}

} // namespace

bool Surroundings::Obstacle::IsWithin(Vec3 point, float distance) const {
    return glm::distance(point, glm::clamp(point, lowest, highest)) <= distance;
}

bool Surroundings::Obstacle::Contains(Vec3 point) const {
    const auto isBelow = [point](Vec4 plane) { return glm::dot(plane, Vec4{point, 1}) < -BurialDepth; };
    return !planes.empty() && IsWithin(point, 0) && std::ranges::all_of(planes, isBelow);
}

float Surroundings::Obstacle::Distance(Vec3 origin, Vec3 direction) const {
    const Vec3 toLowest = (lowest - origin) / direction;
    const Vec3 toHighest = (highest - origin) / direction;
    const Vec3 enter = glm::min(toLowest, toHighest);
    const Vec3 leave = glm::max(toLowest, toHighest);
    if (std::max({enter.x, enter.y, enter.z, 0.f}) > std::min({leave.x, leave.y, leave.z})) return Missed;

    float nearest = Missed;
    for (const auto& triangle : triangles) nearest = std::min(nearest, TriangleDistance(triangle, origin, direction));
    return nearest;
}

void Surroundings::Add(const Solid& solid, int group) {
    Obstacle obstacle{Vec3{Missed}, Vec3{-Missed}, group};
    for (const Vec3 point : solid.points) {
        obstacle.lowest = glm::min(obstacle.lowest, point);
        obstacle.highest = glm::max(obstacle.highest, point);
    }
    const bool convex = solid.IsConvex();
    for (const Solid::Face& face : solid.faces) {
        const Polygon polygon = solid.Outline(face);
        const Vec3 normal = glm::normalize(AreaVector(polygon));
        if (convex) obstacle.planes.emplace_back(normal, -glm::dot(normal, polygon[0]));
        for (const Polygon& piece : ConvexPieces(polygon)) {
            for (size_t i = 2; i < piece.size(); ++i) obstacle.triangles.push_back({piece[0], piece[i - 1], piece[i]});
        }
    }
    _obstacles.push_back(std::move(obstacle));
}

float Surroundings::Occlusion(Vec3 point, Vec3 normal) const {
    const Vec3 origin = point + normal * _reach * LiftShare;
    std::vector<const Obstacle*> nearby;
    for (const Obstacle& obstacle : _obstacles) {
        if (obstacle.IsWithin(origin, _reach)) nearby.push_back(&obstacle);
    }
    // A spot under another solid takes the value of the corner where its face comes out.
    constexpr float InACorner = 0.6f;
    if (std::ranges::any_of(nearby, [origin](const Obstacle* obstacle) { return obstacle->Contains(origin); }))
        return InACorner;

    float sum = 0;
    for (const Vec3 ray : RaysAround(normal)) {
        float nearest = _reach;
        if (_floor && ray.y < 0) nearest = std::clamp((*_floor - origin.y) / ray.y, 0.f, _reach);
        for (const Obstacle* obstacle : nearby) nearest = std::min(nearest, obstacle->Distance(origin, ray));
        const float share = nearest / _reach;
        sum += 1 - share * share;
    }
    return sum / RayCount;
}

bool Surroundings::Buries(const Polygon& polygon, int group) const {
    return std::ranges::any_of(_obstacles, [&](const Obstacle& obstacle) {
        return obstacle.group == group && std::ranges::all_of(polygon, [&](Vec3 p) { return obstacle.Contains(p); });
    });
}

} // namespace Engine::Modelling
