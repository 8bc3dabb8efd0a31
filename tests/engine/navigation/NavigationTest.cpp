/*
 * Bakes navigation meshes and searches them. The path tests load a yard whose mesh is baked from
 * its own colliders, then compare the corners found with the yard's measures, and in one case with
 * physics rays. The tile test works on the baked bytes instead: it damages one value at a time and
 * expects CheckTile to throw before anything searches the tile.
 */
#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavigationMesh.h"
#include "engine/navigation/pack/NavigationBaker.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

#include <cstring>
#include <functional>
#include <gmock/gmock.h>

using namespace Engine;

namespace {

/// A tall block in the middle, a deck at the north end with a ramp on the east side, and things that are no obstacle.
constexpr const char* Yard = R"(
scene: Yard
children:
  - {name: Navigation, NavigationSurface: {mesh: yard-navigation}}
  - {name: Floor, position: [0, -0.5, 0], BoxCollider: {size: [30, 1, 30]}}
  - {name: Block, position: [0, 2, 0], BoxCollider: {size: [8, 4, 6]}}
  - {name: Deck, position: [0, 1, 12], BoxCollider: {size: [30, 2, 6]}}
  - {name: Ramp, position: [12, 1, 6], scale: [4, 2, 6], ConvexCollider: {points: [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [-0.5, -0.5, 0.5], [0.5, -0.5, 0.5], [-0.5, 0.5, 0.5], [0.5, 0.5, 0.5]]}}
  - {name: Zone, position: [0, 1, -8], BoxCollider: {size: [30, 4, 1], trigger: true}}
  - {name: Gate, position: [0, 1, -7], layer: 17, BoxCollider: {size: [30, 4, 1]}}
  - {name: Hidden, position: [0, 1, -6], active: false, BoxCollider: {size: [30, 4, 1]}}
)";

Ref<Scene> LoadYard() {
    // The scene names the mesh and the mesh is baked from the scene, so both files must be given
    // together.
    UseContent({{"yard.yaml", Yard}, {"yard-navigation.yaml", "{asset: NavigationBake, from: [yard]}"}});
    return Scenes::LoadNow("Yard", LoadMode::Additive);
}

} // namespace

TEST(Navigation, PathsGoRoundWallsAndUpRamps) {
    LoadYard();
    NavigationPath path;
    // Both ends are given 1 above the ground they belong to, the floor at y 0 and the deck at y 2,
    // and must snap down to it.
    ASSERT_TRUE(Navigation::FindPath({0, 1, -12}, {-5, 3, 12}, path));
    EXPECT_TRUE(path.complete);
    EXPECT_LT(Vector3::Distance(path.corners.front(), {0, 0, -12}), 0.25);
    EXPECT_LT(Vector3::Distance(path.corners.back(), {-5, 2, 12}), 0.25);
    // The ramp covers x 10 to 14 and is the only way up to the deck, so a path that never goes
    // past x 10 went through something.
    EXPECT_TRUE(std::ranges::any_of(path.corners, [](Vector3 corner) { return corner.x > 10; }));
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 leg = path.corners[i] - path.corners[i - 1];
        // The leg is raised by 1 so that the ray does not graze the floor. Layer 0 leaves out the
        // gate, and the zone is passed over as a trigger: neither is an obstacle to the mesh.
        EXPECT_FALSE(Physics::CastRay(path.corners[i - 1] + Vector3::Up, leg, leg.Length(), LayerMask::Of({0}),
                                      Triggers::Ignore));
    }
}

TEST(Navigation, EndsSnapToTheMeshAndAnUnreachableOneGivesAPartialPath) {
    const Ref<Scene> yard = LoadYard();
    NavigationPath path;
    // The floor ends at x -15 and the block's west side is at x -4. The mesh keeps about 0.6 away
    // from both, so the ends snap to about -14.4 and -4.6.
    ASSERT_TRUE(Navigation::FindPath({-17, 0, 0}, {-3, 0, 0}, path));
    EXPECT_TRUE(path.complete) << "the inside of the block is no floor";
    EXPECT_NEAR(path.corners.front().x, -14.4, 0.3);
    EXPECT_NEAR(path.corners.back().x, -4.6, 0.3);

    // The target is on top of the block, at y 4, where no ramp leads. The path still succeeds, but
    // is not complete and ends on the ground.
    ASSERT_TRUE(Navigation::FindPath({-10, 0, 0}, {0, 4, 0}, path));
    EXPECT_FALSE(path.complete);
    EXPECT_LT(path.corners.back().y, 1);

    // An end too far from the mesh to snap gives no path at all, and the corners left by the
    // search before are cleared.
    EXPECT_FALSE(Navigation::FindPath({0, 0, -12}, {100, 0, 0}, path));
    EXPECT_TRUE(path.corners.empty());
    Scenes::UnloadNow(yard);
    // The mesh goes with its scene: a start that was good above finds nothing now.
    EXPECT_FALSE(Navigation::FindPath({0, 0, -12}, {1, 0, -12}, path));
}

TEST(Navigation, BakingNothingIsAContentProblem) {
    EXPECT_THAT(ContentProblems({{"void.yaml", "name: Void"}, {"a.yaml", "{asset: NavigationBake, from: [void]}"}}),
                testing::HasSubstr("a.yaml:1: cannot bake the navigation mesh"));
}

namespace {

/// A 20 m square floor, baked as the content compiler bakes it.
std::string FloorTile() {
    // Two triangles that share the diagonal from (-10, -10) to (10, 10), three corners each.
    const std::vector<Vector3> corners{{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10},
                                       {-10, 0, -10}, {10, 0, 10},  {10, 0, -10}};
    return BakeNavigation({{.corners = corners, .convex = false}}, Walker{});
}

int32_t ReadInt(const std::string& tile, size_t at) {
    int32_t value;
    // Copied rather than read through a cast pointer, which the language does not allow for bytes
    // of a string and which could be misaligned.
    std::memcpy(&value, tile.data() + at, sizeof value);
    return value;
}

// The type of the value sets how many bytes are overwritten, so callers cast to the width of the
// field they aim at.
template <class T> void Write(std::string& tile, size_t at, T value) {
    std::memcpy(tile.data() + at, &value, sizeof value);
}

// The span looks into the string and holds only while the string lives and is not resized.
std::span<const unsigned char> Bytes(const std::string& tile) {
    return {reinterpret_cast<const unsigned char*>(tile.data()), tile.size()};
}

// Where Detour keeps what the cases change: the counts in the 100-byte header, then 12 bytes a vertex, then the
// polygons.
constexpr size_t PolygonCountAt = 24, VertexCountAt = 28, FirstVertexAt = 100, PolygonSize = 32;

} // namespace

TEST(Navigation, ATileIsCheckedWholeBeforeASearchReadsIt) {
    const std::string floor = FloorTile();
    // The undamaged tile must pass first; otherwise the throws below would prove nothing about the
    // damage.
    ASSERT_NO_THROW(NavigationMesh::CheckTile(Bytes(floor)));
    const int32_t vertices = ReadInt(floor, VertexCountAt);
    // In a Detour polygon the corner indices start at byte 4, the neighbours at 16, and the corner
    // count is the second byte from the end. Indices count from 0, so the number of vertices
    // itself is the first corner out of range, and a polygon holds at most 6 corners, so 7 is one
    // too many.
    const size_t polygons = FirstVertexAt + size_t(vertices) * 12;
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages{
        {"cut short", [](std::string& tile) { tile.resize(tile.size() - 4); }},
        {"longer than its parts", [](std::string& tile) { tile += "more"; }},
        {"only a header's worth", [](std::string& tile) { tile.resize(FirstVertexAt); }},
        {"not a tile", [](std::string& tile) { tile[0] ^= 1; }},
        {"more vertices than it holds", [=](std::string& tile) { Write(tile, VertexCountAt, vertices + 1000); }},
        {"a negative count", [](std::string& tile) { Write(tile, PolygonCountAt, -1); }},
        {"a corner past the vertices", [=](std::string& tile) { Write(tile, polygons + 4, uint16_t(vertices)); }},
        {"a neighbour past the polygons", [=](std::string& tile) { Write(tile, polygons + 16, uint16_t(500)); }},
        {"too many corners", [=](std::string& tile) { Write(tile, polygons + PolygonSize - 2, uint8_t(7)); }},
    };
    for (const auto& [damage, apply] : damages) {
        // Each damage gets a fresh copy, so that an earlier one cannot cause the throw.
        std::string tile = floor;
        apply(tile);
        EXPECT_THROW(NavigationMesh::CheckTile(Bytes(tile)), Error) << damage;
    }
}
