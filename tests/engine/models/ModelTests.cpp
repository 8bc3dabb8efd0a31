/*
 * Writes small YAML models, loads them by name and checks the mesh that comes out by its bounds,
 * its vertex colours or what is missing from it. UseContent has to come first in a test, since the
 * names loaded afterwards are those of the files it was given. Faulty models go through
 * ContentProblems instead, which returns the messages as text to search.
 */
#include "engine/assets/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace Engine;
using testing::HasSubstr;

namespace {

const MeshData& MeshOf(const char* path) {
    return Resources::Load<Mesh>(path)->Data();
}

} // namespace

TEST(Model, AMirroredShapeFollowsTheBoneOfTheOtherSide) {
    UseContent({{"figure.yaml", R"(
name: Figure
model:
  points: {Trunk: {at: [0, 1, 0]}, RightWing: {parent: Trunk, at: [1, 0, 0], mirror: true}}
  shapes: [{bone: RightWing, mirror: x, box: 1, at: [0.5, 0, 0], color: "#fff"}]
)"}});
    const auto figure = Instantiate(Resources::Load<SceneObject>("figure"));
    // No LeftWing is written above: mirroring the point RightWing makes it, at x -1. Its box spans
    // x -2 to -1 and y 0.5 to 1.5, and raising the bone by 3 takes it to 3.5 to 4.5. The right box
    // stays at y 0.5 to 1.5, which gives the bounds below.
    figure->FindDescendant("LeftWing")->Translate({0, 3, 0});

    const Bounds bounds = figure->GetComponentInChildren<SkinnedMeshRenderer>()->Bake().MeasureBounds();
    EXPECT_TRUE(bounds.Min().IsNear({-2, 0.5f, -0.5f})) << bounds.Min().ToString();
    EXPECT_TRUE(bounds.Max().IsNear({2, 4.5f, 0.5f})) << bounds.Max().ToString();
}

TEST(Model, AnIncluderRepaintsAndPicksParts) {
    UseContent(
        {{"lamp.yaml", R"(
fragment: true
palette: {bulb: "#ff0000"}
shapes: [{box: 1, color: "#fff"}, {part: top, box: 1, at: [0, 5, 0], color: bulb, repeat: {count: 3, step: [2, 0, 0]}}]
)"},
         {"green.yaml", "{asset: Model, include: lamp, parts: [top], palette: {bulb: {color: '#00ff00', glow: 1}}}"}});
    const MeshData& mesh = MeshOf("green");
    // The three repeats stand at x 0, 2 and 4, so their middle is 2. Had the box without a part
    // been kept, it would pull the centre below y 5.
    EXPECT_TRUE(mesh.MeasureBounds().center.IsNear({2, 5, 0}));
    for (const Vertex& vertex : mesh.vertices) {
        // Red is the lowest byte and alpha the highest, so this is opaque green; a glow of 1 is
        // stored as 255.
        ASSERT_EQ(vertex.color, 0xFF00FF00);
        ASSERT_EQ(vertex.glow, 255);
    }
}

TEST(Model, AFloorDarkensBesideAWallAndLosesWhatLiesUnderIt) {
    UseContent({{"yard.yaml", R"(
asset: Model
color: "#fff"
shade: {reach: 1, cell: 1}
shapes: [{box: [12, 1, 4], at: [0, -0.5, 0]}, {box: [4, 4, 6], at: [4.5, 1, 0]}]
)"}});
    // Gives the red of the upward-facing vertex at a place, or -1 if there is none. The normal is
    // checked because side faces have vertices at the same places along an edge.
    const auto redAt = [](Vector3 place) -> int {
        for (const Vertex& vertex : MeshOf("yard").vertices) {
            if (vertex.position.IsNear(place) && vertex.normal.y > 0.9f) return vertex.color & 0xFF;
        }
        return -1;
    };
    // The wall's near face is at x 4.5 - 2 = 2.5. The first place is 5.5 away, past the reach of
    // 1; the second is 0.5 away and darkens; the third lies under the wall, where the floor's top
    // is cut away.
    EXPECT_EQ(redAt({-3, 0, 0}), 255);
    EXPECT_THAT(redAt({2, 0, 0}), testing::AllOf(testing::Gt(100), testing::Lt(250)));
    EXPECT_EQ(redAt({5, 0, 0}), -1);
}

TEST(Model, MistakesAreReportedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"{box: 1, colour: '#fff'}", "colour"},
        {"{box: 1}", "no color"},
        {"{box: [1, 0, 1], color: '#fff'}", "no volume"},
        {"{box: 1, sphere: 1, color: '#fff'}", "one shape"},
        {"{box: 1, color: '#fff', bone: Tail}", "no point 'Tail'"},
        {"{rod: [[0, 0, 0]], radius: 1, color: '#fff'}", "no volume"},
        {"{include: bad}", "includes itself"},
    };
    for (const auto& [shape, problem] : cases) {
        // The shape lands on the third line of the file. A problem may be reported there or on the
        // first line, where the asset begins, hence the two digits in the pattern.
        const std::string problems =
            ContentProblems({{"bad.yaml", std::string("asset: Model\nshapes:\n  - ") + shape}});
        EXPECT_THAT(problems, HasSubstr(problem)) << shape;
        EXPECT_THAT(problems, testing::ContainsRegex("bad.yaml:[13]")) << shape;
    }
}
