/*
 * Builds solids by lofting outlines through sections, or as wedges and rods, and checks them by
 * two measures: the signed volume, which tells a wrong size or faces turned inward, and the
 * balance of edges, which tells a gap. The last test cuts a flat concave face into pieces and
 * compares the summed area with the whole.
 */
#include "engine/models/pack/Shapes.h"

using namespace Engine::Modelling;

namespace {

/// Every edge is run along once in each direction.
bool IsWatertight(const Solid& solid) {
    // An edge is kept under its smaller corner first, and counts +1 when run upwards and -1 when
    // run downwards. Two neighbouring faces cancel out; an edge with a face on one side only
    // leaves 1 or -1. Corners are compared by index, not by place.
    std::map<std::pair<int, int>, int> balance;
    for (const Solid::Face& face : solid.faces) {
        for (size_t i = 0; i < face.corners.size(); ++i) {
            const int from = face.corners[i], to = face.corners[(i + 1) % face.corners.size()];
            balance[std::minmax(from, to)] += from < to ? 1 : -1;
        }
    }
    return std::ranges::all_of(balance, [](const auto& edge) { return edge.second == 0; });
}

// An L of area 3, a 2 by 1 foot and a 1 by 1 square on it, with its inward corner at (1, 1).
const Outline Ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

} // namespace

TEST(Solid, ShapesStayClosedAndOutwardWhenBevelledAndMirrored) {
    // The volumes are worked out by hand: the pyramid is 2 * 2 * 3 / 3 = 4, the ring (4 - 1) * 1 =
    // 3, and the rod a square of radius 1, area 2, over a length of 2.
    const struct {
        const char* name;
        Solid solid;
        float volume;
    } cases[] = {
        {"box", Loft(Square(0), {{0, {1, 2}}, {3, {1, 2}}}), 6},
        {"pyramid", Loft(Square(0), {{0, {2, 2}}, {3, {0, 0}}}), 4},
        {"wedge", Wedge({1, 2, 3}), 3},
        {"concave", Loft(Ell, {{0}, {1}}), 3},
        {"wound backwards", Loft(Outline(Ell.rbegin(), Ell.rend()), {{0}, {1}}), 3},
        {"ring", Loft(Square(0), {{0, {1, 1}}, {0, {2, 2}}, {1, {2, 2}}, {1, {1, 1}}}, true), 3},
        {"rod", Rod({{0, 0, 0}, {0, 0, 2}}, {1, 1}, 4), 4},
    };
    for (const auto& [name, solid, volume] : cases) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(solid.Volume(), volume, 1e-4f);

        Solid worked = solid.Bevelled(0.05f);
        // A scale of -1 on one axis reverses the winding of every face. Unless the faces are
        // turned back, the volume comes out negative and fails the lower bound below.
        worked.Transform(Matrix4::Compose({}, {}, {-1, 1, 1}));
        EXPECT_TRUE(IsWatertight(worked));
        EXPECT_LT(worked.Volume(), volume);
        EXPECT_GT(worked.Volume(), volume * 0.97f);
    }
}

TEST(Solid, ABevelWiderThanTheShapeDoesNotTurnItInsideOut) {
    // The bevel is a hundred times the plate's thickness, so it has to be held back to what the
    // plate can give.
    const Solid plate = Loft(Square(0), {{0}, {0.01f}}).Bevelled(1);
    EXPECT_TRUE(plate.IsConvex());
    EXPECT_NEAR(plate.Volume(), 0.01f, 1e-3f);
}

TEST(Polygon, ConcaveFacesAreCutWithoutOverlap) {
    Polygon face;
    for (const Vector2 point : Ell) face.push_back(Vector3::From(point));
    float area = 0;
    for (const Polygon& piece : ConvexPieces(face)) {
        // Overlapping cells would bring the sum above 3, and gaps below it.
        for (const Polygon& cell : CutByGrid(piece, 0.5f)) area += AreaVector(cell).Length();
    }
    EXPECT_NEAR(area, 3, 1e-4f);
}
