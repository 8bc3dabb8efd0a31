/*
 * Exercises small scene and interface components, either through their static arithmetic or by
 * spawning them, reading their fields from JSON and stepping frames. Settings are put in before
 * the frame or call that uses them. Screen size and quality level are global, so the tests that
 * change them also set them back.
 */
#include "base/JsonMapping.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiMesh.h"
#include "presentation/scene/BakedLighting.h"
#include "presentation/scene/Billboards.h"
#include "presentation/scene/Decorations.h"
#include "presentation/scene/GradientEffect.h"
#include "presentation/scene/SceneSetup.h"
#include "presentation/scene/UiMeshes.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

// Holds a screen size for one scope. The destructor runs however the scope is left, but it sets
// 1280 by 720 and not the size found before, so these should not be nested.
struct ScreenOf {
    ScreenOf(int width, int height) { Screen::SetSize(width, height); }
    ~ScreenOf() { Screen::SetSize(1280, 720); }
};

} // namespace

TEST(SpriteSheets, RunThroughTheFramesInTheirOrder) {
    // The interface sheet reads from the top: top left, top right, bottom left, bottom right.
    std::vector<Vector2> image, renderer;
    // On a 2 by 2 sheet each cell is 0.5 wide and high, and the offset names the cell's lower left
    // corner. The top row therefore has y = 0.5, and index 0 starts there.
    for (int index = 0; index < 4; ++index) image.push_back(AnimateTileImage::OffsetOf(index, 2, 2));
    EXPECT_THAT(image, testing::ElementsAre(Vector2(0, 0.5f), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(0.5f, 0)));
    // The renderer's sheet reads from the bottom, and shows frame 1 first.
    for (int index = 1; index <= 4; ++index) renderer.push_back(AnimateTileTextureUV::OffsetOf(index % 4, 2, 2));
    EXPECT_THAT(renderer, testing::ElementsAre(Vector2(0.5f, 0), Vector2(0, 0.5f), Vector2(0.5f, 0.5f), Vector2(0, 0)));
}

TEST(SpriteSheets, ASheetWithoutColumnsOrRowsShowsNothingAndStops) {
    for (const char* sheet : {R"({"columns": 0, "rows": 2})", R"({"columns": 2, "rows": 0})"}) {
        const Ref<TextureImage> image = Spawn<TextureImage>();
        const Ref<AnimateTileImage> tiles = image->GetObject().AddComponent<AnimateTileImage>();
        ReadJson(Json::Parse(sheet), *tiles);
        StepFrames(3);
        // The absence of a material after three frames shows that the component gave up before
        // touching the image, and so before dividing by the zero count.
        EXPECT_FALSE(image->GetMaterial()) << sheet;
    }
}

TEST(AutoRotateUV, ScrollsInStepsAndTakesOffOneTurnOnly) {
    // The offset is first brought to a multiple of the step, 0.3 to 0.25. Then one turn is taken
    // off if it is above 1, so 1.0 stays and 2.25 only drops to 1.25, and one turn is added if it
    // is negative.
    for (const auto& [offset, applied] :
         {std::pair{0.1f, 0.0f}, {0.3f, 0.25f}, {1.0f, 1.0f}, {1.25f, 0.25f}, {2.25f, 1.25f}, {-0.25f, 0.75f}})
        EXPECT_FLOAT_EQ(AutoRotateUV::AppliedOffset(offset, 0.25f), applied) << offset;
    // With a step of 0 there is nothing to snap to, so only the turn is taken off.
    EXPECT_FLOAT_EQ(AutoRotateUV::AppliedOffset(1.4f, 0), 0.4f);
}

TEST(CameraAspectCorrection, TakesTheNearestAspectAndTheLaterOfATie) {
    // The first screen has an aspect of about 2.17, nearest to 2.0. The second has 1.6, midway
    // between 1.5 and 1.7, and the later entry wins. Each field of view is ten times its aspect,
    // so the camera's value names the chosen entry.
    for (const auto& [width, height, aspects, fieldOfView] :
         {std::tuple{2340, 1080, "[1.33, 1.78, 2.0]", 20.0f}, {1920, 1200, "[1.5, 1.7]", 17.0f}}) {
        const ScreenOf screen(width, height);
        const Ref<Camera> camera = Spawn<Camera>();
        const Ref<CameraAspectCorrection> correction = camera->GetObject().AddComponent<CameraAspectCorrection>();
        Json entries = Json::Array();
        const Json written = Json::Parse(aspects);
        for (const Json& aspect : written.Items())
            entries.Add(Json::Object({{"aspect", aspect}, {"fieldOfView", aspect.AsDouble() * 10}}));
        ReadJson(Json::Object({{"aspects", entries}}), *correction);
        correction->SetTargetCamera(camera);
        correction->CalculateAspect();
        EXPECT_FLOAT_EQ(camera->FieldOfView(), fieldOfView) << width << "x" << height;
    }
}

TEST(CameraFixedWidth, KeepsTheHorizontalReach) {
    const ScreenOf screen(1920, 1080);
    const Ref<Camera> camera = Spawn<Camera>();
    // The size is the horizontal measure, and the vertical field of view follows by plain
    // proportion, without a tangent: 60 * 1080 / 1920 = 33.75.
    ReadJson(Json::Parse(R"({"size": 60})"), *camera->GetObject().AddComponent<CameraFixedWidth>());
    StepFrames();
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 33.75f);
}

TEST(QualityCompEnable, SwitchesOnAtItsLevelOnly) {
    // One level on either side of the configured 2 is tried, because the field's name suggests an
    // upper limit while the code asks for equality.
    for (const int level : {1, 2, 3}) {
        Rendering::SetQualityLevel(level);
        const Ref<SceneObject> holder = SceneObject::Create("Holder");
        const Ref<SceneObject> extra = SceneObject::Create("Extra", holder);
        // The holder is inactive while the component is added, so that its creation step doesn't
        // run before the objects are set. OnCreated is then called by hand.
        holder->SetActive(false);
        const Ref<QualityCompEnable> switcher = holder->AddComponent<QualityCompEnable>();
        ReadJson(Json::Parse(R"({"maxQualityIndex": 2})"), *switcher);
        switcher->SetObjects({extra});
        switcher->OnCreated();
        // ActiveSelf is the object's own flag. It can be true here although the holder above it is
        // still inactive.
        EXPECT_EQ(extra->ActiveSelf(), level == 2) << level;
    }
    // The level outlives the test, so it is put back to 0.
    Rendering::SetQualityLevel(0);
}

TEST(SpriteBlobShadow, FollowsTheMiddleOfItsCastersAndFadesAsTheyRise) {
    const Ref<SceneObject> first = SceneObject::Create("First"), second = SceneObject::Create("Second");
    second->SetPosition({2, 1, 0});
    const Ref<SpriteRenderer> sprite = Spawn<SpriteRenderer>();
    const Ref<Ombrial::GFX::SpriteBlobShadow> shadow =
        sprite->GetObject().AddComponent<Ombrial::GFX::SpriteBlobShadow>();
    shadow->SetCasters(sprite, {first, second});
    StepFrames();
    // The casters stand at (0, 0, 0) and (2, 1, 0). The shadow takes the middle on x but stays at
    // height 0 instead of rising to 0.5. That mean height shows in the halved size and opacity
    // instead.
    EXPECT_EQ(sprite->GetObject().Position(), Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(sprite->GetObject().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
}

TEST(Billboard, KeepsItsSizeOnTheScreen) {
    const Ref<Camera> camera = Spawn<Camera>();
    // The board is not handed a camera, so this tag is what marks the one to face.
    camera->GetObject().SetTag("MainCamera");
    const Ref<Billboard> board = Spawn<Billboard>();
    board->GetObject().SetPosition({0, 0, 10});
    ReadJson(Json::Parse(R"({"constantScreenSize": true, "screenSize": 0.05, "minSize": 0.1, "maxSize": 2})"), *board);
    StepFrames();
    // The size grows with the distance so that it looks constant: 0.05 * 10 = 0.5, which lies
    // between the limits 0.1 and 2. The board's forward axis points away from the camera, in the
    // direction of the view.
    EXPECT_NEAR(board->GetObject().LocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(board->GetObject().Forward(), Vector3::Forward), 1, 1e-5f);
}

TEST(GradientEffect, ColoursCornersOrEachLetter) {
    const Color tl = Color::Red, tr = Color::Green, bl = Color::Blue, br = Color::Yellow;
    const Ref<GradientEffect> gradient = Spawn<GradientEffect>();
    gradient->SetColors(tl, tr, bl, br);
    UiMesh quad;
    quad.AddQuad({0, 0}, {0, 0}, {}, {}, Color::White);
    // Corners about the middle of an empty rectangle: top left, top right, bottom right, and one on the centre.
    const std::array<Vector2, 4> corners{{{-1, 1}, {1, 1}, {1, -1}, {0, 0}}};
    // The quad was made without any extent, so the corners are placed by hand around the
    // rectangle's centre.
    for (int index = 0; index < 4; ++index) quad.Vertices()[index].position = corners[index];
    gradient->ModifyMesh(quad.Vertices());
    // The sign of each coordinate picks the colour. Zero does not count as right or as top, so the
    // vertex on the centre gets the bottom left colour.
    EXPECT_THAT(std::vector<Color>({quad.Vertices()[0].color, quad.Vertices()[1].color, quad.Vertices()[2].color,
                                    quad.Vertices()[3].color}),
                testing::ElementsAre(tl, tr, br, bl));

    ReadJson(Json::Parse(R"({"multipleLines": true})"), *gradient);
    gradient->SetColors(tl, tr, bl, br);
    gradient->ModifyMesh(quad.Vertices());
    // For separate letters the vertex's place within its quad decides and not its position: vertex
    // 1 was top right a moment ago and is now top left.
    EXPECT_EQ(quad.Vertices()[1].color, tl);
    EXPECT_EQ(quad.Vertices()[2].color, bl);
}

TEST(LightProbesTetrahedralGrid, LeavesOutTheFarFaces) {
    const Ref<LightProbesTetrahedralGrid> grid = Spawn<LightProbesTetrahedralGrid>();
    ReadJson(Json::Parse(R"({"spacing": [10, 1, 10], "from": [0, 0, 0], "to": [15, 2, 10]})"), *grid);
    // The end of each range is excluded. On x, 0 and 10 lie below 15; on y, 0 and 1 lie below 2;
    // on z only 0 lies below 10. That makes 2 * 2 * 1 = 4 points, with y running faster than x.
    EXPECT_THAT(grid->GenerateGrid(),
                testing::ElementsAre(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(10, 0, 0), Vector3(10, 1, 0)));
    EXPECT_EQ(Spawn<LightProbesTetrahedralGrid>()->GenerateGrid().size(), 8000u);
}

TEST(RenderToImage, DrawsOnlyForImagesAndTakesOverItsCamera) {
    const Ref<Camera> camera = Spawn<Camera>();
    const Ref<RenderToImage> preview = camera->GetObject().AddComponent<RenderToImage>();
    StepFrames(2);
    EXPECT_FALSE(preview->Texture()) << "without images nothing is made";

    // A filter switches the camera off, so that it draws only when asked; an empty one afterwards leaves it off.
    preview->SetObjectFilter({SceneObject::Create("Subject")});
    EXPECT_FALSE(camera->Enabled());
    preview->SetObjectFilter({});
    EXPECT_FALSE(camera->Enabled());
}

TEST(RenderToImage, AResolutionOfNothingBecomesOnePixel) {
    const Ref<SceneObject> shown = SceneObject::Create("Shown");
    const Ref<TextureImage> image = shown->AddComponent<TextureImage>();
    const Ref<Camera> camera = Spawn<Camera>();
    const Ref<RenderToImage> preview = camera->GetObject().AddComponent<RenderToImage>();
    preview->SetImages({image});
    preview->SetResolution(64);
    preview->Create();
    // The image must show the very texture that the camera draws into, not a copy of it.
    EXPECT_EQ(image->GetTexture(), preview->Texture());
    EXPECT_EQ(preview->Texture()->Width(), 64);
    preview->SetResolution(0);
    // The new resolution is picked up by the next frame without another Create. A texture can't
    // have a width of 0, so the smallest one is 1 pixel.
    StepFrames();
    EXPECT_EQ(preview->Texture()->Width(), 1);
}

TEST(HandleLods, RestoresTheRecordedPlacesAndNamesAMissingRenderer) {
    const Ref<MeshRenderer> kept = Spawn<MeshRenderer>();
    const Ref<HandleLods> lods = Spawn<HandleLods>();
    // The second entry stands for a renderer that has since been removed. It has to be reported in
    // the log and not followed as a null reference.
    lods->SetOffsets({{kept, {0.5f, 0.5f, 0.25f, 0}}, {nullptr, {1, 1, 0, 0}}});
    lods->CopyLightMapOffset();
    EXPECT_EQ(kept->LightmapScaleOffset(), Vector4(0.5f, 0.5f, 0.25f, 0));
    EXPECT_TRUE(WasLogged("error: 1"));
}
