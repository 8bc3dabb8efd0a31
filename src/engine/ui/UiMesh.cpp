#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <numbers>

namespace Engine {
namespace {

UiVertex Between(const UiVertex& a, const UiVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.boxUv + (b.boxUv - a.boxUv) * t,
            Color::Lerp(a.color, b.color, t)};
}

/// The direction in which a clock hand moves when it stands at `degrees`.
Vector2 ClockwiseAt(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    return {std::cos(radians), -std::sin(radians)};
}

} // namespace

void UiMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
    _vertices.insert(_vertices.end(), {{{min.x, max.y}, {uvMin.x, uvMax.y}, {}, color},
                                       {max, uvMax, {}, color},
                                       {{max.x, min.y}, {uvMax.x, uvMin.y}, {}, color},
                                       {min, uvMin, {}, color}});
}

void UiMesh::Append(const UiMesh& other) {
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
}

void UiMesh::Cut(Vector2 point, Vector2 normal) {
    const auto height = [&](const UiVertex& vertex) { return Vector2::Dot(vertex.position - point, normal); };
    if (std::ranges::all_of(_vertices, [&](const UiVertex& vertex) { return height(vertex) >= 0; })) return;

    // The fills whose share changes every frame cut their quads on every build: the room is kept between cuts.
    thread_local std::vector<UiVertex> kept;
    kept.clear();
    kept.reserve(_vertices.size());
    for (size_t quad = 0; quad < _vertices.size(); quad += QuadSize) {
        std::array<float, QuadSize> heights;
        for (size_t corner = 0; corner < QuadSize; ++corner) heights[corner] = height(_vertices[quad + corner]);
        std::array<UiVertex, 2 * QuadSize> polygon;
        size_t count = 0;
        for (size_t corner = 0; corner < QuadSize; ++corner) {
            const size_t next = (corner + 1) % QuadSize;
            const UiVertex& from = _vertices[quad + corner];
            if (heights[corner] >= 0) polygon[count++] = from;
            if ((heights[corner] >= 0) != (heights[next] >= 0)) {
                polygon[count++] =
                    Between(from, _vertices[quad + next], heights[corner] / (heights[corner] - heights[next]));
            }
        }
        // What is left is a fan; a last triangle becomes a quad by repeating its corner.
        for (size_t i = 1; i + 1 < count; i += 2) {
            kept.insert(kept.end(), {polygon[0], polygon[i], polygon[i + 1], polygon[std::min(i + 2, count - 1)]});
        }
    }
    std::swap(_vertices, kept);
}

void UiMesh::CutToWedge(Vector2 center, float start, float sweep) {
    constexpr float HalfTurn = 180;
    if (!(sweep > HalfTurn)) {
        Cut(center, ClockwiseAt(start));
        Cut(center, -ClockwiseAt(start + sweep));
        return;
    }
    // Kept between cuts, as `Cut` keeps its room, unless the half beyond has a further half of its own.
    thread_local UiMesh kept;
    UiMesh more;
    UiMesh& beyondHalf = sweep > 2 * HalfTurn ? more : kept;
    beyondHalf = *this;
    beyondHalf.CutToWedge(center, start + HalfTurn, sweep - HalfTurn);
    Cut(center, ClockwiseAt(start));
    Cut(center, -ClockwiseAt(start + HalfTurn));
    Append(beyondHalf);
}

} // namespace Engine
