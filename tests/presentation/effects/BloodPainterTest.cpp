/*
 * Tests the painter that collects blood splats and draws them into a texture map over the surfaces
 * given to it. The first tests cover map size, splat matrix, configuration and queue, without
 * starting a drawing context. The fixture then starts an offscreen one, gives a painter two floor
 * tiles, and counts bloody texels after each splat in four ways of finding world positions. Map
 * size, readiness and adding splats are static calls on the painter, so a test sets the size it
 * wants before configuring one.
 */
#include "base/JsonMapping.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/device/GlContext.h"
#include "presentation/effects/BloodPainterManager.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using Painter = Ombrial::GFX::BloodPainterManager;

namespace {

// Compares axis by axis, so that a failure shows which component is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST(BloodPainter, SizesTheMapsToAPowerOfTwo) {
    // Sizes are rounded up, not to the nearest power: 300 becomes 512 although 256 is closer. The
    // top is 8192, so 10000 does not go on to 16384, and an exact power stays as it is.
    for (const auto& [asked, size] : {std::pair{100, 128}, {300, 512}, {10000, 8192}, {1024, 1024}}) {
        Painter::SetTextureSize(asked, false, 0);
        EXPECT_EQ(Painter::PaintTextureSize(), size) << asked;
    }
    // Zero is not rounded up to a tiny map: the painter is not ready and the size reads 1024.
    Painter::SetTextureSize(0, false, 0);
    EXPECT_FALSE(Painter::ReadyToDraw());
    EXPECT_EQ(Painter::PaintTextureSize(), 1024);
}

TEST(BloodPainter, PlacesASplatOnTheSurface) {
    // Head-on into a floor: any turn, with the splat's rows across, along and out of the floor.
    const Painter::SplatInfo splat =
        Painter::MakeSplat({1, 0, 2}, Vector3::Down, Vector3::Forward, 1, 0.5f, false, 0, 2);
    const Matrix4& m = splat.invTransform;
    // The third coordinate is the height above the floor in metres, unscaled. The other two are
    // divided by the splat's size: half a metre along z with a size of 0.5 gives 1, the splat's
    // edge.
    ExpectNear((m * Vector4{1, 0.3f, 2, 1}).Xyz(), {0, 0, 0.3f});
    ExpectNear((m * Vector4{1, 0, 2.5f, 1}).Xyz(), {0, 1, 0});
    // The last row is not the usual 0, 0, 0, 1. Its 1 stands in component 2, so the product's w is
    // not 1 (for the first point it is the world z, 2), which is why the checks above take the
    // first three coordinates alone.
    EXPECT_EQ(m.Row(3), Vector4(0, 0, 1, 0));
    // The bounds reach into the floor, along the splat's direction, and hardly out of it: 0.49 m
    // below is inside, 0.1 m above is not.
    EXPECT_TRUE(splat.bounds.Contains({1, -0.49f, 2}));
    EXPECT_FALSE(splat.bounds.Contains({1, 0.1f, 2}));

    // A size of nothing keeps the matrix finite and the bounds a segment along the normal.
    const Painter::SplatInfo tiny = Painter::MakeSplat({}, Vector3::Down, Vector3::Forward, 1, 0, true, 0, 0);
    // Dividing by a size of zero would put infinities into the matrix, and from there into
    // whatever is multiplied by it.
    EXPECT_TRUE(std::isfinite(tiny.invTransform(0, 0)));
    ExpectNear(tiny.bounds.Size(), {0, 0.525f, 0});
}

TEST(BloodPainter, RefusesAConfigurationTheDeviceLacks) {
    Painter::SetTextureSize(256, false, 0);
    const Ref<Painter> painter = Spawn<Painter>();
    // The fields are written first, because ApplyBloodConfigInternal works from what they hold
    // when it is called.
    ReadJson(Json::Parse(R"({"autoConfigureModes": false, "worldPosMode": "None", "bloodPaintMode": "PingPong"})"),
             *painter);
    painter->ApplyBloodConfigInternal();
    EXPECT_TRUE(WasLogged("[BloodPainter] The requested BloodPainter configuration is invalid. Requested World Pos "
                          "Mode is not supported on this hardware. The last configuration will be kept."));
    TakeFaults();
}

TEST(BloodPainter, QueuesAtMost64Splats) {
    const Ref<Painter> painter = Spawn<Painter>();
    // No frame passes between the calls, so nothing is drawn from the queue meanwhile. Of the 70
    // splats, those beyond the limit are dropped instead of growing the queue.
    for (int splat = 0; splat < 70; ++splat) Painter::AddSplat({}, Vector3::Down, Vector3::Up);
    EXPECT_EQ(painter->WaitingSplats(), Painter::MostSplats);
}

namespace {

/// Two floor tiles four metres square, far apart.
class PaintedFloor : public testing::Test {
protected:
    void SetUp() override {
        GlContext::StartOffscreen();
        Screen::SetSize(64, 64);
        Painter::SetTextureSize(256, false, 0);
    }
    // The screen size outlives the test, so it is put back for the tests that follow.
    void TearDown() override {
        GlContext::Stop();
        Screen::SetSize(1280, 720);
    }

    // Turning the quad by 90 degrees about x lays it flat, and the scale makes it 4 m wide. The
    // tiles span x from -7 to -3 and from 3 to 7, so the 6 m between them keep a splat on one tile
    // off the other.
    static std::vector<Painter::NeededRendererData> Tiles() {
        const Ref<Mesh> quad = CreateAsset<Mesh>();
        quad->SetData(MeshData::Quad());
        std::vector<Painter::NeededRendererData> tiles;
        for (const float x : {-5.0f, 5.0f}) {
            const Matrix4 pose = Matrix4::Compose({x, 0, 0}, Quaternion::Euler(-90, 0, 0), {4, 4, 1});
            tiles.push_back({quad, {1, 1, 0, 0}, pose, Bounds::FromMinMax({x - 2, -0.1f, -2}, {x + 2, 0.1f, 2})});
        }
        return tiles;
    }

    /// Texels of the current map with blood.
    static int Bloody(const Painter& painter) {
        int count = 0;
        // The comparison adds 1 for each texel whose first channel is more than half full.
        for (const Picture::Pixel& pixel : painter.CurrentBloodMap()->ReadPicture().pixels) count += pixel[0] > 128;
        return count;
    }
};

} // namespace

TEST_F(PaintedFloor, KeepsTheBloodOfSurfacesThatAFrameDoesNotDraw) {
    for (const char* mode : {"Texture", "AllVertices", "CulledVertices", "CulledVerticesBatch"}) {
        const Ref<Painter> painter = Spawn<Painter>();
        // The text goes through fmt, so its own braces are doubled to come out single; the one
        // plain pair takes the mode.
        ReadJson(Json::Parse(fmt::format(R"({{"autoConfigureModes": false, "worldPosMode": "{}", )"
                                         R"("bloodPaintMode": "PingPong", "splatsPerFrame": "upTo4", )"
                                         R"("splatScale": [1.5, 1.5], "worldPosTexDownscale": 1}})",
                                         mode)),
                 *painter);
        painter->SetTargetRenderers(Tiles());
        painter->ApplyBloodConfigInternal();
        ASSERT_TRUE(Painter::ReadyToDraw()) << mode;
        EXPECT_EQ(Bloody(*painter), 0) << mode;

        // The splats fall in separate frames on separate tiles. A mode that draws just the
        // surfaces a splat touches leaves the left tile out of the second frame, so its blood has
        // to be carried over from the map before.
        Painter::AddSplat({-5, 0, 0}, Vector3::Down, Vector3::Up);
        StepFrames();
        const int first = Bloody(*painter);
        EXPECT_GT(first, 20) << mode;
        Painter::AddSplat({5, 0, 0}, Vector3::Down, Vector3::Up);
        StepFrames();
        // Both splats together should cover clearly more than one. If the first covered 100
        // texels, more than 150 are needed, which the second alone would not be expected to reach.
        EXPECT_GT(Bloody(*painter), first * 3 / 2) << mode << ": the first splat was lost";
        // Frames without a new splat must not lose blood either, whichever map is the current one
        // by then.
        StepFrames(3);
        EXPECT_GT(Bloody(*painter), first * 3 / 2) << mode;
        DestroyNow(painter->GetObject());
        EXPECT_FALSE(Shader::Globals().HasKeyword("BLOODMAP_ON")) << "a scene without a painter shows no blood";
    }
}
