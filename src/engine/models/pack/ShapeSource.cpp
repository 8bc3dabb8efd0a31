/*
 * Turns one entry of a model's source into a solid. Bodies are first made upright along y and then
 * laid along the entry's axis in one final step, so the makers of the single shapes need not know
 * the axis. Most kinds become a list of sections that is lofted through an outline; wedges and
 * rods go to makers of their own. Errors in the input are thrown as JsonError with the JSON value
 * they belong to.
 */
#include "engine/models/pack/ShapeSource.h"

#include "base/JsonMapping.h"
#include "engine/models/pack/Shapes.h"

namespace Engine::Modelling {

DESCRIBE(ShapeSource::Repeat, FIELDS(count, step, turn))
DESCRIBE(ShapeSource, FIELDS(box, wedge, sphere, dome, tube, cylinder, cone, extrude, lathe, loft, rod),
         FIELDS(axis, sides, round, taper, lean, depth, radius, closed, at, turn, scale, mirror, repeat, shine),
         FIELDS(color, palette, bevel, vary, bone, part, solid, layer, hidden), FIELDS(shapes, points, shade, parts))

namespace {

constexpr int RoundSides = 8;
constexpr int RodSides = 6;
constexpr float LoftRounding = 0.5f;

/// Lays an upright body along an axis. What lay across it as (x, z) then lies as (z, y) or (x, y).
Matrix4 LayAlong(Axis axis) {
    constexpr Vector4 X{1, 0, 0, 0}, Y{0, 1, 0, 0}, Z{0, 0, 1, 0}, W{0, 0, 0, 1};
    if (axis == Axis::x) return {{Z, X, Y, W}};
    // For z this swaps y and z, which mirrors the body and turns its faces inwards.
    // Solid::Transform puts that right.
    return axis == Axis::z ? Matrix4{{X, Z, Y, W}} : Matrix4{};
}

/// Both ends of a straight body, the upper one tapered and leaning.
std::vector<Section> Ends(const ShapeSource& shape, Vector2 size, float height) {
    // A height of 2 with a taper of 0.5 gives the full size at -1 and half of it at 1. Only the
    // upper end moves with `lean`.
    return {{-height / 2, size}, {height / 2, size * shape.taper, shape.lean}};
}

std::vector<Section> LatheSections(const std::vector<Vector2>& profile) {
    std::vector<Section> sections;
    sections.reserve(profile.size());
    // A profile point is a radius and a height, while a section's size is a full width, hence the
    // doubling: (0.5, 2) becomes a section 1 wide at height 2.
    for (const Vector2 point : profile) sections.push_back({point.y, Vector2::One * 2 * point.x});
    return sections;
}

// `size` holds the outer radius, the inner radius and the height. The profile goes round the
// wall's cross-section, and closing the loft adds the inner wall, so there are no end caps to
// cover the hole.
Solid Tube(Vector3 size, const Outline& circle) {
    const auto [outer, inner, height] = size;
    return Loft(circle,
                LatheSections({{inner, -height / 2}, {outer, -height / 2}, {outer, height / 2}, {inner, height / 2}}),
                true);
}

std::vector<Section> LoftSections(const ShapeSource& shape, const Json& where) {
    std::vector<Section> sections;
    for (std::vector<float> row : shape.loft) {
        if (row.size() < 3 || row.size() > 5) throw JsonError("a loft's section has 3 to 5 numbers", where);
        // Numbers left out at the end become 0, so a row of three describes a section without an
        // offset: {2, 1, 0.5} lies at height 2 and measures 1 by 0.5. The row is a copy, so the
        // source stays as written.
        row.resize(5);
        sections.push_back({row[0], {row[1], row[2]}, {row[4], row[3]}});
    }
    return sections;
}

std::vector<float> RodRadii(const ShapeSource& shape, const Json& where) {
    // A single number serves for the whole rod. Otherwise the counts must agree, because Rod reads
    // a radius for each point of the path.
    if (shape.radius.IsNumber()) return std::vector(shape.rod.size(), shape.radius.AsFloat());
    if (shape.rod.size() != shape.radius.Size()) throw JsonError("a rod needs a radius, or one for each point", where);
    return FromJson<std::vector<float>>(shape.radius);
}

// Tries all kinds instead of stopping at the first match, so that Body can tell when an entry
// names more than one.
std::vector<Solid> UprightBodies(const ShapeSource& shape, const Json& where) {
    const int sides = shape.sides.value_or(RoundSides);
    const Outline circle = Circle(sides);
    std::vector<Solid> bodies;
    if (shape.box) {
        // A box is measured as it will finally lie, so its size is first taken back into the
        // upright frame. With axis x, a box of (4, 1, 2) is built upright as (2, 4, 1), and
        // LayAlong then restores (4, 1, 2).
        const Vector3 size = LayAlong(shape.axis).Transposed().TransformVector(*shape.box);
        bodies.push_back(Loft(Square(shape.round.value_or(0)), Ends(shape, size.Xz(), size.y)));
    }
    if (shape.wedge) bodies.push_back(Wedge(*shape.wedge));
    // The side count also sets the number of bands from pole to pole, so a finer ball is finer
    // both ways.
    if (shape.sphere) bodies.push_back(Loft(circle, BallSections(*shape.sphere, sides, false)));
    if (shape.dome) bodies.push_back(Loft(circle, BallSections(*shape.dome, sides, true)));
    if (shape.tube) bodies.push_back(Tube(*shape.tube, circle));
    if (shape.cylinder)
        bodies.push_back(Loft(circle, Ends(shape, Vector2::One * 2 * shape.cylinder->x, shape.cylinder->y)));
    // The upper radius of 0 draws that ring into one point. Its side faces become triangles and
    // its cap vanishes when the faces are added.
    if (shape.cone)
        bodies.push_back(Loft(circle, LatheSections({{shape.cone->x, -shape.cone->y / 2}, {0, shape.cone->y / 2}})));
    if (!shape.extrude.empty()) bodies.push_back(Loft(shape.extrude, Ends(shape, Vector2::One, shape.depth)));
    if (!shape.lathe.empty()) bodies.push_back(Loft(circle, LatheSections(shape.lathe), shape.closed));
    // Giving `sides` selects a round outline and leaves `round` without effect; otherwise the
    // outline is a square with cut corners.
    if (!shape.loft.empty())
        bodies.push_back(Loft(shape.sides ? circle : Square(shape.round.value_or(LoftRounding)),
                              LoftSections(shape, where), shape.closed));
    if (!shape.rod.empty()) bodies.push_back(Rod(shape.rod, RodRadii(shape, where), shape.sides.value_or(RodSides)));
    return bodies;
}

} // namespace

std::optional<Solid> ShapeSource::Body(const Json& where) const {
    // Has to come before the bodies are built, since the outlines and the bands are made from this
    // number.
    if (sides && *sides < 3) throw JsonError("a shape needs at least 3 sides", where);
    std::vector<Solid> bodies = UprightBodies(*this, where);
    if (bodies.empty()) return std::nullopt;
    if (bodies.size() > 1) throw JsonError("an entry holds one shape; put the others under 'shapes'", where);
    // Written as a negation so that a volume that is not a number is refused too.
    if (!(bodies[0].Volume() > 0)) throw JsonError("this shape has no volume", where);
    bodies[0].Transform(LayAlong(axis));
    return bodies[0];
}

} // namespace Engine::Modelling
