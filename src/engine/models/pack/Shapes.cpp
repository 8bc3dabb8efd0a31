/*
 * Makes the basic bodies by stacking rings of points and handing them to Solid::FromRings, which
 * joins them with faces. Loft is the common way: an outline of unit size is scaled and moved by
 * each section, so a section's size is a full width and not a radius. Balls and wedges are just
 * particular sections for it. A rod places its own rings, because they tilt with the path.
 */
#include "engine/models/pack/Shapes.h"

namespace Engine::Modelling {
namespace {

// The average direction of the two segments that meet at a point, so that a ring at a bend halves
// the angle. An end has one segment. Successive points must differ, or there is no direction
// between them.
Vector3 HeadingAt(const std::vector<Vector3>& path, size_t index) {
    Vector3 heading;
    if (index > 0) heading += (path[index] - path[index - 1]).Normalized();
    if (index + 1 < path.size()) heading += (path[index + 1] - path[index]).Normalized();
    return heading.Normalized();
}

} // namespace

Outline Square(float rounding) {
    // No rounding gives 0.5, where the eight corners coincide in pairs and weld into a plain
    // square. A rounding of 0.5 gives 0.25, and 1 gives 0, a square standing on its corner.
    const float inner = (1 - rounding) / 2;
    return {{inner, -0.5f}, {0.5f, -inner}, {0.5f, inner},   {inner, 0.5f},
            {-inner, 0.5f}, {-0.5f, inner}, {-0.5f, -inner}, {-inner, -0.5f}};
}

Outline Circle(int sides) {
    Outline outline;
    for (int i = 0; i < sides; ++i) {
        // The half step puts an edge, not a corner, towards -z: four sides start at 45 degrees and
        // end at 315. The diameter of 1 is measured across the corners, so the flat sides lie a
        // little nearer.
        const float angle = Math::Pi * static_cast<float>(2 * i + 1) / static_cast<float>(sides);
        outline.emplace_back(std::sin(angle) / 2, -std::cos(angle) / 2);
    }
    return outline;
}

Solid Loft(const Outline& outline, const std::vector<Section>& sections, bool closed) {
    std::vector<Polygon> rings;
    for (const Section& section : sections) {
        Polygon& ring = rings.emplace_back();
        for (const Vector2 point : outline) {
            const Vector2 placed = point * section.size + section.offset;
            ring.emplace_back(placed.x, section.height, placed.y);
        }
    }
    return Solid::FromRings(rings, closed);
}

Solid Wedge(Vector3 size) {
    // The upper section has no depth and sits at the back, so its ring shrinks to an edge. A size
    // of (1, 2, 4) gives a floor from z = -2 to 2 at y = -1 and a top edge at z = 2, y = 1.
    return Loft(Square(0), {{-size.y / 2, {size.x, size.z}}, {size.y / 2, {size.x, 0}, {0, size.z / 2}}});
}

std::vector<Section> BallSections(Vector3 radii, int sides, bool upperHalf) {
    // Eight sides give a ball 5 bands and a dome 2. The lower limits keep a body with few sides
    // from going flat.
    const int bands = upperHalf ? std::max(2, sides / 3) : std::max(3, sides * 2 / 3);
    const float lowest = upperHalf ? 0 : -Math::Pi / 2;
    std::vector<Section> sections;
    for (int i = 0; i <= bands; ++i) {
        const float latitude = std::lerp(lowest, Math::Pi / 2, static_cast<float>(i) / static_cast<float>(bands));
        sections.push_back({radii.y * std::sin(latitude), Vector2{radii.x, radii.z} * 2.0f * std::cos(latitude)});
    }
    return sections;
}

Solid Rod(const std::vector<Vector3>& path, const std::vector<float>& radii, int sides) {
    constexpr float NearlyUpright = 0.9f;
    // Carrying one side vector along the path keeps the rings from twisting.
    const Vector3 firstHeading = HeadingAt(path, 0);
    // The cross product with a parallel vector would vanish, so a path that starts nearly upright
    // is crossed with Forward instead of Up.
    Vector3 side =
        Vector3::Cross(firstHeading, std::abs(firstHeading.y) < NearlyUpright ? Vector3::Up : Vector3::Forward);
    std::vector<Polygon> rings;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vector3 heading = HeadingAt(path, i);
        // Removes the part of the old side vector that points along the new heading, which leaves
        // the nearest direction square to it.
        side = (side - heading * Vector3::Dot(side, heading)).Normalized();
        const Vector3 up = Vector3::Cross(side, heading);
        Polygon& ring = rings.emplace_back();
        for (const Vector2 point : Circle(sides))
            ring.push_back(path[i] + (side * point.x + up * point.y) * 2.0f * radii[i]);
    }
    return Solid::FromRings(rings);
}

} // namespace Engine::Modelling
