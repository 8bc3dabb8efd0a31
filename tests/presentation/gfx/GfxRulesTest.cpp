/*
 * Tests the rules behind lighting, reflections, colour grading and sky, mostly by comparing
 * returned matrices, vectors and meshes with numbers that can be worked out by hand. Two
 * components also publish their results as global shader values, and those tests read the globals
 * back: the colour grade has to appear, stay put and go with its object, and the light probe's
 * terms have to lean toward a wall or a spot placed around it. The globals outlive a scene, so
 * what a destroyed component leaves there matters.
 */
#include "base/JsonMapping.h"
#include "engine/assets/Resources.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/View.h"
#include "engine/render/device/GlContext.h"
#include "presentation/gfx/Harmonics.h"
#include "presentation/gfx/PlanarReflections.h"
#include "presentation/gfx/ShadowProbe.h"
#include "presentation/gfx/SkyAndColor.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Ombrial::GFX;
using namespace Engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The colour goes in with a w of 1, so the constant part of the matrix, which carries brightness
// and contrast offsets, takes effect.
Vector3 Apply(const Matrix4& matrix, Vector3 color) {
    return (matrix * Vector4::From(color, 1)).Xyz();
}

} // namespace

TEST(ShadowProbe, FitsABoxLitFromAbove) {
    const Matrix4 box = Matrix4::Compose({1, 2, 3}, {}, {4, 2, 4});
    const auto fitted = ShadowProbe::GetBestFitDirectionAlignedBox(box, Vector3::Down);
    ExpectNear(fitted.position, {1, 2, 3});
    // The result holds half sizes in the light's own axes, with z along the light. The box is 4 by
    // 2 by 4 and lit from above, so its halves are 2 and 2 across the light and 1 along it.
    ExpectNear(fitted.scale, {2, 2, 1});
    ExpectNear(fitted.rotation * Vector3::Forward, Vector3::Down);
}

TEST(PlanarReflections, MirrorsTheCameraInThePlane) {
    Vector3 position;
    Quaternion rotation;
    const Vector3 forward = Vector3(0, -0.6f, 0.8f), up = Vector3(0, 0.8f, 0.6f);
    ReflectionCam::MirrorPose({1, 5, 2}, forward, up, 1, position, rotation);
    // Mirroring in the plane y = 1 turns a height of 5 into 2 * 1 - 5 = -3 and leaves x and z
    // alone. Of the direction, just y changes sign.
    ExpectNear(position, {1, -3, 2});
    ExpectNear(rotation * Vector3::Forward, {0, 0.6f, 0.8f});
}

TEST(PlanarReflections, ClipsAtTheMirrorsOwnHeight) {
    // A mirrored camera below a plane at y = 1: points on that plane lie on the clip plane, those above it in front.
    const Matrix4 worldToCamera = Engine::View::LookingFrom({1, -3, 2}, Quaternion::LookRotation({0, 0.6f, 0.8f}));
    const Vector4 plane = ReflectionCam::ClipPlane(worldToCamera, 1);
    // The plane is given in camera space, so a world point goes through worldToCamera before the
    // product. The sign then tells its side, and zero means that it lies on the plane.
    const auto side = [&](Vector3 world) { return Vector4::Dot(plane, worldToCamera * Vector4::From(world, 1)); };
    // The x and z of these points are arbitrary: the plane is level, so height alone should
    // decide.
    EXPECT_NEAR(side({4, 1, 7}), 0, 1e-4f);
    EXPECT_NEAR(side({-2, 1, 3}), 0, 1e-4f);
    EXPECT_GT(side({0, 1.5f, 5}), 0);
    EXPECT_LT(side({0, 0.5f, 5}), 0);
}

TEST(PlanarReflections, MovesTheNearPlaneOntoTheClipPlane) {
    const Matrix4 projection = Matrix4::Perspective(60, 1.5f, 0.1f, 100);
    // A plane across the view, 5 m ahead: points on it must land on the near plane (clip depth -1).
    const Vector4 plane{0, 0, 1, 5};
    // The camera looks along negative z, so the plane z + 5 = 0 lies 5 m ahead. The second point
    // is off the axis, to show that the whole plane lands at -1 and not just its middle.
    const Matrix4 oblique = ReflectionCam::CreateObliqueProjectionMatrix(projection, plane);
    for (const Vector3 point : {Vector3(0, 0, -5), Vector3(1, -2, -5)}) {
        const Vector4 clip = oblique * Vector4::From(point, 1);
        EXPECT_NEAR(clip.z / clip.w, -1, 1e-3f);
    }
    // The rows that make x and y stay.
    EXPECT_EQ(oblique.Row(0), projection.Row(0));
    // This row gives w, by which x and y are divided, so changing it would shift the picture as
    // well as the depth.
    EXPECT_EQ(oblique.Row(3), projection.Row(3));
}

TEST(ColorCorrection, BuildsTheContrastMatrix) {
    const Matrix4 grey = ColorCorrection::ContrastMatrix(0, 1, 0, 0);
    // The grey at no saturation uses these weights, which add up to about 0.527 and not to 1, so
    // even white darkens when drained. For the colour below the grey is 0.1067 + 0.0595 + 0.0753 =
    // 0.2415.
    const float l = 0.21336605f * 0.5f + 0.23803164f * 0.25f + 0.075276f;
    ExpectNear(Apply(grey, {0.5f, 0.25f, 1}), {l, l, l});
    // With a contrast of 0 each channel falls to the middle, 0.5, whatever the colour, and the
    // brightness of 0.1 is added on top.
    ExpectNear(Apply(ColorCorrection::ContrastMatrix(0.1f, 0, 1, 0), {0.9f, 0.1f, 0.3f}), {0.6f, 0.6f, 0.6f});
    // The hue turns first: red goes to green, which full saturation keeps.
    const Matrix4 hue = ColorCorrection::ContrastMatrix(0, 1, 1, 120);
    ExpectNear(Apply(hue, {1, 0, 0}), {0, 1, 0});
}

TEST(ColorCorrection, SaturationMovesAColourTowardItsGrey) {
    // The neutral grade leaves every colour as it is; half saturation lies halfway to the grey.
    const Matrix4 neutral = ColorCorrection::ContrastMatrix(0, 1, 1, 0);
    const Matrix4 half = ColorCorrection::ContrastMatrix(0, 1, 0.5f, 0);
    for (const Vector3 color : {Vector3{1, 0, 0}, Vector3{0.2f, 0.7f, 0.4f}, Vector3{1, 1, 1}, Vector3{0, 0, 0}}) {
        ExpectNear(Apply(neutral, color), color);
        const float l = 0.21336605f * color.x + 0.23803164f * color.y + 0.075276f * color.z;
        // White shows the weights at work: its grey is about 0.527, so half saturation gives (1 +
        // 0.527) / 2 = 0.763 instead of 1.
        ExpectNear(Apply(half, color), (color + Vector3{l, l, l}) * 0.5f);
    }
}

namespace {

// A value that was never published gives an empty list, which equals no matrix's sixteen numbers,
// so a comparison fails cleanly instead of reading through null.
std::vector<float> PublishedGrade() {
    const ShaderValues::Value* value = Shader::Globals().Find("_colorCorrection");
    return value ? std::vector<float>(value->array) : std::vector<float>();
}

// Lists the sixteen numbers in the matrix's own storage order, to be compared with the published
// array.
std::vector<float> Numbers(const Matrix4& matrix) {
    return {matrix.Data(), matrix.Data() + 16};
}

} // namespace

TEST(ColorCorrection, TheGradeLeavesWithItsScene) {
    const Ref<ColorCorrection> grade = Spawn<ColorCorrection>();
    ReadJson(Json::Parse(R"({"saturation": 1.2})"), *grade);
    StepFrames();
    EXPECT_NE(PublishedGrade(), Numbers(Matrix4{}));

    DestroyNow(grade->GetObject());
    // Global values are not tied to a scene, so the component itself has to put the default matrix
    // back when it goes.
    EXPECT_EQ(PublishedGrade(), Numbers(Matrix4{})) << "the next scene would show the last one's grade";
}

TEST(ColorCorrection, IsPublishedAgainOnlyWhenItChanges) {
    // Looks at the value's stamp, because writing the same numbers again would not show in the
    // numbers themselves.
    const auto stamp = [] { return Shader::Globals().StampAt(Shader::Globals().IndexOf("_colorCorrection")); };
    const Ref<ColorCorrection> grade = Spawn<ColorCorrection>();
    ReadJson(Json::Parse(R"({"saturation": 1.2})"), *grade);
    StepFrames();
    const uint64_t first = stamp();
    StepFrames(3);
    EXPECT_EQ(stamp(), first) << "every program would compare the same numbers again";

    ReadJson(Json::Parse(R"({"saturation": 0.5})"), *grade);
    StepFrames();
    EXPECT_EQ(PublishedGrade(), Numbers(ColorCorrection::ContrastMatrix(0, 1, 0.5f, 0)));

    // The next scene's grade, the same as the last, is published again once the last has taken its own away.
    const Ref<ColorCorrection> next = Spawn<ColorCorrection>();
    ReadJson(Json::Parse(R"({"saturation": 0.5})"), *next);
    // No frame has passed since the second grade was spawned. Destroying the first resets the
    // global, so the second must publish although its numbers equal those that stood there a
    // moment ago.
    DestroyNow(grade->GetObject());
    StepFrames();
    EXPECT_EQ(PublishedGrade(), Numbers(ColorCorrection::ContrastMatrix(0, 1, 0.5f, 0)));
}

TEST(OctSky, FoldsTheSphereIntoASquare) {
    const Ref<Engine::Mesh> mesh = OctSky::GenerateSkyOctahedronMesh();
    const Engine::MeshData& data = mesh->Data();
    ASSERT_EQ(data.vertices.size(), 9u);
    // Eight faces of three corners make 24 indices. An octahedron has six corners, but unfolded
    // into a square one of them is split into four, which gives nine vertices.
    EXPECT_EQ(data.indices.size(), 24u);
    for (const Engine::Vertex& vertex : data.vertices) EXPECT_NEAR(vertex.position.Length(), 1.4142135f, 1e-5f);
    EXPECT_EQ(std::ranges::count_if(data.vertices, [](const auto& vertex) { return vertex.position.y > 0; }), 1);
    // Each call builds a new mesh, so a caller can change or drop its own without touching
    // another's.
    EXPECT_NE(OctSky::GenerateSkyOctahedronMesh(), mesh);
}

TEST(IndexOfRefraction, GivesTheReflectanceHeadOn) {
    // Reflectance is measured against a surrounding index of 1.00029, so a material with that same
    // index reflects nothing at all. For 1.33 it is (0.3297 / 2.3303) squared, about 0.0200.
    EXPECT_EQ(IndexOfRefraction::GetWorldF0(1.00029f), 0);
    EXPECT_NEAR(IndexOfRefraction::GetWorldF0(1.33f), 0.0200f, 1e-4f);
    EXPECT_EQ(IndexOfRefraction::relevantMaterials.size(), 13u);
    EXPECT_NEAR(IndexOfRefraction::relevantMaterials.back().f0, 0.1795f, 1e-3f);
}

TEST(SphericalHarmonics, ProjectsAnEvenLightOntoTheConstantTerm) {
    using Extension = SphericalHarmonicsL2Extension;
    EXPECT_EQ(Extension::SampleSphericalHarmonicsBasis(2, 0, Vector3::Up), 0);
    EXPECT_EQ(Extension::SampleSphericalHarmonicsBasis(1, 2, Vector3::Up), 0);
    const Vector4 texel = Extension::GetCubemapPixelDirection(0, 0, 2, 0);
    // Directions go through texel centres: with 2 texels a side, the first centre lies a quarter
    // of the way across the face, which is -0.5 on a scale from -1 to 1.
    ExpectNear(texel.Xyz(), {1, -0.5f, -0.5f});
    // The faces are 0 to 5; an index beyond them gives a zero direction instead of failing.
    EXPECT_EQ(Extension::GetCubemapPixelDirection(0, 0, 2, 6), Vector4(0, 0, 0, 1));

    Extension::CubeFaces faces;
    for (auto& face : faces) face.assign(16 * 16, Color{0.5f, 0.5f, 0.5f, 1});
    // The faces hold gamma colours, and the projection turns them into linear light before
    // summing. The constant term then is the light's own value, and the three directional terms
    // cancel, since each direction has an equally bright opposite.
    const SphericalHarmonicsL2 harmonics = Extension::ProjectIntoSHL2(faces);
    const float linear = 0.21404114f; // 0.5 in gamma
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(harmonics(channel, 0), linear, 1e-3f);
        for (int index = 1; index < 4; ++index) EXPECT_NEAR(harmonics(channel, index), 0, 1e-4f);
    }
}

/// A probe on a drawing device, with a white material for the walls and spots it should see.
class ProbeInAWhiteWorld : public testing::Test {
protected:
    // The drawing context has to be running before the shader is looked up and the material and
    // probe are made.
    ProbeInAWhiteWorld() {
        GlContext::StartOffscreen();
        white = Material::Create(Shader::Find("Unlit/Color"));
        white->SetColor("_Color", Color::White);
        probe = Spawn<SphericalHarmonicsL2Extension>();
    }
    ~ProbeInAWhiteWorld() override { GlContext::Stop(); }

    Ref<Material> white;
    Ref<SphericalHarmonicsL2Extension> probe;
};

TEST_F(ProbeInAWhiteWorld, TheLightOfAWallLeansTheFirstBandTowardIt) {
    for (const Vector3 side : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, -1, 0},
                               Vector3{0, 0, 1}, Vector3{0, 0, -1}}) {
        const Ref<SceneObject> wall = SceneObject::Create("Wall");
        wall->SetPosition(side * 3);
        // Makes a slab 1 thick along the tested axis and 20 wide along the other two: for side {1,
        // 0, 0} the scale is {1, 20, 20}. Abs gives the negative sides the same shape.
        wall->SetLocalScale(Vector3{20, 20, 20} - side.Abs() * 19);
        const Ref<MeshRenderer> renderer = wall->AddComponent<MeshRenderer>();
        renderer->SetMesh(Resources::Load<Mesh>("meshes/cube"));
        renderer->SetMaterial(white);

        // Captures the surroundings and publishes the terms, so the globals are read after it.
        probe->Button();
        // The basis takes the direction with its sign turned: light from +x gives a negative x term.
        const ShaderValues& globals = Shader::Globals();
        // Takes the first component of each vector, one colour channel, which is enough because
        // the wall is white.
        const Vector3 lean{globals.GetVector("_L1X").x, globals.GetVector("_L1Y").x, globals.GetVector("_L1Z").x};
        EXPECT_GT(globals.GetVector("_L0").x, 0.05f) << side.ToString();
        EXPECT_LT(Vector3::Dot(lean, side), -0.05f) << side.ToString() << " " << lean.ToString();
        // What is left of the lean once its part along the tested axis is removed. Each component
        // of it has to be smaller than that part, so the wall's own axis dominates.
        const Vector3 across = (lean - side * Vector3::Dot(lean, side)).Abs();
        EXPECT_GT(std::abs(Vector3::Dot(lean, side)), std::max({across.x, across.y, across.z}))
            << side.ToString() << " " << lean.ToString();
        // The wall goes before the next is placed; two on opposite sides would cancel each other's
        // lean.
        DestroyNow(wall);
    }
}

TEST_F(ProbeInAWhiteWorld, ABrightSpotIsFoundWhereItWasPut) {
    const auto lean = [&] {
        probe->Button();
        const ShaderValues& globals = Shader::Globals();
        return Vector3{globals.GetVector("_L1X").x, globals.GetVector("_L1Y").x, globals.GetVector("_L1Z").x};
    };
    // Measured with no spot in place. The terms are sums over the texels, so subtracting this
    // later leaves roughly what the spot itself adds.
    const Vector3 background = lean();
    const ShaderValues::Value* cube = Shader::Globals().Find("_testCube");
    // Stops the test here if nothing was published, because the next line reads through both
    // pointers.
    ASSERT_TRUE(cube && cube->texture);
    EXPECT_TRUE(cube->texture->Description().cube) << "shaders sample the surroundings as a cube";
    // One direction off the middle of each face, so that a face read turned or mirrored points elsewhere.
    for (const Vector3 direction : {Vector3{1, 0.45f, 0.3f}, Vector3{-1, 0.3f, -0.45f}, Vector3{0.4f, 1, -0.35f},
                                    Vector3{-0.35f, -1, 0.4f}, Vector3{0.45f, -0.3f, 1}, Vector3{-0.3f, 0.45f, -1}}) {
        const Ref<SceneObject> spot = SceneObject::Create("Spot");
        spot->SetPosition(direction.Normalized() * 4);
        spot->SetLocalScale({0.8f, 0.8f, 0.8f});
        const Ref<MeshRenderer> renderer = spot->AddComponent<MeshRenderer>();
        renderer->SetMesh(Resources::Load<Mesh>("meshes/cube"));
        renderer->SetMaterial(white);
        // The basis takes the direction with its sign turned.
        const Vector3 found = -(lean() - background);
        // A dot product of 0.97 allows about 14 degrees of error. A mirrored face misses by more:
        // {1, 0.45, 0.3} read as {1, 0.45, -0.3} gives about 0.86.
        EXPECT_GT(Vector3::Dot(found.Normalized(), direction.Normalized()), 0.97f)
            << direction.ToString() << " read back as " << found.Normalized().ToString();
        DestroyNow(spot);
    }
}

TEST(SphericalHarmonics, TheDebugLinesGoFromTheObjectAlongEachTexel) {
    const Ref<SphericalHarmonicsL2Extension> probe = Spawn<SphericalHarmonicsL2Extension>();
    probe->GetObject().SetPosition({1, 2, 3});
    const auto lines = probe->OnDrawGizmosa();
    // One line for each texel of six faces of 20 by 20, which is 2400.
    ASSERT_EQ(lines.size(), 6u * 20 * 20);
    EXPECT_EQ(lines.front().from, Vector3(1, 2, 3));
    ExpectNear(lines.front().to - lines.front().from,
               SphericalHarmonicsL2Extension::GetCubemapPixelDirection(0, 0, 20, 0).Xyz());
    // The lines come in runs of 20. Those at 0 and 20, which each open a run, are red, and the one
    // after the first is white.
    EXPECT_EQ(lines[0].color, Color::Red);
    EXPECT_EQ(lines[1].color, Color::White);
    EXPECT_EQ(lines[20].color, Color::Red);
}

TEST(Texture2DExtensions, EncodesAnUncompressedTga) {
    const Engine::PixelTexture white(Engine::Picture(1, 1, {255, 255, 255, 255}));
    const auto bytes = Texture2DExtensions::EncodeToTGA(white);
    // An 18-byte header and four bytes for the single pixel.
    ASSERT_EQ(bytes.size(), 22u);
    // From byte 12 on: width and height as two bytes each, low byte first, then 32 bits a pixel, a
    // descriptor of 0 and the pixel itself.
    EXPECT_THAT(std::vector(bytes.begin() + 12, bytes.end()),
                testing::ElementsAre(1, 0, 1, 0, 32, 0, 255, 255, 255, 255));
    // Image type 2 is uncompressed true colour.
    EXPECT_EQ(bytes[2], 2);

    const Engine::PixelTexture wide(Engine::Picture(300, 2, {10, 20, 30, 40}));
    const auto wideBytes = Texture2DExtensions::EncodeToTGA(wide);
    // A width of 300 is 0x12C, so the low byte is 0x2C and the high byte 1. A width below 256
    // would not show a wrong byte order this clearly.
    EXPECT_EQ(wideBytes[12], 0x2C);
    EXPECT_EQ(wideBytes[13], 1);
    // The format stores blue first, so a pixel of 10, 20, 30, 40 is written as 30, 20, 10, 40. The
    // white pixel above could not show the swap.
    EXPECT_THAT(std::vector(wideBytes.begin() + 18, wideBytes.begin() + 22), testing::ElementsAre(30, 20, 10, 40));
}
