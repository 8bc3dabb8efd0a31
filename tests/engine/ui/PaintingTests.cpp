#include "base/JsonMapping.h"
#include "base/ScopeExit.h"
#include "engine/control/Members.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/render/device/GlContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTest.h"
#include "engine/ui/paint/Atlas.h"
#include "engine/ui/text/Font.h"

using namespace Engine;

namespace {

class Greening final : public MeshModifier {
public:
    void ModifyMesh(std::span<UiVertex> vertices) override {
        for (UiVertex& vertex : vertices) vertex.color = Color::Green;
    }
};

/// Fails the painting it is asked in while armed, as a graphic's build may.
class Failing final : public MeshModifier {
public:
    void ModifyMesh(std::span<UiVertex>) override {
        if (armed) throw std::runtime_error("broken modifier");
    }

    bool armed = false;
};

/// A black screen, ten units to a pixel, with the origin in its middle.
class UiPainting : public testing::Test {
protected:
    UiPainting() {
        GlContext::StartOffscreen();
        Screen::SetSize(192, 108);
        canvas = Spawn<Canvas>();
        AddBox(canvas->GetObject(), {1920, 1080}, Color::Black);
    }
    ~UiPainting() override {
        GlContext::Stop();
        Screen::SetSize(1280, 720);
    }

    static Ref<Image> AddBox(Ref<SceneObject> parent, Vector2 size, Color color) {
        const Ref<Image> image = Spawn<Image>(parent);
        image->GetRect().AnchorAt(Alignment::Center);
        image->GetRect().SetSize(size);
        image->SetColor(color);
        return image;
    }
    static std::array<int, 3> ColorAt(int x, int y) {
        StepFrames();
        const Picture::Pixel pixel = Rendering::Screenshot().At(96 + x / 10, 54 + y / 10);
        return {pixel[0], pixel[1], pixel[2]};
    }

    Ref<Canvas> canvas;
};

MATCHER_P3(IsAbout, red, green, blue, "") {
    return std::abs(arg[0] - red) <= 2 && std::abs(arg[1] - green) <= 2 && std::abs(arg[2] - blue) <= 2;
}

} // namespace

TEST_F(UiPainting, MasksGroupsCornersAndTextShareADrawCall) {
    const Ref<Image> window = AddBox(canvas->GetObject(), {400, 400}, Color::Blue);
    window->SetRadius(150);
    window->GetObject().AddComponent<Mask>();
    AddBox(window->GetObject(), {1000, 100}, Color::Red)->GetObject().AddComponent<AlphaGroup>()->SetAlpha(0.5f);
    const Ref<Label> label = Spawn<Label>(canvas->GetObject());
    label->SetText("At the left edge");

    EXPECT_THAT(ColorAt(0, 150), IsAbout(0, 0, 255));
    EXPECT_THAT(ColorAt(190, 190), IsAbout(0, 0, 0));
    EXPECT_THAT(ColorAt(190, 0), IsAbout(128, 0, 128));
    EXPECT_THAT(ColorAt(200, 0), IsAbout(0, 0, 0));
    EXPECT_EQ(canvas->DrawCalls(), 2) << "the backdrop, and all the rest";
}

TEST_F(UiPainting, MaterialsModifiersAndNestedCanvasesApply) {
    const Ref<Image> raised = AddBox(canvas->GetObject(), {200, 200}, Color::Red);
    AddBox(canvas->GetObject(), {400, 400}, Color::Blue);
    EXPECT_THAT(ColorAt(0, 0), IsAbout(0, 0, 255));
    raised->GetObject().AddComponent<Canvas>()->SetOrder(1);
    EXPECT_THAT(ColorAt(0, 0), IsAbout(255, 0, 0));

    const Ref<Greening> modifier = raised->GetObject().AddComponent<Greening>();
    EXPECT_THAT(ColorAt(0, 0), IsAbout(0, 255, 0));
    modifier->SetEnabled(false);
    raised->SetMaterial(Resources::Load<Material>("materials/ui-grey"));
    EXPECT_THAT(ColorAt(0, 0), IsAbout(76, 76, 76));
}

// A box whose own mesh stays as it was is painted again as what lies above it fades, moves or clips it.
TEST_F(UiPainting, AnUnchangedBoxFollowsWhatChangesAboveIt) {
    const Ref<Image> holder = AddBox(canvas->GetObject(), {600, 600}, Color::Clear);
    const Ref<Image> box = AddBox(holder->GetObject(), {200, 200}, Color::Red);
    EXPECT_THAT(ColorAt(0, 0), IsAbout(255, 0, 0));

    const Ref<AlphaGroup> group = holder->GetObject().AddComponent<AlphaGroup>();
    group->SetAlpha(0);
    EXPECT_THAT(ColorAt(0, 0), IsAbout(0, 0, 0));
    group->SetAlpha(0.5f);
    EXPECT_THAT(ColorAt(0, 0), IsAbout(128, 0, 0));

    holder->GetRect().SetAnchoredPosition({300, 0});
    EXPECT_THAT(ColorAt(0, 0), IsAbout(0, 0, 0));
    EXPECT_THAT(ColorAt(300, 0), IsAbout(128, 0, 0));

    holder->GetRect().SetSize({100, 600});
    holder->GetObject().AddComponent<Mask>();
    EXPECT_THAT(ColorAt(300, 0), IsAbout(128, 0, 0));
    EXPECT_THAT(ColorAt(380, 0), IsAbout(0, 0, 0)) << "outside the mask";

    box->SetEnabled(false);
    EXPECT_THAT(ColorAt(300, 0), IsAbout(0, 0, 0));
}

// A graphic painted as it was last time hands on what it gave then, and so does a part of the canvas in which nothing
// changed. After each change, the canvas must look as it does painted afresh: with its batches forgotten and every
// mesh built again.
TEST_F(UiPainting, EachChangeShowsAsAFreshPaintingShowsIt) {
    Screen::SetSize(960, 540); // two units to a pixel, so that a move of one pixel shows
    const Ref<Image> holder = AddBox(canvas->GetObject(), {1400, 900}, Color::Clear);
    const Ref<Image> box = AddBox(holder->GetObject(), {300, 200}, Color::Red);
    box->GetRect().SetAnchoredPosition({-400, 200});
    const Ref<Image> icon = AddBox(holder->GetObject(), {240, 240}, Color::White);
    icon->SetSprite(Resources::Load<Sprite>("icons/trophy"));
    icon->GetRect().SetAnchoredPosition({400, 200});
    const Ref<Label> label = Spawn<Label>(holder->GetObject());
    label->GetRect().AnchorAt(Alignment::Center);
    label->GetRect().SetSize({900, 200});
    label->GetRect().SetAnchoredPosition({0, -250});
    label->SetText("Ready");
    // A part two levels deep, with a control, and another beside it.
    const Ref<Image> panel = AddBox(holder->GetObject(), {500, 250}, Color::Clear);
    const Ref<Image> deep = AddBox(panel->GetObject(), {100, 100}, {0.5f, 0.3f, 0.2f, 1});
    deep->GetRect().SetAnchoredPosition({-120, 0});
    const Ref<Button> button = deep->GetObject().AddComponent<Button>();
    const Ref<Image> tip = AddBox(deep->GetObject(), {40, 40}, Color::Blue);
    const Ref<Image> side = AddBox(holder->GetObject(), {160, 160}, {0.2f, 0.2f, 0.4f, 1});
    side->GetRect().SetAnchoredPosition({0, 340});

    const auto fresh = [&] {
        canvas->SetEnabled(false);
        canvas->SetEnabled(true);
        for (const Ref<Graphic> graphic : canvas->GetObject().GetComponentsInChildren<Graphic>()) graphic->Invalidate();
        return Rendering::Screenshot().pixels;
    };
    struct Change {
        std::string name;
        std::function<void()> make;
        /// A magnification that moves is stretched until it rests, and then made sharp.
        bool stretches = false;
        bool shows = true;
    };
    const std::vector<Change> changes{
        {"colour", [&] { box->SetColor(Color::Green); }},
        {"text", [&] { label->SetText("Go"); }},
        {"text measured before it is painted",
         [&] {
             label->SetText("Set");
             label->MeshAt(1);
         }},
        {"sprite", [&] { icon->SetSprite(Resources::Load<Sprite>("icons/coin")); }},
        {"place", [&] { box->GetRect().SetAnchoredPosition({-380, 180}); }},
        {"place above", [&] { holder->GetRect().SetAnchoredPosition({30, -20}); }},
        {"scale above", [&] { holder->GetObject().SetLocalScale(Vector3::One * 1.2f); }, true},
        {"size", [&] { box->GetRect().SetSize({360, 200}); }},
        {"place after the size", [&] { box->GetRect().SetAnchoredPosition({-360, 160}); }},
        {"material", [&] { box->SetMaterial(Resources::Load<Material>("materials/ui-grey")); }},
        {"colour deep in a part", [&] { tip->SetColor(Color::Green); }},
        {"place deep in a part, through its object", [&] { tip->GetObject().SetLocalPosition({10, 20, 0}); }},
        {"part moved", [&] { panel->GetRect().SetAnchoredPosition({20, -10}); }},
        {"control hovered", [&] { button->OnPointerEnter(); }},
        {"control left", [&] { button->OnPointerExit(); }},
        {"part hidden", [&] { panel->GetObject().SetActive(false); }},
        {"part shown", [&] { panel->GetObject().SetActive(true); }},
        {"part given another parent", [&] { deep->GetObject().SetParent(side->GetObject(), Keep::LocalPose); }},
        {"part masked", [&] { side->GetObject().AddComponent<Mask>(); }},
        {"atlas started again",
         [&] {
             const uint32_t generation = Atlas::Shared().Generation();
             for (int size = 300; Atlas::Shared().Generation() == generation; size += 10)
                 Atlas::Shared().Glyph(Font::Get(Font::DefaultName), 2, static_cast<float>(size), 0, 0);
         },
         false, false},
        {"alpha group", [&] { holder->GetObject().AddComponent<AlphaGroup>()->SetAlpha(0.5f); }},
        {"group's alpha", [&] { holder->GetObject().GetComponent<AlphaGroup>()->SetAlpha(0.8f); }},
        {"mask",
         [&] {
             holder->GetObject().AddComponent<Mask>();
             holder->GetRect().SetSize({900, 900});
         }},
        {"mask's size", [&] { holder->GetRect().SetSize({900, 500}); }},
        {"filled",
         [&] {
             box->SetFill(FillMode::Clockwise);
             box->SetFillAmount(0.6f);
         }},
        {"fill's share", [&] { box->SetFillAmount(0.3f); }},
        {"fill's colour", [&] { box->SetColor(Color::Blue); }},
        {"hidden", [&] { icon->SetEnabled(false); }},
        {"shown", [&] { icon->SetEnabled(true); }},
        {"screen resized", [&] { Screen::SetSize(900, 540); }},
    };
    for (const auto& [name, make, stretches, shows] : changes) {
        SCOPED_TRACE(name);
        StepFrames(2);
        Rendering::Screenshot(); // painted twice as it is, so that every scale rests and every graphic hands on
        const std::vector<Picture::Pixel> before = Rendering::Screenshot().pixels;
        make();
        StepFrames();
        std::vector<Picture::Pixel> painted = Rendering::Screenshot().pixels;
        if (shows) EXPECT_TRUE(painted != before) << "the change shows";
        if (stretches) painted = Rendering::Screenshot().pixels;
        EXPECT_TRUE(painted == fresh()) << "as a fresh painting shows it";
    }
}

// A canvas in which nothing changed since its last painting keeps its batches unwalked. What changes deep in it, in the
// canvas around it, or above it, which moves and fades a nested canvas without touching it, must show after a rest as
// a fresh painting shows it.
TEST_F(UiPainting, ACanvasAtRestShowsWhatChangesInItOrAboveIt) {
    Screen::SetSize(960, 540); // two units to a pixel, so that a move of one pixel shows
    const Ref<Image> holder = AddBox(canvas->GetObject(), {1000, 700}, Color::Clear);
    const Ref<Image> inner = AddBox(holder->GetObject(), {600, 400}, Color::Clear);
    const Ref<Canvas> nested = inner->GetObject().AddComponent<Canvas>();
    nested->SetOrder(1);
    const Ref<Image> panel = AddBox(inner->GetObject(), {300, 300}, Color::Clear);
    const Ref<Image> deep = AddBox(panel->GetObject(), {120, 120}, Color::Red);
    const Ref<Image> outside = AddBox(canvas->GetObject(), {160, 160}, Color::Blue);
    outside->GetRect().SetAnchoredPosition({-700, 0});

    const auto fresh = [&] {
        for (const Ref<Canvas> each : {canvas, nested}) {
            each->SetEnabled(false);
            each->SetEnabled(true);
        }
        for (const Ref<Graphic> graphic : canvas->GetObject().GetComponentsInChildren<Graphic>()) graphic->Invalidate();
        return Rendering::Screenshot().pixels;
    };
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"colour deep in a canvas at rest", [&] { deep->SetColor(Color::Green); }},
        {"place deep in it, through its object", [&] { deep->GetObject().SetLocalPosition({20, 10, 0}); }},
        {"part of it hidden", [&] { panel->GetObject().SetActive(false); }},
        {"part of it shown", [&] { panel->GetObject().SetActive(true); }},
        {"colour in the canvas around it", [&] { outside->SetColor(Color::Yellow); }},
        {"moved by what holds it", [&] { holder->GetRect().SetAnchoredPosition({40, -20}); }},
        {"faded by what holds it", [&] { holder->GetObject().AddComponent<AlphaGroup>()->SetAlpha(0.5f); }},
        {"the fading's alpha", [&] { holder->GetObject().GetComponent<AlphaGroup>()->SetAlpha(0.8f); }},
        {"screen resized", [&] { Screen::SetSize(900, 540); }},
    };
    for (const auto& [name, make] : changes) {
        SCOPED_TRACE(name);
        StepFrames(2);
        Rendering::Screenshot(); // painted as it is, so that both canvases rest
        const std::vector<Picture::Pixel> before = Rendering::Screenshot().pixels;
        make();
        StepFrames();
        const std::vector<Picture::Pixel> painted = Rendering::Screenshot().pixels;
        EXPECT_TRUE(painted != before) << "the change shows";
        EXPECT_TRUE(painted == fresh()) << "as a fresh painting shows it";
    }
}

// A painting that a fault cuts short is not kept: once the fault has passed, the canvas, with nothing else changed in
// it, is painted again and looks as a fresh painting does.
TEST_F(UiPainting, ACanvasThatAFaultCutShortIsPaintedAgainOnceItPasses) {
    AddBox(canvas->GetObject(), {200, 200}, Color::Red);
    const Ref<Image> second = AddBox(canvas->GetObject(), {100, 100}, Color::Blue);
    second->GetRect().SetAnchoredPosition({400, 0});
    const Ref<Failing> failing = second->GetObject().AddComponent<Failing>();
    EXPECT_THAT(ColorAt(400, 0), IsAbout(0, 0, 255));

    failing->armed = true;
    second->SetColor(Color::Green);
    StepFrames();
    Rendering::Screenshot();
    EXPECT_THAT(TakeFaults(), testing::Contains(testing::HasSubstr("broken modifier")));

    failing->armed = false;
    StepFrames(2);
    EXPECT_THAT(ColorAt(400, 0), IsAbout(0, 255, 0));
    EXPECT_THAT(ColorAt(0, 0), IsAbout(255, 0, 0));
}

// Boxes that alternate between a material of their own and none each have a batch. When one goes, the batches after it
// take the places of those before them with what they hold, and each is drawn with what its graphics have now.
TEST_F(UiPainting, BatchesAfterOneThatGoesMoveUpWithWhatTheyHold) {
    const Ref<Material> grey = Resources::Load<Material>("materials/ui-grey");
    std::vector<Ref<Image>> boxes;
    for (int index = 0; index < 5; ++index) {
        boxes.push_back(AddBox(canvas->GetObject(), {160, 160}, index % 2 ? Color::Blue : Color::Red));
        boxes.back()->GetRect().SetAnchoredPosition({-600.0f + 300 * index, 0});
        if (index % 2 == 0) boxes.back()->SetMaterial(grey);
    }
    const auto painted = [&](int drawCalls) {
        const std::vector<Picture::Pixel> pixels = Rendering::Screenshot().pixels;
        EXPECT_EQ(canvas->DrawCalls(), drawCalls);
        canvas->SetEnabled(false);
        canvas->SetEnabled(true);
        EXPECT_TRUE(pixels == Rendering::Screenshot().pixels) << "as a fresh painting shows it";
    };
    StepFrames();
    painted(6);
    // Each batch after the first box's moves up one place, the third box's with another material.
    boxes[0]->GetObject().SetActive(false);
    boxes[2]->SetMaterial(Resources::Load<Material>("materials/ui-highlight"));
    StepFrames();
    painted(5);
    // The second and the fourth box share a batch.
    boxes[2]->GetObject().SetActive(false);
    StepFrames();
    painted(3);
}

// A graphic whose texture or material changes keeps its quads, and is drawn at once with what it has now.
TEST_F(UiPainting, ANewTextureOrMaterialIsDrawnAtOnce) {
    const auto solid = [](Picture::Pixel pixel) { return std::make_unique<PixelTexture>(Picture(1, 1, pixel)); };
    const std::unique_ptr<PixelTexture> red = solid({255, 0, 0, 255});
    const std::unique_ptr<PixelTexture> green = solid({0, 255, 0, 255});
    const Ref<TextureImage> picture = Spawn<TextureImage>(canvas->GetObject());
    picture->GetRect().AnchorAt(Alignment::Center);
    picture->GetRect().SetSize({200, 200});
    const Ref<Image> box = AddBox(canvas->GetObject(), {200, 200}, Color::Blue);
    box->GetRect().SetAnchoredPosition({400, 0});

    picture->SetTexture(red.get());
    EXPECT_THAT(ColorAt(0, 0), IsAbout(255, 0, 0));
    picture->SetTexture(green.get());
    EXPECT_THAT(ColorAt(0, 0), IsAbout(0, 255, 0));
    picture->SetTexture(red.get());
    EXPECT_THAT(ColorAt(0, 0), IsAbout(255, 0, 0));

    const Ref<Material> grey = Resources::Load<Material>("materials/ui-grey");
    const Ref<Material> highlight = Resources::Load<Material>("materials/ui-highlight");
    box->SetMaterial(grey);
    const std::array<int, 3> greyed = ColorAt(400, 0);
    box->SetMaterial(highlight);
    EXPECT_THAT(ColorAt(400, 0), testing::Not(IsAbout(greyed[0], greyed[1], greyed[2])));
    box->SetMaterial(grey);
    EXPECT_THAT(ColorAt(400, 0), IsAbout(greyed[0], greyed[1], greyed[2]));
    box->SetMaterial(nullptr);
    EXPECT_THAT(ColorAt(400, 0), IsAbout(0, 0, 255));
}

// A frame round a clear box, such as a glow at the screen's edge, fades in from where it is brightest.
TEST_F(UiPainting, ABlurredBorderFadesAcrossItsInnerEdge) {
    const Ref<Image> frame = AddBox(canvas->GetObject(), {1000, 800}, Color::Clear);
    Members::Write(*frame, "border", 200);
    Members::Write(*frame, "borderColor", ToJson(Color::White));
    Members::Write(*frame, "blur", 100);

    std::vector<int> grey;
    for (const int depth : {100, 150, 200, 250, 300}) grey.push_back(ColorAt(-500 + depth, 0)[0]);
    EXPECT_GE(grey.front(), 253) << "the middle of the border keeps its colour";
    EXPECT_LE(grey.back(), 2) << "and beyond the border and its blur there is none";
    for (size_t at = 1; at + 1 < grey.size(); ++at) {
        EXPECT_LT(grey[at], grey[at - 1]) << "at " << at;
        EXPECT_GT(grey[at], 2) << "at " << at;
    }
}

TEST_F(UiPainting, BoxesAreRepaintedWhenTheAtlasGrowsAndOnANewDevice) {
    const Ref<Image> window = AddBox(canvas->GetObject(), {400, 400}, Color::Blue);
    window->SetRadius(150);
    const auto expectRoundedBlueBox = [&] {
        EXPECT_THAT(ColorAt(0, 150), IsAbout(0, 0, 255));
        EXPECT_THAT(ColorAt(190, 190), IsAbout(0, 0, 0));
    };
    expectRoundedBlueBox();

    const Vector2 texelBefore = Atlas::Shared().Texel();
    for (float widening = 0; Atlas::Shared().Texel() == texelBefore; widening += 0.5f)
        Atlas::Shared().Glyph(Font::Get(Font::DefaultName), 2, 300, 0, widening);
    expectRoundedBlueBox();

    GlContext::StartOffscreen();
    expectRoundedBlueBox();
}

// A software renderer waits for the draws in flight that read a texture before it writes into it, so what a frame adds
// to the atlas is written before the frame's first draw, here a backdrop drawn without a texture.
TEST(UiAtlas, WhatAFrameAddsIsWrittenBeforeItsFirstDraw) {
    struct Recording final : RenderDevice {
        bool Draws() const override { return true; }
        DeviceId CreateTexture(const TextureDescription&) override { return ++made; }
        DeviceId CreateGeometry() override { return ++made; }
        DeviceProgram CreateProgram(const std::string&, const std::string&) override {
            return {.id = ++made, .uniforms = {{.name = "_MainTex", .type = UniformType::Texture}}};
        }
        void WriteTexture(DeviceId, PixelRect, const void*, int) override { calls.push_back("write"); }
        void DrawTriangles(DeviceId, int, int) override { calls.push_back("draw"); }
        DeviceId made = 0;
        std::vector<std::string> calls;
    };
    auto owned = std::make_unique<Recording>();
    Recording& device = *owned;
    RenderDevice::Install(std::move(owned));
    const ScopeExit restore{[] { RenderDevice::Install(nullptr); }};
    const Ref<Canvas> canvas = Spawn<Canvas>();
    const Ref<Image> backdrop = Spawn<Image>(canvas->GetObject());
    backdrop->GetRect().SetSize({1920, 1080});
    const Ref<Label> label = Spawn<Label>(canvas->GetObject());
    StepFrames();
    Rendering::DrawFrame();

    device.calls.clear();
    label->SetText("Glyphs new to the atlas");
    StepFrames();
    Rendering::DrawFrame();
    ASSERT_THAT(device.calls, testing::Contains("write"));
    ASSERT_THAT(device.calls, testing::Contains("draw"));
    EXPECT_TRUE(std::ranges::is_partitioned(device.calls, [](const std::string& call) { return call == "write"; }))
        << testing::PrintToString(device.calls);
}

// A match shows large rounded panels beside many small glyphs: each picture must find room beside pictures of other
// heights, and none may lie over another or its clear rim, until most of the texture is taken.
TEST(UiAtlas, PicturesOfEveryHeightShareItsRowsWithoutOverlapping) {
    Atlas atlas;
    const uint32_t generation = atlas.Generation();
    const auto add = [&](uint32_t id, int width, int height) {
        return atlas.Find({Atlas::Kind::Drawing, id, width, height, 0}, [&] {
            return Bitmap{.width = width, .height = height, .pixels = std::vector<Picture::Pixel>(width * height)};
        });
    };
    struct Placed {
        Vector2 min, max;
    };
    std::vector<Placed> placed;
    // One of each tall panel, whose rows a shelf for each height would not have held, then small pictures of mixed
    // sizes until it is full.
    uint32_t id = 0, seed = 7;
    const auto next = [&](int below) { return static_cast<int>((seed = seed * 1664525 + 1013904223) >> 16) % below; };
    float area = 0;
    while (true) {
        const int side = id < 7 ? 400 - static_cast<int>(id) * 50 : 6 + next(40);
        const int height = id < 7 ? side : 6 + next(40);
        const Atlas::Patch patch = add(id++, side, height);
        if (atlas.Generation() != generation) break;
        // With its rim, which filtering reads, in texels.
        const Vector2 texels{Atlas::Size, Atlas::FirstHeight};
        placed.push_back({patch.uvMin * texels - Vector2::One, patch.uvMax * texels + Vector2::One});
        area += static_cast<float>((side + 2) * (height + 2));
    }
    ASSERT_GT(placed.size(), 7u) << "the tall panels fit together";
    EXPECT_GT(area / (Atlas::Size * Atlas::FirstHeight), 0.8f) << "filled before it started again";
    for (size_t a = 0; a < placed.size(); ++a) {
        EXPECT_GE(placed[a].min.x, 0);
        EXPECT_GE(placed[a].min.y, 0);
        EXPECT_LE(placed[a].max.x, Atlas::Size);
        EXPECT_LE(placed[a].max.y, Atlas::FirstHeight);
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const bool apart = placed[a].max.x <= placed[b].min.x || placed[b].max.x <= placed[a].min.x ||
                               placed[a].max.y <= placed[b].min.y || placed[b].max.y <= placed[a].min.y;
            ASSERT_TRUE(apart) << a << " and " << b;
        }
    }
}
