/*
 * Measures flat polygons and splits them into convex pieces or along a grid. The order of the
 * corners carries the direction of the face, and the tests for convexity and for ears measure
 * turns against the resulting normal. A polygon with dents has to pass through ConvexPieces before
 * CutByGrid, because the clipping beneath the grid cut yields one outline for a side and so needs
 * convex input. Pieces keep the corner order of the polygon they came from.
 */
#include "engine/models/pack/Polygon.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Engine::Modelling {
namespace {

// Compared with Turn, which is an area and not an angle, so the same bend counts as flatter on a
// smaller polygon.
constexpr float Flatness = 1e-9f;
/// A grid line nearer than this share of a cell to a polygon's rim would only cut off a sliver.
constexpr float SliverShare = 0.1f;

// Positive where the path a, b, c bends the way the polygon runs, negative at a dent. With
// (0,0,0), (1,0,0), (1,1,0) and the normal (0,0,1) it gives 1.
float Turn(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) {
    return Vector3::Dot(Vector3::Cross(b - a, c - b), normal);
}

std::array<Vector3, 3> CornerAt(const Polygon& polygon, size_t index) {
    const size_t count = polygon.size();
    // Adding `count` before taking 1 away keeps the unsigned index from wrapping: index 0 of 4 has
    // corner 3 before it.
    return {polygon[(index + count - 1) % count], polygon[index], polygon[(index + 1) % count]};
}

bool IsConvex(const Polygon& polygon, Vector3 normal) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto [a, b, c] = CornerAt(polygon, i);
        if (Turn(a, b, c, normal) < -Flatness) return false;
    }
    return true;
}

bool IsEar(const Polygon& polygon, size_t index, Vector3 normal) {
    const auto [a, b, c] = CornerAt(polygon, index);
    if (Turn(a, b, c, normal) < -Flatness) return false;
    return std::ranges::none_of(polygon, [&](Vector3 point) {
        // Points are compared by position, so a second corner at the same place as a, b or c does
        // not block the ear.
        if (point == a || point == b || point == c) return false;
        return Turn(a, b, point, normal) >= 0 && Turn(b, c, point, normal) >= 0 && Turn(c, a, point, normal) >= 0;
    });
}

/// The part of a convex polygon on one side (+1 or -1) of the plane where coordinate `axis` equals `level`.
Polygon Clip(const Polygon& polygon, int axis, float level, float side) {
    Polygon kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector3 from = polygon[i];
        const Vector3 to = polygon[(i + 1) % polygon.size()];
        const float fromHeight = (from[axis] - level) * side;
        const float toHeight = (to[axis] - level) * side;
        if (fromHeight >= 0) kept.push_back(from);
        // A corner exactly on the plane makes the product 0 and is kept by the line above, so it
        // is not added twice. Heights of 3 and -1 cross at 3 / 4 of the way.
        if (fromHeight * toHeight < 0) kept.push_back(Vector3::Lerp(from, to, fromHeight / (fromHeight - toHeight)));
    }
    return kept;
}

void CutAlong(Polygon polygon, int axis, float cell, std::vector<Polygon>& strips) {
    // The extremes are copies, so they stay valid while `polygon` is replaced in the loop.
    const auto [lowest, highest] = std::ranges::minmax(polygon, {}, [axis](Vector3 point) { return point[axis]; });
    // With a cell of 1, a span from 0.05 to 2.95 is cut at 1 and 2, while one from 0.95 to 2.05
    // stays whole: its first line would be 2, which is not below 1.95.
    for (float line = std::ceil(lowest[axis] / cell + SliverShare); line < highest[axis] / cell - SliverShare; ++line) {
        strips.push_back(Clip(polygon, axis, line * cell, -1));
        polygon = Clip(polygon, axis, line * cell, +1);
    }
    strips.push_back(std::move(polygon));
}

} // namespace

// Sums a fan of triangles from the first corner. Where the outline is dented, triangles that run
// backwards subtract, so the sum still holds. Fewer than three corners add nothing.
Vector3 AreaVector(const Polygon& polygon) {
    Vector3 sum;
    for (size_t i = 2; i < polygon.size(); ++i)
        sum += Vector3::Cross(polygon[i - 1] - polygon[0], polygon[i] - polygon[0]);
    return sum / 2.0f;
}

// Needs a polygon with some area, since it divides by the length of the area vector.
Vector3 Normal(const Polygon& polygon) {
    const Vector3 area = AreaVector(polygon);
    return area / area.Length();
}

Vector3 Centre(const Polygon& polygon) {
    return std::accumulate(polygon.begin(), polygon.end(), Vector3{}) / static_cast<float>(polygon.size());
}

std::vector<Polygon> ConvexPieces(const Polygon& polygon) {
    const Vector3 normal = Normal(polygon);
    if (IsConvex(polygon, normal)) return {polygon};

    std::vector<Polygon> triangles;
    for (Polygon rest = polygon; rest.size() >= 3;) {
        // If no corner passes the test, the search stops at the last one and cuts there. A corner
        // goes in each round, so the loop ends. Corners without a real turn are removed without
        // leaving a triangle.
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
    // Each axis cuts the pieces that the axis before it left, so a polygon that spans two cells
    // along x and two along y can end as four pieces.
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Polygon> strips;
        for (Polygon& piece : pieces) CutAlong(std::move(piece), axis, cell, strips);
        pieces = std::move(strips);
    }
    return pieces;
}

} // namespace Engine::Modelling
