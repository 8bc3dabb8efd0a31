#include "engine/models/pack/Polygon.h"

namespace Engine::Modelling {
namespace {

constexpr float Flatness = 1e-9f;
/// A grid line nearer than this share of a cell to a polygon's rim would only cut off a sliver.
constexpr float SliverShare = 0.1f;

float Turn(Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    return glm::dot(glm::cross(b - a, c - b), normal);
}

std::array<Vec3, 3> CornerAt(const Polygon& polygon, size_t index) {
    const size_t count = polygon.size();
    return {polygon[(index + count - 1) % count], polygon[index], polygon[(index + 1) % count]};
}

bool IsConvex(const Polygon& polygon, Vec3 normal) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto [a, b, c] = CornerAt(polygon, i);
        if (Turn(a, b, c, normal) < -Flatness) return false;
    }
    return true;
}

bool IsEar(const Polygon& polygon, size_t index, Vec3 normal) {
    const auto [a, b, c] = CornerAt(polygon, index);
    if (Turn(a, b, c, normal) < -Flatness) return false;
    return std::ranges::none_of(polygon, [&](Vec3 point) {
        if (point == a || point == b || point == c) return false;
        return Turn(a, b, point, normal) >= 0 && Turn(b, c, point, normal) >= 0 && Turn(c, a, point, normal) >= 0;
    });
}

/// The part of a convex polygon on one side (+1 or -1) of the plane where coordinate `axis` equals `level`.
Polygon Clip(const Polygon& polygon, int axis, float level, float side) {
    Polygon kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec3 from = polygon[i];
        const Vec3 to = polygon[(i + 1) % polygon.size()];
        const float fromHeight = (from[axis] - level) * side;
        const float toHeight = (to[axis] - level) * side;
        if (fromHeight >= 0) kept.push_back(from);
        if (fromHeight * toHeight < 0) kept.push_back(glm::mix(from, to, fromHeight / (fromHeight - toHeight)));
    }
    return kept;
}

void CutAlong(Polygon polygon, int axis, float cell, std::vector<Polygon>& strips) {
    const auto [lowest, highest] = std::ranges::minmax(polygon, {}, [axis](Vec3 point) { return point[axis]; });
    for (float line = std::ceil(lowest[axis] / cell + SliverShare); line < highest[axis] / cell - SliverShare; ++line) {
        strips.push_back(Clip(polygon, axis, line * cell, -1));
        polygon = Clip(polygon, axis, line * cell, +1);
    }
    strips.push_back(std::move(polygon));
}

} // namespace

Vec3 AreaVector(const Polygon& polygon) {
    Vec3 sum{0};
    for (size_t i = 2; i < polygon.size(); ++i) sum += glm::cross(polygon[i - 1] - polygon[0], polygon[i] - polygon[0]);
    return sum / 2.f;
}

Vec3 Centre(const Polygon& polygon) {
    return std::accumulate(polygon.begin(), polygon.end(), Vec3{0}) / static_cast<float>(polygon.size());
}

std::vector<Polygon> ConvexPieces(const Polygon& polygon) {
    const Vec3 normal = glm::normalize(AreaVector(polygon));
    if (IsConvex(polygon, normal)) return {polygon};

    std::vector<Polygon> triangles;
    for (Polygon rest = polygon; rest.size() >= 3;) {
        size_t ear = 0;
        while (ear + 1 < rest.size() && !IsEar(rest, ear, normal)) ++ear;
        const auto [a, b, c] = CornerAt(rest, ear);
        if (Turn(a, b, c, normal) > Flatness) triangles.push_back({a, b, c});
        rest.erase(rest.begin() + static_cast<ptrdiff_t>(ear));
    }
    return triangles;
}

std::vector<Polygon> CutByGrid(const Polygon& polygon, float cell) {
    std::vector<Polygon> pieces{polygon};
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Polygon> strips;
        for (Polygon& piece : pieces) CutAlong(std::move(piece), axis, cell, strips);
        pieces = std::move(strips);
    }
    return pieces;
}

} // namespace Engine::Modelling
