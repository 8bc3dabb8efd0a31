/*
 * Checks the mesh and colour arithmetic behind several scene components, mostly by calling their
 * static functions on tiny meshes whose results can be worked out by hand. Where the behaviour
 * depends on the scene, real objects are spawned and frames are stepped instead. Test meshes
 * usually vary along x alone, so a single coordinate per vertex tells the whole result.
 */
#include "base/JsonMapping.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/system/Application.h"
#include "presentation/scene/Mesh27Slice.h"
#include "presentation/scene/MeshAnimation.h"
#include "presentation/scene/SplineMesh.h"
#include "presentation/scene/VertexColorAdjust.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

// Only positions are filled in. There are no indices, so the result suits code that works vertex
// by vertex but draws nothing.
MeshData Points(std::initializer_list<Vector3> positions) {
    MeshData mesh;
    for (const Vector3 position : positions) mesh.vertices.push_back({.position = position});
    return mesh;
}

// Red, green and blue may drift a little on the way through HSV and back. Alpha takes no part in
// that conversion and has to come out exactly equal.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_EQ(actual.a, expected.a);
}

} // namespace

TEST(Mesh27Slice, ScalesTheMiddleBandAndMovesTheOuterOnes) {
    // Planes at x = -0.5 and 0.5 of a box from -1 to 1; the middle band doubles.
    const MeshData box = Points({{-1, 0, 0}, {-0.5f, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}});
    const Bounds bounds = Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1});
    // A slice of 0.5 puts the plane halfway from the centre to the face, and 1 puts it on the
    // face, so y and z are all middle band. On x the middle band grows from width 1 to 2, taking
    // 0.25 to 0.5, while the outer bands keep their width 0.5 and move out by 0.5, taking 1 to
    // 1.5.
    const Mesh27Slice::Settings settings{.meshScale = {2, 1, 1}, .sliceMin = {0.5f, 1, 1}, .sliceMax = {0.5f, 1, 1}};
    const MeshData deformed = Mesh27Slice::Deform(box, bounds, settings);
    std::vector<float> xs;
    xs.reserve(deformed.vertices.size());
    for (const Vertex& vertex : deformed.vertices) xs.push_back(vertex.position.x);
    // Vertices on a plane belong to the middle band.
    EXPECT_THAT(xs, testing::ElementsAre(-1.5f, -1, 0.5f, 1, 1.5f));

    // The uniform scale works without any slices being set: the last vertex goes from x = 1 to 2.
    const MeshData again = Mesh27Slice::Deform(box, bounds, {.uniformScale = 2});
    EXPECT_EQ(again.vertices[4].position, Vector3(2, 0, 0));
}

TEST(Mesh27Slice, WeightsRampBetweenThePlanesWithoutDividingByZero) {
    const MeshData line = Points({{-2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // The mesh spans -2 to 2, so slices of 0.5 put the planes at -1 and 1. The weight is the way
    // from one plane to the other, (0 + 1) / 2 = 0.5 at the origin, and it is held at 0 and 1
    // beyond them.
    const auto weights = Mesh27Slice::Weights(line, {.sliceMin = {0.5f, 1, 1}, .sliceMax = {0.5f, 1, 1}});
    EXPECT_FLOAT_EQ(weights[0].x, 0);
    EXPECT_FLOAT_EQ(weights[1].x, 0.5f);
    EXPECT_FLOAT_EQ(weights[2].x, 1);
    // On y every vertex lies on both planes (a flat mesh): 1, never a division by zero.
    EXPECT_FLOAT_EQ(weights[1].y, 1);
}

TEST(SplineMesh, SamplesTheCurveEvenlyAndStopsShortOfTheLastPoint) {
    // The step is a variable because SamplePoints takes it by reference and may correct it, as the
    // zero step further down shows.
    float step = 0.1f;
    const auto points = SplineMesh::SamplePoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, step);
    // A full run of 20 units at 0.1 would give about 200 samples. The bound is loose because the
    // curve stops before its last control point, but it still catches a missing segment.
    ASSERT_GT(points.size(), 150u);
    EXPECT_EQ(points.front(), Vector3());
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_NEAR(points[i].x - points[i - 1].x, 0.1f, 0.01f) << i;
    EXPECT_LT(points.back().x, 20);

    float none = 0;
    // One control point makes no segment, so nothing is sampled.
    EXPECT_TRUE(SplineMesh::SamplePoints({{1, 2, 3}}, none).empty());
    EXPECT_FALSE(SplineMesh::SamplePoints({{0, 0, 0}, {1, 0, 0}}, none).empty());
    // A step of zero would never get along the curve, so it is raised to 0.01 and the caller sees
    // the value that was used.
    EXPECT_FLOAT_EQ(none, 0.01f);
}

TEST(SplineMesh, BuildsARibbonAcrossTheCurve) {
    const MeshData ribbon = SplineMesh::Ribbon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1, Vector3::Forward);
    // Each sample gives two vertices, one on either edge, so sample i owns vertices 2i and 2i + 1.
    // The first quad joins samples 0 and 1 with the triangles 0, 1, 3 and 0, 3, 2.
    ASSERT_EQ(ribbon.vertices.size(), 6u);
    EXPECT_THAT(std::vector<uint32_t>(ribbon.indices.begin(), ribbon.indices.begin() + 6),
                testing::ElementsAre(0, 1, 3, 0, 3, 2));
    EXPECT_NEAR(std::abs(ribbon.vertices[0].position.y - ribbon.vertices[1].position.y), 1, 1e-5f);
    // The texture coordinate is the sample's index divided by the number of samples, not by the
    // number of gaps. Vertex 4 belongs to sample 2, which gives 2/3, so the last sample does not
    // reach 1.
    EXPECT_FLOAT_EQ(ribbon.vertices[4].uv.x, 2.0f / 3);
}

// A single sample has no neighbour to give the ribbon a direction. It must yield no vertices at
// all rather than a pair that no triangle uses.
TEST(SplineMesh, FewerThanTwoSamplesLeaveTheMeshEmpty) {
    for (const std::vector<Vector3>& points : {std::vector<Vector3>{}, std::vector<Vector3>{{1, 1, 1}}}) {
        const MeshData ribbon = SplineMesh::Ribbon(points, 1, Vector3::Forward);
        EXPECT_TRUE(ribbon.vertices.empty());
        EXPECT_TRUE(ribbon.indices.empty());
    }
}

TEST(VertexColorAdjust, TurnsTheHueAndWrapsItIntoOneTurn) {
    using Adjust = VertexColorAdjust;
    // The hue is in x and counted in degrees. Saturation, value and alpha are handed on untouched,
    // so a turn of 0 is a plain round trip.
    const auto turned = [](Color color, float hue) {
        const Vector4 hsv = Adjust::RGBtoHSV(color);
        return Adjust::HSVtoRGB({hsv.x + hue, hsv.y, hsv.z, hsv.w});
    };
    ExpectColor(turned(Color::Red, 120), Color::Green);
    ExpectColor(turned(Color::Red, 240), Color::Blue);
    // 370 degrees is the colour of 10 degrees, and -350 too.
    const Color tenDegrees = Adjust::HSVtoRGB({10, 1, 1, 1});
    ExpectColor(Adjust::HSVtoRGB({370, 1, 1, 1}), tenDegrees);
    ExpectColor(Adjust::HSVtoRGB({-350, 1, 1, 1}), tenDegrees);
    // Exactly 360 is the edge of the range and must come out as red, the same as 0.
    ExpectColor(Adjust::HSVtoRGB({360, 1, 1, 0.5f}), {1, 0, 0, 0.5f});
    // Black has no hue and no saturation, so turning it must change nothing.
    ExpectColor(turned(Color::Black, 90), Color::Black);
    // A colour that is neither pure nor grey exercises the whole conversion: its hue is 150, its
    // saturation 2/3 and its value 0.6.
    ExpectColor(turned({0.2f, 0.6f, 0.4f, 0.3f}, 0), {0.2f, 0.6f, 0.4f, 0.3f});
}

TEST(VertexColorAdjust, ChildAdjustersTakeOverTheirSubtree) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    Application::SetEditorState(true, false);
    const Ref<MeshRenderer> own = parent->AddComponent<MeshRenderer>();
    const Ref<SceneObject> child = SceneObject::Create("Child", parent);
    const Ref<MeshRenderer> childMesh = child->AddComponent<MeshRenderer>();
    const Ref<VertexColorAdjust> outer = parent->AddComponent<VertexColorAdjust>();
    outer->CollectFilters();
    ASSERT_EQ(outer->Filters().size(), 2u);

    const Ref<VertexColorAdjust> inner = child->AddComponent<VertexColorAdjust>();
    inner->CollectFilters();
    // The outer adjuster has not collected again, yet it has lost the child's renderer. The inner
    // one therefore has to update the adjuster above it, or both would colour the same mesh.
    EXPECT_EQ(outer->Filters().size(), 1u);
    EXPECT_EQ(outer->Filters()[0].Filter, own);
    EXPECT_EQ(inner->Filters().size(), 1u);
    EXPECT_EQ(inner->Filters()[0].Filter, childMesh);
    // The editor state belongs to the whole application, so it is set again here for the tests
    // that follow.
    Application::SetEditorState(false, true);
}

namespace {

/// Three key frames whose single vertex stands at x = 0, 1 and 2.
std::vector<Ref<Mesh>> Frames() {
    std::vector<Ref<Mesh>> frames;
    // The position equals the frame's index, so the x of an animated vertex reads directly as the
    // playhead, with fractions between two frames.
    for (const float x : {0.0f, 1.0f, 2.0f}) {
        const Ref<Mesh> mesh = CreateAsset<Mesh>();
        mesh->SetData(Points({{x, 0, 0}}));
        frames.push_back(mesh);
    }
    return frames;
}

} // namespace

TEST(MeshAnimation, KeepsEveryModeWithinTheKeyFrames) {
    using Mode = MeshAnimation::Mode;
    struct Case {
        Mode mode;
        int current, next, expectedCurrent, expectedNext;
        // Comes last and has a default so that only the single-frame case needs to name it.
        int count = 3;
    };
    for (const Case& c : {Case{Mode::Loop, 2, 3, 2, 0}, Case{Mode::Loop, 3, 4, 0, 1}, Case{Mode::PingPong, 2, 3, 2, 2},
                          Case{Mode::PingPong, -1, 0, 1, 0},
                          // A single key frame has no second one to reflect to.
                          Case{Mode::PingPong, -1, 0, 0, 0, 1},
                          // Where a reverse play starts, the next frame would be past the last one.
                          Case{Mode::Once, 2, 3, 2, 2}}) {
        int current = c.current, next = c.next;
        // Both indices are corrected in place. With three frames, Loop wraps 3 and 4 to 0 and 1.
        // PingPong reflects -1 to 1, but holds a next frame of 3 on the last frame, 2.
        MeshAnimation::AdjustFrames(c.mode, c.count, current, next);
        EXPECT_EQ(std::pair(current, next), std::pair(c.expectedCurrent, c.expectedNext)) << static_cast<int>(c.mode);
    }
}

TEST(MeshAnimation, PlaysOnceBackwardsFromTheLastFrame) {
    const Ref<MeshAnimation> animation = Spawn<MeshAnimation>();
    animation->GetObject().AddComponent<MeshRenderer>();
    animation->SetFrames(Frames());
    ReadJson(Json::Parse(R"({"mode": "Once", "playOnAwake": false})"), *animation);
    // Lets the component start with the settings just read before it is told to play.
    StepFrames();
    animation->PlayReverse();
    StepFrames();
    EXPECT_EQ(animation->AnimatedMesh()->Data().vertices[0].position.x, 2);
    // A direction of 0 means that playing has ended. The wait is asserted because the final
    // position says nothing while the animation still runs.
    ASSERT_TRUE(StepUntil([&] { return animation->Direction() == 0; }));
    EXPECT_LT(animation->AnimatedMesh()->Data().vertices[0].position.x, 0.5f);
}

TEST(MeshAnimation, PingPongTurnsAtTheEndsEvenAfterALongFrame) {
    using Mode = MeshAnimation::Mode;
    float time = 1.5f;
    int direction = 1;
    // One long frame carries the time far past the end; the next ones must bring it back, not flip it there.
    MeshAnimation::Advance(Mode::PingPong, 3, 2, time, direction);
    EXPECT_EQ(direction, -1);
    // The time went to 1.5 + 2 = 3.5 and was not clamped, so this step only brings it back to 3,
    // still past the last frame. Turning whenever the time is outside would flip the direction
    // again and trap it there. The same is tried at the start: 3 - 4 = -1, then -0.75 with the
    // direction still 1.
    MeshAnimation::Advance(Mode::PingPong, 3, 0.5f, time, direction);
    EXPECT_EQ(direction, -1);
    EXPECT_FLOAT_EQ(time, 3);
    MeshAnimation::Advance(Mode::PingPong, 3, 4, time, direction);
    EXPECT_EQ(direction, 1);
    MeshAnimation::Advance(Mode::PingPong, 3, 0.25f, time, direction);
    EXPECT_EQ(direction, 1);

    float looped = 2.9f;
    int forwards = 1;
    MeshAnimation::Advance(Mode::Loop, 3, 0.2f, looped, forwards);
    // Loop wraps at the frame count 3 and not at the last index 2, which leaves time to blend from
    // the last frame to the first: 2.9 + 0.2 = 3.1 becomes 0.1.
    EXPECT_NEAR(looped, 0.1f, 1e-5f);
}
