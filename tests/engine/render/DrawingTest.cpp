/*
 * Renders small scenes on an offscreen device and reads the pixels back. The fixture starts a
 * device, a 100 by 100 screen and an orthographic camera; tests add cubes or quads and look
 * through At, AlongTheMiddle or SeenFrom, which render anew when called. Others draw straight into
 * small render textures with Drawing::Blit. Several tests run a table of steps whose changes build
 * on one another, so the order of the rows matters. Where geometry is left out to save work, the
 * same scene is also rendered in a form that sends more, and pictures and triangle counts are
 * compared.
 */
#include "engine/render/Drawing.h"
#include "engine/assets/Resources.h"
#include "engine/input/InputQueue.h"
#include "engine/math/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/BuiltIn.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/FacingFaces.h"
#include "engine/render/FlatDrawing.h"
#include "engine/render/Gui.h"
#include "engine/render/Light.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintedTextures.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/device/GlContext.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

using Pixel = Picture::Pixel;
constexpr Pixel Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, Black{0, 0, 0, 255};
// A hundred pixels for ten metres make ten pixels a metre, the factor used by At and
// AlongTheMiddle.
constexpr int Side = 100;

/// A shader of one pass over everything, whatever lies in front, whose vertex stage hands its quad's texture
/// coordinates on as `vUv` to `fragment`; `values` declares what it holds.
Shader QuadShader(std::string_view values, std::string_view fragment) {
    // The text passes through fmt, so braces meant for the shader are doubled. `values` and
    // `fragment` are pasted directly in front of the next line, so each must end with a newline
    // when it is not empty; otherwise `#endif` would be glued to the last line of the fragment
    // stage. Positions go out untransformed, as clip coordinates from -1 to 1.
    return Shader(fmt::format(R"(#pragma pass depthTest=Always writesDepth=false cull=None
{}VARYING vec2 vUv;
#ifdef VERTEX
void main() {{
    vUv = aUv;
    gl_Position = vec4(aPosition, 1.0);
}}
#else
{}#endif
)",
                              values, fragment));
}

/// A square screen that shows the world from -5 to 5, ten pixels a metre, looking along z.
class Drawn : public testing::Test {
protected:
    void SetUp() override {
        // A device is started for each test and stopped after it, so nothing that one test
        // uploaded is still on the device in the next.
        GlContext::StartOffscreen();
        Screen::SetSize(Side, Side);
        camera = AddCamera();
    }
    void TearDown() override {
        GlContext::Stop();
        // The screen's size is static state, so the square one would otherwise carry over to
        // whatever test runs next.
        Screen::SetSize(1280, 720);
    }

    static Ref<Camera> AddCamera() {
        const Ref<Camera> added = Spawn<Camera>();
        // From z = -10 looking along +z, a smaller z is nearer to the eye: a cube at z = 3 hides
        // one at z = 5.
        added->GetObject().SetPosition({0, 0, -10});
        added->SetOrthographic(true);
        return added;
    }
    static Ref<Material> Plain(Color color) {
        // An unlit colour comes back exactly in a screenshot, so tests can compare pixels for
        // equality. Each call makes a new material; cubes share one only where a test passes the
        // same Ref to them.
        const Ref<Material> material = Material::Create(Shader::Find("Unlit/Color"));
        material->SetColor("_Color", color);
        return material;
    }
    static Ref<MeshRenderer> AddCube(Vector3 position, Ref<Material> material, bool isStatic = false) {
        const Ref<SceneObject> object = SceneObject::Create();
        // The flag and the position are in place before the renderer is added. Tests pass
        // `isStatic` to have the cube merged with other static things instead of drawn by itself.
        object->SetStatic(isStatic);
        object->SetPosition(position);
        const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(Resources::Load<Mesh>("meshes/cube"));
        renderer->SetMaterial(material);
        return renderer;
    }
    /// Paints a green cube far off the view into `picture`, shown on a quad at the middle against blue.
    void ShowPictureOfAGreenCube(TemplatePicture& picture) {
        // The subject stands at x = 50, far past the view's edge at 5, so green can reach the
        // screen only by way of the picture. The quad is 8 m wide and so reaches x = 4; where the
        // picture holds nothing, the blue background shows through it.
        picture.subject = AddCube({50, 0, 0}, Plain(Color::Green))->GetObject();
        picture.OnEnabled();
        const Ref<Material> material = Material::Create(Shader::Find("Effects/Alpha"));
        material->SetTexture("_MainTex", picture);
        const Ref<MeshRenderer> frame = AddCube({}, material);
        frame->SetMesh(BuiltIn::Quad());
        frame->GetObject().SetLocalScale(Vector3::One * 8);
        camera->SetBackground(Color::Blue);
    }
    // Renders a whole frame per call, so two calls see two frames, and changes made between them
    // count. At(2, 0) reads pixel (70, 50). Places must lie from -5 up to but not including 5,
    // since 5 gives pixel 100, one past the last.
    static Pixel At(float x, float y) { return Rendering::Screenshot().At(Side / 2 + x * 10, Side / 2 + y * 10); }
    /// What one frame shows at four places along the middle row, in metres from the centre.
    static std::array<Pixel, 4> AlongTheMiddle(const std::array<float, 4>& xs) {
        // One screenshot serves the four places, so they come from the same frame, unlike four
        // calls of At.
        const Picture shot = Rendering::Screenshot();
        std::array<Pixel, 4> shown;
        std::ranges::transform(xs, shown.begin(), [&](float x) { return shot.At(Side / 2 + x * 10, Side / 2); });
        return shown;
    }

    struct Pose {
        Vector3 position, angles;
    };
    using Sights = std::vector<std::pair<Picture, int>>;
    /// What the camera shows in perspective from each pose, and how many triangles it sends for that.
    Sights SeenFrom(std::span<const Pose> poses) const {
        // Leaves the camera in perspective and at the last pose, although the method is const:
        // only the Ref is. A test that goes on with the orthographic view must set it again.
        camera->SetOrthographic(false);
        Sights seen;
        for (const auto& [position, angles] : poses) {
            camera->GetObject().SetPose(position, Quaternion::Euler(angles));
            // The triangle count belongs to the last frame drawn, so it is read straight after the
            // picture that it goes with.
            Picture picture = Rendering::Screenshot();
            seen.emplace_back(std::move(picture), Rendering::LastFrame().triangles);
        }
        return seen;
    }
    /// `fewer` shows what `all` does from each pose, with no more triangles, and under `share` of them in all.
    static void ExpectTheSameFromFewerTriangles(const Sights& fewer, const Sights& all, float share) {
        // Pictures must match pixel for pixel. `share` applies to the sum over the poses, so a
        // single pose may send everything: with a share of 0.5, 90 triangles against 200 pass and
        // 100 do not. `fewer` must hold at least as many poses as `all`, which sets the loop's
        // length.
        int fewerTriangles = 0, allTriangles = 0;
        for (size_t pose = 0; pose < all.size(); ++pose) {
            EXPECT_TRUE(fewer[pose].first.pixels == all[pose].first.pixels) << pose;
            EXPECT_LE(fewer[pose].second, all[pose].second) << pose;
            fewerTriangles += fewer[pose].second;
            allTriangles += all[pose].second;
        }
        EXPECT_LT(fewerTriangles, allTriangles * share);
    }

    Ref<Camera> camera;
};

using Shaders = Drawn;

TEST_F(Shaders, AllCompile) {
    const std::vector<std::string> paths = Resources::List("shaders/");
    // With an empty list the loops below would pass without compiling a single shader.
    ASSERT_FALSE(paths.empty());
    for (const bool keywordsOn : {false, true}) {
        // The keywords are set globally and so apply to each shader tested below. Two combinations
        // are compiled: none of these, then all of them at once.
        for (const char* keyword :
             {"SKINNED", "BLENDED_BONES", "SUN_SHADOWS", "SOFT_SHADOWS", "QUALITY_4", "HAS_MainTex",
              "HEIGHT_FOG_GLOBAL_ON", "VOLUMETRIC_PROBES_SAMPLE_MODE_L1", "STARS", "SHADOW_PROBES_ON",
              "PLANAR_REFLECTION_ON", "BLOODMAP_ON", "WORLDPOS_TEXTURE_BASED", "MAX_SPLATS_8", "_SMOOTHSTEP_ON"})
            Shader::Globals().SetKeyword(keyword, keywordsOn);
        for (const std::string& path : paths) EXPECT_TRUE(Resources::Load<Shader>(path)->IsSupported()) << path;
    }
}

TEST_F(Shaders, ABrokenOneIsReportedOnceAndSkipped) {
    // It has a pass, but its only function names something that does not exist. The two calls of
    // At below draw two frames, so a fault reported once a frame would be counted twice; the red
    // cube shows that the rest of the frame goes on without the broken one.
    Shader broken("#pragma pass\nvoid main() { nonsense; }");
    AddCube({}, Material::Create(broken));
    AddCube({2, 0, 0}, Plain(Color::Red));
    EXPECT_EQ(At(0, 0), Black);
    EXPECT_EQ(At(2, 0), Red);
    EXPECT_EQ(TakeFaults().size(), 1);
}

TEST_F(Drawn, OwnMaterialsAndOverridesChangeOneRendererOnly) {
    // The first cube draws with a copy of its own, the other two with the shared material. Turning
    // the shared one red last therefore shows on the third alone: the first has left it, and on
    // the second the override wins. The global yellow, set after all of these, loses to material
    // and override alike.
    const Ref<Material> shared = Plain(Color::White);
    AddCube({-2, 0, 0}, shared)->OwnMaterial()->SetColor("_Color", Color::Green);
    AddCube({0, 2, 0}, shared)->Overrides().SetColor("_Color", Color::Blue);
    AddCube({2, 0, 0}, shared)->SharedMaterial()->SetColor("_Color", Color::Red);
    Shader::Globals().SetColor("_Color", Color::Yellow);
    EXPECT_THAT((std::array{At(-2, 0), At(0, 2), At(2, 0)}), testing::ElementsAre(Green, Blue, Red));
}

// Draws that share a program, and programs that read values of the same names, each show their own values as the
// materials, overrides and textures change between frames.
TEST_F(Drawn, EachDrawShowsItsOwnValuesAsMaterialsChange) {
    constexpr Pixel White{255, 255, 255, 255}, Yellow{255, 255, 0, 255}, Cyan{0, 255, 255, 255};
    const auto solid = [](Pixel pixel) { return std::make_unique<PixelTexture>(Picture(1, 1, pixel)); };
    // `copy` is taken while the original is still red, and from then on neither follows the other.
    const Ref<Material> red = Plain(Color::Red), green = Plain(Color::Green), copy = Material::CreateCopy(*red);
    const Ref<Material> glass = Material::Create(Shader::Find("Effects/Alpha"));
    glass->SetColor("_Color", Color::Blue);
    const std::array cubes{AddCube({-3, 0, 0}, red), AddCube({-1, 0, 0}, green), AddCube({1, 0, 0}, copy),
                           AddCube({3, 0, 0}, glass)};
    // Holds the texture in use. Assigning a new one destroys the one before, which is how a step
    // below gets rid of the yellow texture while the material still names it.
    std::unique_ptr<PixelTexture> texture;

    // The steps build on one another: `shown` lists the cubes from x = -3 to x = 3 after this
    // change and those above it. The copy turns blue first, which changes the third cube; then the
    // original, which changes the first. A value left over from an earlier draw would show as a
    // colour from an earlier row.
    const struct {
        const char* change;
        std::function<void()> make;
        std::array<Pixel, 4> shown;
    } steps[] = {
        {"none", [] {}, {Red, Green, Red, Blue}},
        {"a copy after both were drawn", [&] { copy->SetColor("_Color", Color::Blue); }, {Red, Green, Blue, Blue}},
        {"the original to the copy's colour", [&] { red->SetColor("_Color", Color::Blue); }, {Blue, Green, Blue, Blue}},
        {"an override added", [&] { cubes[1]->Overrides().SetColor("_Color", Color::Red); }, {Blue, Red, Blue, Blue}},
        {"the override cleared", [&] { cubes[1]->Overrides().Clear(); }, {Blue, Green, Blue, Blue}},
        {"a texture that turns a keyword on",
         [&] {
             // The colour was blue by now. White lets the texture's yellow through unchanged.
             red->SetColor("_Color", Color::White);
             red->SetTexture("_MainTex", (texture = solid(Yellow)).get());
         },
         {Yellow, Green, Blue, Blue}},
        {"materials exchanged",
         [&] {
             cubes[0]->SetMaterial(green);
             cubes[2]->SetMaterial(red);
         },
         {Green, Green, Yellow, Blue}},
        {"the texture destroyed and another made",
         [&] { red->SetTexture("_MainTex", (texture = solid(Cyan)).get()); },
         {Green, Green, Cyan, Blue}},
        {"the texture taken away", [&] { red->SetTexture("_MainTex", nullptr); }, {Green, Green, White, Blue}},
        {"the second program's value", [&] { glass->SetColor("_Color", Color::Red); }, {Green, Green, White, Red}},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_THAT(AlongTheMiddle({-3, -1, 1, 3}), testing::ElementsAreArray(step.shown))
            << "changed: " << step.change;
    }
}

// Draws one right after another, with no frame between them, through one program: each sees what changed since the
// draw before, in its material, in another material of that program drawn between, in a copy, or in a texture.
TEST_F(Drawn, EachDrawSeesWhatChangedSinceTheDrawBeforeIt) {
    constexpr Pixel White{255, 255, 255, 255}, Yellow{255, 255, 0, 255};
    // The result is colour times texture. A material without a _MainTex still shows its plain
    // colour, so a sampler that is given nothing reads as white, and a stale texture and a stale
    // colour can be told apart.
    Shader tinted = QuadShader("#pragma value _Color 1 1 1 1\n", R"(uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() { oColor = _Color * texture(_MainTex, vUv); }
)");
    const Ref<Material> first = Material::Create(tinted), second = Material::Create(tinted);
    first->SetColor("_Color", Color::Red);
    second->SetColor("_Color", Color::Blue);
    Ref<Material> copy;
    auto texture = std::make_unique<PixelTexture>(Picture(1, 1, Yellow));
    const auto handed = std::make_unique<PixelTexture>(Picture(1, 1, Yellow));
    const Ref<RenderTexture> target = RenderTexture::Create({.width = 4, .height = 4});
    // A source handed to Blit stands in for the material's _MainTex for that one draw: the last
    // two steps draw the same material with and without one and get yellow, then white. The target
    // is read back at once, so the pixel is the result of this draw and no later one.
    const auto drawn = [&](const Material& material, Ref<Texture> source = nullptr) {
        Drawing::Blit(source, target, material, 0);
        return target->ReadPicture().At(1, 1);
    };

    // In a step that changes something, the comma expression makes the change first and then
    // draws. `first` turns green, is interrupted by the blue `second`, and must still come out
    // green. Its copy starts green, turns blue, and must leave the original as it was.
    const struct {
        const char* change;
        std::function<Pixel()> draw;
        Pixel shown;
    } steps[] = {
        {"none", [&] { return drawn(*first); }, Red},
        {"its colour", [&] { return first->SetColor("_Color", Color::Green), drawn(*first); }, Green},
        {"another material between", [&] { return drawn(*second); }, Blue},
        {"back to the first", [&] { return drawn(*first); }, Green},
        {"a copy of it", [&] { return copy = Material::CreateCopy(*first), drawn(*copy); }, Green},
        {"the copy's colour", [&] { return copy->SetColor("_Color", Color::Blue), drawn(*copy); }, Blue},
        {"the original after its copy", [&] { return drawn(*first); }, Green},
        {"a texture of its own",
         [&] {
             return first->SetColor("_Color", Color::White), first->SetTexture("_MainTex", texture.get()),
                    drawn(*first);
         },
         Yellow},
        {"its texture destroyed", [&] { return texture.reset(), drawn(*first); }, White},
        {"a texture handed to the draw", [&] { return drawn(*first, handed.get()); }, Yellow},
        {"none handed", [&] { return drawn(*first); }, White},
    };
    for (const auto& step : steps) EXPECT_EQ(step.draw(), step.shown) << "changed: " << step.change;
}

// The device holds draws and sends them together: whatever reaches the driver after a draw (a texture or mesh that it
// read rewritten, another target cleared, the draws that follow) still finds it drawn as it was asked for.
TEST_F(Drawn, ADrawIsDrawnAsItWasAskedForWhateverFollowsIt) {
    Shader textured = QuadShader("", R"(uniform sampler2D _MainTex;
void main() { oColor = texture(_MainTex, vUv); }
)");
    const Ref<Material> material = Material::Create(textured), blue = Material::Create(textured);
    PixelTexture picture(Picture(1, 1, Red)), bluePicture(Picture(1, 1, Blue));
    material->SetTexture("_MainTex", &picture);
    blue->SetTexture("_MainTex", &bluePicture);
    Mesh quad(MeshData::Quad());
    // MeshData::Quad spans half of the clip range, from -0.5 to 0.5. On four pixels a side it
    // covers pixels 1 and 2 of each row and column, so (1, 1) shows the quad and (0, 0) the
    // cleared background.
    const Ref<RenderTexture> target = RenderTexture::Create({.width = 4, .height = 4}),
                             other = RenderTexture::Create({.width = 4, .height = 4});
    const auto shown = [&](const std::function<void()>& after) {
        // A step before may have rewritten the texture and the mesh, so both are put back before
        // the draw under test.
        picture.SetPicture(Picture(1, 1, Red));
        quad.SetData(MeshData::Quad());
        Drawing::SetTarget({target});
        Drawing::Clear(Color::Black);
        Drawing::Draw({.mesh = &quad, .material = material.Get()});
        // Runs between the draw and the read, while the draw may still be waiting to be sent.
        after();
        const Picture drawn = target->ReadPicture();
        return std::array{drawn.At(1, 1), drawn.At(0, 0)};
    };

    // OnDevice forces the upload at once instead of at some later draw. A rewritten texture that
    // overtook the waiting draw would turn pixel (1, 1) green. The mesh moved by 2 spans 1.5 to
    // 2.5, beyond the clip range, and would leave it black. The blue draw is cut to pixel (2, 2),
    // which is not read, so it can only show if its texture or its scissor reached the red draw.
    const struct {
        const char* after;
        std::function<void()> make;
    } steps[] = {
        {"nothing", [] {}},
        {"its texture rewritten", [&] { picture.Edit({0, 0, 1, 1}).At(0, 0) = Green, picture.OnDevice(); }},
        {"its mesh rewritten",
         [&] {
             MeshData moved = MeshData::Quad();
             for (Vertex& vertex : moved.vertices) vertex.position.x += 2;
             quad.SetData(std::move(moved));
             quad.OnDevice();
         }},
        {"another target cleared", [&] { Drawing::SetTarget({other}), Drawing::Clear(Color::Blue); }},
        {"a draw of another texture behind a scissor",
         [&] { Drawing::Draw({.mesh = &quad, .material = blue.Get(), .scissor = PixelRect{2, 2, 1, 1}}); }},
    };
    for (const auto& [after, make] : steps) EXPECT_EQ(shown(make), (std::array{Red, Black})) << "after " << after;
}

/// Painted with a material of its own when first drawn.
class PaintedWith final : public PaintedTexture {
public:
    explicit PaintedWith(Ref<Material> material, bool mipmaps = false) : _material(material) {
        // Size and mipmaps are settled before OnEnabled, which is called by hand here.
        _size = {4, 4};
        _mipmaps = mipmaps;
        OnEnabled();
    }

private:
    // Runs inside whichever draw first needs the texture, so it starts a draw within a draw. The
    // tests that use this class depend on that.
    void Paint(RenderTexture& canvas) override { Drawing::Blit(nullptr, canvas, *_material, 0); }

    Ref<Material> _material;
};

// A draw whose first texture is painted on demand with the same program, from a material that holds other values in
// other places, still reads its second texture and its colour from its own material.
TEST_F(Drawn, ATexturePaintedInADrawWithItsOwnProgramLeavesThatDrawItsOwnValues) {
    Shader twoTextures = QuadShader("", R"(uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _Second;
void main() { oColor = _Color * texture(_MainTex, vUv) * texture(_Second, vUv); }
)");
    const Ref<Material> painter = Material::Create(twoTextures);
    painter->SetColor("_Color", Color(1, 1, 0));
    PaintedWith painted(painter);
    PixelTexture grey(Picture(1, 1, Pixel{128, 128, 128, 255}));
    const Ref<Material> drawn = Material::Create(twoTextures);
    drawn->SetFloat("_Extra", 1); // so that its values lie elsewhere than the painter's
    drawn->SetTexture("_MainTex", painted);
    drawn->SetTexture("_Second", grey);
    drawn->SetColor("_Color", Color(1, 0.5f, 1));
    const Ref<RenderTexture> target = RenderTexture::Create({.width = 4, .height = 4});

    // The painter has no textures, so its picture is its plain colour, yellow. The outer draw
    // multiplies yellow by its own colour and the grey: red 1 * 1 * 128 = 128, green 1 * 0.5 * 128
    // = 64, blue 0. With the painter's missing second texture, read as white, red would be 255;
    // with the painter's colour, green would be 128.
    Drawing::Blit(nullptr, target, *drawn, 0);
    const Pixel shown = target->ReadPicture().At(1, 1);
    EXPECT_NEAR(shown[0], 128, 2) << "the second texture is the draw's own";
    EXPECT_NEAR(shown[1], 64, 2) << "the colour is the draw's own";
    EXPECT_EQ(shown[2], 0);
}

// A painted texture's mipmaps are built while the draw that first shows it is readied: each level is the one above
// it averaged, and the draw covers its whole target with its own values.
TEST_F(Drawn, APaintedTexturesMipmapsAverageTheLevelAboveInTheDrawThatShowsIt) {
    Shader halvesShader = QuadShader("", R"(
void main() { oColor = vUv.x < 0.5 ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.0, 0.0, 1.0, 1.0); }
)");
    const Ref<Material> halves = Material::Create(halvesShader);
    Shader atLevel = QuadShader("", R"(uniform sampler2D _MainTex;
uniform float _Level;
void main() { oColor = textureLod(_MainTex, vUv, _Level); }
)");
    // The painted texture is 4 by 4, red on its left half and blue on its right. Level 1 is 2 by 2
    // and still has one colour on each side. Level 2 is a single pixel, the average of both: (255
    // + 0) / 2 = 127.5 in red and in blue, which the tolerance of 2 lets round either way.
    const struct {
        float level;
        Pixel left, right;
    } levels[] = {{0, Red, Blue}, {1, Red, Blue}, {2, {128, 0, 128, 255}, {128, 0, 128, 255}}};
    for (const auto& [level, left, right] : levels) {
        // A new texture for each level, so that it is painted and its mipmaps built inside the
        // very draw that reads the level.
        PaintedWith painted(halves, true);
        const Ref<Material> shown = Material::Create(atLevel);
        shown->SetTexture("_MainTex", painted);
        shown->SetFloat("_Level", level);
        const Ref<RenderTexture> target = RenderTexture::Create({.width = 8, .height = 8});

        Drawing::Blit(nullptr, target, *shown, 0);
        const Picture picture = target->ReadPicture();
        // Columns 1 and 6 of 8 sample at 0.19 and 0.81, away from the middle, where filtering
        // would mix the halves. Row 6 lies beyond a 4 by 4 corner of the target, so it would stay
        // unpainted if the draw kept the size of the canvas or of one of its mipmaps.
        for (const auto [x, expected] : {std::pair{1, left}, std::pair{6, right}}) {
            const Pixel pixel = picture.At(x, 6);
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(pixel[channel], expected[channel], 2) << "level " << level << ", x " << x;
        }
    }
}

// What is drawn in the middle of a view, however often, leaves the view's values as they were: their values, their
// stamps and their layout, without what it set in them.
TEST_F(Drawn, AnInterludeLeavesTheViewsValuesAsTheyWere) {
    // `view` refers to the live values, while `before` is a copy of them with their stamps, layout
    // and version.
    ShaderValues& view = Drawing::ViewValues();
    view.SetFloat("_Before", 1);
    const ShaderValues before = view;
    for (int interlude = 0; interlude < 3; ++interlude) {
        {
            // Its lifetime is the interlude: leaving the scope puts the values back. Three rounds
            // show that nothing builds up from one to the next.
            const Drawing::Interlude drawnBetween;
            view.SetFloat("_Before", 2);
            view.SetFloats("_During", std::array{1.0f, 2.0f});
            view.SetKeyword("_DURING", true);
        }
        EXPECT_FALSE(view.Has("_During")) << interlude;
        EXPECT_FALSE(view.HasKeyword("_DURING")) << interlude;
        EXPECT_EQ(view.GetVector("_Before").x, 1) << interlude;
        // A stamp lets a program tell whether it has already sent a value. Were the value put back
        // under a new stamp, later draws would send it again although it is the same.
        EXPECT_EQ(view.StampAt(view.IndexOf("_Before")), before.StampAt(before.IndexOf("_Before"))) << interlude;
        EXPECT_EQ(view.Layout(), before.Layout()) << interlude;
        EXPECT_EQ(view.Version(), before.Version()) << interlude;
    }
}

// A draw readied with the textures of the draw before it, of the same material in the same frame, still shows each
// texture as it is now: its pixels edited or replaced, written, painted again, or gone.
TEST_F(Drawn, DrawsOfOneMaterialInOneFrameEachShowItsTextureAsItIsNow) {
    Shader textured = QuadShader("", R"(uniform sampler2D _MainTex;
void main() { oColor = texture(_MainTex, vUv); }
)");
    const Ref<Material> material = Material::Create(textured), painter = Plain(Color::Red);
    const Ref<RenderTexture> target = RenderTexture::Create({.width = 4, .height = 4});
    const auto drawn = [&] {
        Drawing::Blit(nullptr, target, *material, 0);
        return target->ReadPicture().At(1, 1);
    };
    PixelTexture edited(Picture(1, 1, Red)), replaced(Picture(1, 1, Red));
    UploadedTexture uploaded(1, 1);
    uploaded.Write(0, 0, Picture(1, 1, Red));
    PaintedWith painted(painter);
    auto destroyed = std::make_unique<PixelTexture>(Picture(1, 1, Red));

    // Each step has a red texture to begin with and makes one change to it. For the painted one,
    // the painter's colour is changed and Invalidate then asks for a new painting. The last step
    // destroys what `texture` points to, so the pointer must not be used after `make`; the
    // material then shows white, as one without a texture does.
    const struct {
        const char* change;
        Texture* texture;
        std::function<void()> make;
        Pixel shown;
    } steps[] = {
        {"its pixels edited", &edited, [&] { edited.Edit({0, 0, 1, 1}).At(0, 0) = Green; }, Green},
        {"its picture replaced", &replaced, [&] { replaced.SetPicture(Picture(1, 1, Blue)); }, Blue},
        {"written", &uploaded, [&] { uploaded.Write(0, 0, Picture(1, 1, Green)); }, Green},
        {"painted again", &painted, [&] { painter->SetColor("_Color", Color::Blue), painted.Invalidate(); }, Blue},
        {"destroyed", destroyed.get(), [&] { destroyed.reset(); }, Pixel{255, 255, 255, 255}},
    };
    for (const auto& [change, texture, make, shown] : steps) {
        material->SetTexture("_MainTex", texture);
        EXPECT_EQ(drawn(), Red) << change;
        // This draw finds nothing changed since the one before, so the change that follows meets
        // whatever was kept from an unchanged draw, which is the case under test.
        EXPECT_EQ(drawn(), Red) << change << ", drawn again";
        make();
        EXPECT_EQ(drawn(), shown) << change;
    }
}

// One program drawn by turns for materials of other keywords and other values in other places shows each as it is
// now, as a keyword goes on or off, and after the device's programs are given back in between.
TEST_F(Drawn, DrawsByTurnsOfOneShaderEachShowTheirOwnKeywordsAndValues) {
    // BLUE picks a variant that ignores _Color. A wrong variant therefore shows blue, while a
    // value taken from the other material shows red for green or green for red, so the two
    // mistakes look different.
    Shader keyed(R"(#pragma pass depthTest=Always writesDepth=false cull=None
#ifdef VERTEX
void main() { gl_Position = vec4(aPosition, 1.0); }
#else
uniform vec4 _Color;
void main() {
#ifdef BLUE
    oColor = vec4(0.0, 0.0, 1.0, 1.0);
#else
    oColor = _Color;
#endif
}
#endif
)");
    const Ref<Material> red = Material::Create(keyed), green = Material::Create(keyed), blue = Material::Create(keyed);
    red->SetColor("_Color", Color::Red);
    green->SetFloat("_Extra", 1); // its colour lies elsewhere
    green->SetColor("_Color", Color::Green);
    blue->SetKeyword("BLUE", true);
    const Ref<RenderTexture> target = RenderTexture::Create({.width = 4, .height = 4});
    const auto drawn = [&](const Material& material) {
        Drawing::Blit(nullptr, target, material, 0);
        return target->ReadPicture().At(1, 1);
    };

    // Green is drawn after red, which uses the same variant but keeps its colour elsewhere, and
    // again after blue, which uses the other variant. Later turns repeat this with the programs
    // already made.
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(drawn(*red), Red) << turn;
        EXPECT_EQ(drawn(*green), Green) << turn;
        EXPECT_EQ(drawn(*blue), Blue) << turn;
        EXPECT_EQ(drawn(*green), Green) << turn;
    }
    // The keyword hides red's colour without removing it, so switching it off again must show red
    // with no colour set anew.
    red->SetKeyword("BLUE", true);
    EXPECT_EQ(drawn(*red), Blue);
    EXPECT_EQ(drawn(*green), Green);
    red->SetKeyword("BLUE", false);
    EXPECT_EQ(drawn(*red), Red);
    EXPECT_EQ(drawn(*blue), Blue);
    // With a limit of 0, programs used a moment ago may go as well. The draws after this need
    // their programs again, and values counted as sent to the old ones have to be sent once more.
    EXPECT_GT(Shader::ReleaseIdle(0), 0);
    EXPECT_EQ(drawn(*green), Green);
    EXPECT_EQ(drawn(*red), Red);
    EXPECT_EQ(drawn(*blue), Blue);
}

// From frame to frame, each draw shows what its material, its mesh and its pose hold now: a texture given (which
// switches the program's variant), swapped, repainted and taken away, a mesh uploaded again, a mirrored pose (whose
// hidden faces are the others), and materials of one program exchanged and shared.
TEST_F(Drawn, EachDrawUsesWhatItsMaterialMeshAndPoseHoldNow) {
    constexpr Pixel White{255, 255, 255, 255}, Yellow{255, 255, 0, 255}, Cyan{0, 255, 255, 255};
    camera->SetBackground(Color::Blue);
    Mesh tile(MeshData::Quad());
    const Ref<Material> left = Plain(Color::White), right = Plain(Color::Green);
    const std::array tiles{AddCube({-2, 0, 0}, left), AddCube({2, 0, 0}, right)};
    // The tiles share one mesh and are 3 m wide: the left spans -3.5 to -0.5 and the right 0.5 to
    // 3.5, so the places -0.8 and 3.2 lie just inside their edges. Once the mesh is halved they
    // span -2.75 to -1.25 and 1.25 to 2.75, and both edge places fall on the blue background.
    for (const Ref<MeshRenderer>& renderer : tiles) {
        renderer->SetMesh(tile);
        renderer->GetObject().SetLocalScale(Vector3::One * 3);
    }
    PixelTexture yellow(Picture(1, 1, Yellow)), cyan(Picture(1, 1, Cyan));

    // The rows build on one another. Mirroring reverses the winding of the right tile's triangles;
    // with the faces hidden as for an unmirrored pose it would vanish and its middle would be
    // blue. When the materials are exchanged, the left tile turns green and the right one red,
    // since red is what the edited texture holds by then.
    const struct {
        const char* change;
        std::function<void()> make;
        /// The middle and the edge of each tile.
        std::array<Pixel, 4> shown;
    } steps[] = {
        {"none", [] {}, {White, White, Green, Green}},
        {"a texture, which turns a keyword on",
         [&] { left->SetTexture("_MainTex", yellow); },
         {Yellow, Yellow, Green, Green}},
        {"the texture swapped", [&] { left->SetTexture("_MainTex", cyan); }, {Cyan, Cyan, Green, Green}},
        {"its pixels changed", [&] { cyan.Edit({0, 0, 1, 1}).At(0, 0) = Red; }, {Red, Red, Green, Green}},
        {"the mesh uploaded again, smaller",
         [&] {
             for (Vertex& vertex : tile.Edit().vertices) vertex.position = vertex.position * 0.5f;
         },
         {Red, Blue, Green, Blue}},
        {"one mirrored", [&] { tiles[1]->GetObject().SetLocalScale({-3, 3, 3}); }, {Red, Blue, Green, Blue}},
        {"the materials exchanged",
         [&] {
             tiles[0]->SetMaterial(right);
             tiles[1]->SetMaterial(left);
         },
         {Green, Blue, Red, Blue}},
        {"the texture taken away", [&] { left->SetTexture("_MainTex", nullptr); }, {Green, Blue, White, Blue}},
        {"one material for both, changed",
         [&] {
             tiles[0]->SetMaterial(left);
             left->SetColor("_Color", {1, 1, 0, 1});
         },
         {Yellow, Blue, Yellow, Blue}},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_THAT(AlongTheMiddle({-2, -0.8f, 2, 3.2f}), testing::ElementsAreArray(step.shown))
            << "changed: " << step.change;
    }
}

// An overlay's batch shows the texture that it holds now, however that was swapped, shared with the batch drawn before,
// taken away, destroyed, or written over in the batch's values by something else.
TEST_F(Drawn, AnOverlaysBatchShowsTheTextureItHoldsNow) {
    constexpr Pixel White{255, 255, 255, 255}, Yellow{255, 255, 0, 255}, Cyan{0, 255, 255, 255};
    FlatDrawing overlay;
    overlay.SetBatchCount(2);
    // The overlay is laid out in pixels: quads 40 wide around (25, 50) and (75, 50), which are the
    // places -2.5 and 2.5 of At.
    for (const int index : {0, 1})
        overlay.BatchAt(index).mesh.Edit().Append(MeshData::Quad(),
                                                  Matrix4::Compose({25.0f + 50 * index, 50, 0}, {}, Vector3::One * 40));
    PixelTexture yellow(Picture(1, 1, Yellow));
    auto cyan = std::make_unique<PixelTexture>(Picture(1, 1, Cyan));
    FlatDrawing::Batch &first = overlay.BatchAt(0), &second = overlay.BatchAt(1);

    // A batch without a texture shows white, and so does one whose texture was destroyed. The last
    // step clears the texture in the batch's values while its `texture` member still names the
    // yellow one: the member must win over what something else wrote there.
    const struct {
        const char* change;
        std::function<void()> make;
        std::array<Pixel, 2> shown;
    } steps[] = {
        {"none", [] {}, {White, White}},
        {"a texture", [&] { first.texture = yellow; }, {Yellow, White}},
        {"the same for the next", [&] { second.texture = yellow; }, {Yellow, Yellow}},
        {"the next's swapped", [&] { second.texture = *cyan; }, {Yellow, Cyan}},
        {"the first's taken away", [&] { first.texture = nullptr; }, {White, Cyan}},
        {"the next's destroyed", [&] { cyan.reset(); }, {White, White}},
        {"the next given one again", [&] { second.texture = yellow; }, {White, Yellow}},
        {"its values written over",
         [&] { second.values.SetTexture(ShaderNames::MainTexture, nullptr); },
         {White, Yellow}},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_THAT((std::array{At(-2.5f, 0), At(2.5f, 0)}), testing::ElementsAreArray(step.shown))
            << "changed: " << step.change;
    }
}

// More materials than a program keeps the places of, each holding its colour at another place among its values.
TEST_F(Drawn, EachMaterialsValuesAreFoundWhereverItKeepsThem) {
    constexpr int Materials = 40;
    const Ref<MeshRenderer> cube = AddCube({}, Plain(Color::White));
    std::vector<Ref<Material>> materials;
    for (int index = 0; index < Materials; ++index) {
        // Created without a shader, so that the values come first. Material `index` gets that many
        // spare colours before _Color, which puts the colour behind none in the first material and
        // behind 39 in the last.
        const Ref<Material> material = Material::Create(nullptr);
        for (int spare = 0; spare < index; ++spare) material->SetColor(fmt::format("_Spare{}", spare), Color::Black);
        material->SetColor("_Color", index % 2 ? Color::Red : Color::Green);
        material->SetShader(Shader::Find("Unlit/Color"));
        materials.push_back(material);
    }
    // Neighbouring materials differ in colour, so one left over from the material before shows at
    // once. The second round comes back to materials whose places may have been given up for
    // others in the first.
    for (int round = 0; round < 2; ++round) {
        for (int index = 0; index < Materials; ++index) {
            cube->SetMaterial(materials[index]);
            EXPECT_EQ(At(0, 0), index % 2 ? Red : Green) << "material " << index << ", round " << round;
        }
    }
}

// A value set again unchanged keeps its stamp: the program that drew it has nothing to send, and one that first draws
// after it still reads it.
TEST_F(Drawn, AValueSetAgainUnchangedIsSeenByEveryProgramAndAChangeByTheNextDraw) {
    const Ref<Material> material = Plain(Color::Green);
    AddCube({}, material);
    const auto stamp = [&] { return material->StampAt(material->IndexOf("_Color")); };
    EXPECT_EQ(At(0, 0), Green);

    // Read after a draw, so this is the stamp under which Unlit/Color has already sent the colour.
    const uint64_t drawn = stamp();
    material->SetColor("_Color", Color::Green);
    EXPECT_EQ(stamp(), drawn);
    EXPECT_EQ(At(0, 0), Green);
    // Effects/Alpha has not drawn this material yet, so an unchanged stamp must not be taken to
    // mean that its program holds the value. Going back to Unlit/Color at the end is the reverse:
    // that program last sent green and has to notice the newer stamp.
    material->SetShader(Shader::Find("Effects/Alpha"));
    EXPECT_EQ(At(0, 0), Green) << "a program that had never drawn it";

    material->SetColor("_Color", Color::Red);
    EXPECT_NE(stamp(), drawn);
    EXPECT_EQ(At(0, 0), Red);
    material->SetShader(Shader::Find("Unlit/Color"));
    EXPECT_EQ(At(0, 0), Red) << "a program that last sent it before the change";
}

TEST_F(Drawn, ALaterCameraDrawsItsLayersOverTheFirst) {
    AddCube({0, 0, 0}, Plain(Color::Red));
    AddCube({2, 0, 0}, Plain(Color::Red));
    AddCube({0, 0, 5}, Plain(Color::Green))->GetObject().SetLayer(8);
    EXPECT_EQ(At(0, 0), Red);

    // The green cube lies 5 m behind a red one. It shows because this camera clears depth but
    // keeps the colours already drawn, and for the same reason (2, 0) stays red. With order -1 it
    // draws before the first camera, whose picture then covers its own.
    const Ref<Camera> later = AddCamera();
    later->SetCullingMask(LayerMask::Of({8}));
    later->SetClear(ClearMode::Depth);
    EXPECT_EQ(At(0, 0), Green);
    EXPECT_EQ(At(2, 0), Red);
    later->SetOrder(-1);
    EXPECT_EQ(At(0, 0), Red);
}

// What a camera draws follows each renderer's layer and batch as they change, whatever came and went before it.
TEST_F(Drawn, ACameraDrawsWhatIsOnItsLayersAsRenderersChangeLayerComeAndGo) {
    constexpr int Hidden = 8;
    camera->SetCullingMask(~LayerMask::Of({Hidden}));
    const Ref<Material> red = Plain(Color::Red);
    const std::array cubes{AddCube({-3, 0, 0}, red), AddCube({0, 0, 0}, red, true), AddCube({3, 0, 0}, red)};
    // The inner lambda holds `cube` by value, since that parameter is gone by the time the lambda
    // is called; `cubes` outlives its use and can be held by reference.
    const auto layerOf = [&](size_t cube) {
        return [&, cube](int layer) { cubes[cube]->GetObject().SetLayer(layer); };
    };
    // The middle cube is static and is drawn as merged scenery, the outer two by themselves, and
    // both kinds must follow the mask. Layer 3 in the last step is one that the mask lets through.
    // Cubes are switched off and on between changes of layer, so a list that went by old positions
    // would hide or show the wrong one.
    const struct {
        const char* change;
        std::function<void()> make;
        std::array<Pixel, 3> shown;
    } steps[] = {
        {"none", [] {}, {Red, Red, Red}},
        {"the first to the hidden layer", [&] { layerOf(0)(Hidden); }, {Black, Red, Red}},
        {"the merged one to the hidden layer", [&] { layerOf(1)(Hidden); }, {Black, Black, Red}},
        {"both back", [&] { layerOf(0)(0), layerOf(1)(0); }, {Red, Red, Red}},
        // The last one listed takes the place of the one that goes.
        {"the first gone", [&] { cubes[0]->GetObject().SetActive(false); }, {Black, Red, Red}},
        {"the last, moved up, to the hidden layer", [&] { layerOf(2)(Hidden); }, {Black, Red, Black}},
        {"the first back on the hidden layer",
         [&] { layerOf(0)(Hidden), cubes[0]->GetObject().SetActive(true); },
         {Black, Red, Black}},
        {"the first to a shown layer while the last comes back",
         [&] { layerOf(0)(3), layerOf(2)(0); },
         {Red, Red, Red}},
    };
    for (const auto& step : steps) {
        step.make();
        EXPECT_THAT((std::array{At(-3, 0), At(0, 0), At(3, 0)}), testing::ElementsAreArray(step.shown))
            << "changed: " << step.change;
    }
}

// A renderer's box is kept from frame to frame while nothing that it comes from changes: each way of bringing one
// whose box lay out of view into view shows it at once, and each way of hiding one that is merged takes it away.
TEST_F(Drawn, WhatComesIntoViewShowsAndWhatIsHiddenGoesHoweverItChanged) {
    const Ref<Mesh> cube = Resources::Load<Mesh>("meshes/cube");
    MeshData farCube = cube->Data();
    // Shifts the corners within the mesh itself, so a renderer at the origin still has its box at
    // x = 30, far past the view's edge at 5.
    for (Vertex& vertex : farCube.vertices) vertex.position.x += 30;
    Mesh farMesh(farCube), otherFarMesh(farCube);
    const Ref<SceneObject> farParent = SceneObject::Create("Far"), nearParent = SceneObject::Create("Near");
    // Builds a `place` function. It holds the parent and the offset by value, because it is called
    // after this lambda has returned.
    const auto under = [](Ref<SceneObject> parent, Vector3 at) {
        return [parent, at](MeshRenderer& it) {
            it.GetObject().SetParent(parent, Keep::LocalPose);
            it.GetObject().SetLocalPosition(at);
        };
    };
    using Change = std::function<void(MeshRenderer&)>;
    // The steps that are not static start out of view and change one source of the box: pose,
    // parent, scale, mesh or being shown. In "scaled", a cube at x = 8 spans 7.5 to 8.5; ten times
    // larger it spans 3 to 13 and covers x = 4. Under a parent scaled by half it moves from 8 to 4
    // and spans 3.75 to 4.25. The two static steps start in view and must vanish.
    const struct {
        const char* change;
        bool isStatic;
        /// Before the first frame, which shows it where it starts.
        Change place;
        Change make;
        /// Where to look afterwards, and what shows there.
        Vector2 point;
        Pixel shown;
    } steps[] = {
        {"moved",
         false,
         [](MeshRenderer& it) { it.GetObject().SetPosition({30, 0, 0}); },
         [](MeshRenderer& it) { it.GetObject().SetPosition({}); },
         {},
         Red},
        {"moved with its parent",
         false,
         under(farParent, {}),
         [&](MeshRenderer&) { farParent->SetPosition({}); },
         {},
         Red},
        {"scaled",
         false,
         [](MeshRenderer& it) { it.GetObject().SetPosition({8, 0, 0}); },
         [](MeshRenderer& it) { it.GetObject().SetLocalScale(Vector3::One * 10); },
         {4, 0},
         Red},
        {"scaled with its parent",
         false,
         under(nearParent, {8, 0, 0}),
         [&](MeshRenderer&) { nearParent->SetLocalScale(Vector3::One * 0.5f); },
         {4, 0},
         Red},
        {"given a parent that keeps its local pose",
         false,
         under(farParent, {}),
         [&](MeshRenderer& it) { it.GetObject().SetParent(nearParent, Keep::LocalPose); },
         {},
         Red},
        {"hidden, moved and shown",
         false,
         [](MeshRenderer& it) { it.GetObject().SetPosition({30, 0, 0}); },
         [](MeshRenderer& it) {
             it.GetObject().SetActive(false);
             it.GetObject().SetPosition({});
             // A frame passes while the cube is hidden at its new place, so its box has to be
             // worked out again on its return instead of being taken from before.
             EXPECT_EQ(At(0, 0), Black);
             it.GetObject().SetActive(true);
         },
         {},
         Red},
        {"disabled, moved and enabled",
         false,
         [](MeshRenderer& it) { it.GetObject().SetPosition({30, 0, 0}); },
         [](MeshRenderer& it) {
             it.SetEnabled(false);
             it.GetObject().SetPosition({});
             EXPECT_EQ(At(0, 0), Black);
             it.SetEnabled(true);
         },
         {},
         Red},
        {"given another mesh",
         false,
         [&](MeshRenderer& it) { it.SetMesh(farMesh); },
         [&](MeshRenderer& it) { it.SetMesh(cube); },
         {},
         Red},
        {"its mesh changed",
         false,
         [&](MeshRenderer& it) { it.SetMesh(otherFarMesh); },
         [&](MeshRenderer&) { otherFarMesh.SetData(cube->Data()); },
         {},
         Red},
        {"merged, then hidden",
         true,
         [](MeshRenderer&) {},
         [](MeshRenderer& it) { it.GetObject().SetActive(false); },
         {},
         Black},
        {"merged, then disabled",
         true,
         [](MeshRenderer&) {},
         [](MeshRenderer& it) { it.SetEnabled(false); },
         {},
         Black},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        // Earlier steps moved one parent and scaled the other, so both are put back. The renderer
        // is new for each step and destroyed at its end, as the next step expects an empty view.
        farParent->SetPosition({30, 0, 0});
        nearParent->SetLocalScale(Vector3::One);
        const Ref<MeshRenderer> renderer = AddCube({}, Plain(Color::Red), step.isStatic);
        step.place(*renderer);
        // More than a check of the start: this frame gives the renderer the chance to have its box
        // kept, or to be merged, before the change. Without it the change would meet nothing
        // stale.
        EXPECT_EQ(At(0, 0), step.isStatic ? Red : Black);
        step.make(*renderer);
        EXPECT_EQ(At(step.point.x, step.point.y), step.shown);
        DestroyNow(renderer->GetObject());
    }
}

// A blob shadow's box is kept while its body rests, and its ground is looked for in every frame that shows it: it shows
// as its body falls into view and nears the ground, and goes with the ground.
TEST_F(Drawn, ABlobShadowFollowsItsBodyDownAndGoesWithTheGround) {
    // Looks straight down from 10 m. The ground is 1 m thick around y = -0.5, so its top is at 0
    // and the y of a position is its height above the ground.
    camera->GetObject().SetPose({0, 10, 0}, Quaternion::Euler(90, 0, 0));
    const Ref<MeshRenderer> ground = AddCube({0, -0.5f, 0}, Plain(Color::Red));
    ground->GetObject().SetLocalScale({20, 1, 20});
    const Ref<BoxCollider> floor = ground->GetObject().AddComponent<BoxCollider>();
    const Ref<BlobShadow> shadow = Spawn<BlobShadow>();
    // Bare ground gives a red of 255, and the shadow lowers it: the darker the shadow, the smaller
    // the number. Each call moves the shadow and draws a frame.
    const auto redAt = [&](Vector3 position) {
        shadow->GetObject().SetPosition(position);
        return At(0, 0)[0];
    };
    EXPECT_EQ(redAt({30, 1, 0}), 255) << "out of view";
    EXPECT_EQ(redAt({0, 6, 0}), 255) << "too high";
    const int high = redAt({0, 2.5f, 0}), low = redAt({0, 1, 0});
    EXPECT_LT(high, 255);
    EXPECT_LT(low, high);
    // The ground is still drawn, but its collider is off: the shadow finds its ground through
    // physics, not through what is rendered.
    floor->SetEnabled(false);
    EXPECT_EQ(At(0, 0)[0], 255) << "without its ground";
}

// How many sub-meshes a drawn mesh has is told from its upload; a mesh changed since draws as it now is.
TEST_F(Drawn, EachSubMeshDrawsWithItsMaterialAsAMeshGainsAndLosesThem) {
    MeshData data;
    // Two quads, from -4 to -1 and from 1 to 4. Each adds six indices, so a start at 6 below makes
    // the right one a sub-mesh of its own.
    for (const float left : {-4.0f, 1.0f}) {
        const auto corner = [left](float x, float y) { return Vertex{.position = {left + x, y, 0}}; };
        data.AddQuad(corner(0, -1), corner(0, 1), corner(3, 1), corner(3, -1));
    }
    Mesh mesh(data);
    const Ref<MeshRenderer> renderer = AddCube({}, Plain(Color::Red));
    renderer->SetMesh(mesh);
    renderer->SetMaterials({Plain(Color::Red), Plain(Color::Green)});
    // One sub-mesh: the second material draws it again.
    EXPECT_THAT((std::array{At(-2, 0), At(2, 0)}), testing::ElementsAre(Green, Green));
    mesh.Edit().subMeshStarts = {6};
    EXPECT_THAT((std::array{At(-2, 0), At(2, 0)}), testing::ElementsAre(Red, Green));
    // The same look again: the frame before had to upload the changed mesh, while this one draws
    // it unchanged.
    EXPECT_THAT((std::array{At(-2, 0), At(2, 0)}), testing::ElementsAre(Red, Green));
    mesh.Edit().subMeshStarts.clear();
    EXPECT_THAT((std::array{At(-2, 0), At(2, 0)}), testing::ElementsAre(Green, Green));
}

// A particle system without particles is passed over, and shows as soon as it has some.
TEST_F(Drawn, ParticlesShowFromTheFrameTheyAreEmittedUntilTheyDie) {
    const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
    // Nothing is emitted unless the test asks for it. Size and lifetime are ranges, and equal ends
    // fix them at 3 m and 0.5 s, so one second of simulation outlasts a particle.
    system->playsWhenEnabled = false;
    system->size = {3, 3};
    system->lifetime = {0.5f, 0.5f};
    system->SetMaterial(Plain(Color::Red));
    EXPECT_EQ(At(0, 0), Black);
    system->Emit(1);
    EXPECT_EQ(At(0, 0), Red);
    // One emitted is shown once where it starts before it moves.
    for (int frame = 0; frame < 2; ++frame) system->Simulate(1);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_EQ(At(0, 0), Black);
    // The frame before passed the system over for having no particles, which must not keep it from
    // being drawn again.
    system->Emit(1);
    EXPECT_EQ(At(0, 0), Red);
}

// Each camera's things are lit by the lights of its own layers, also where a camera in front of the first draws its
// opaque things before the first camera's and the rest after them.
TEST_F(Drawn, EachCameraIsLitByItsOwnLightsWhenOneDrawsInFrontOfAnother) {
    // One sun for each layer, reddish for 0 and greenish for 8, both shining the same way, so a
    // thing lit by the wrong one changes its colour.
    for (const auto& [layer, color] : {std::pair{0, Color{1, 0.2f, 0.2f}}, {8, Color{0.2f, 1, 0.2f}}}) {
        const Ref<Light> sun = Spawn<Light>();
        sun->kind = LightKind::Sun;
        sun->color = color;
        sun->layers = LayerMask::Of({layer});
        sun->GetObject().SetForward({0.3f, -0.5f, 1});
    }
    AddCube({-2, 0, 0}, Material::Default());
    AddCube({2, 0, 0}, Material::Default())->GetObject().SetLayer(8);
    AddCube({2, 3, 0}, Material::Create(Shader::Find("Glass")))->GetObject().SetLayer(8);
    camera->SetCullingMask(LayerMask::Of({0}));
    const Ref<Camera> front = AddCamera();
    front->SetCullingMask(LayerMask::Of({8}));
    front->SetClear(ClearMode::Depth);
    const auto shown = [&] { return std::array{At(-2, 0), At(2, 0), At(2, 3)}; };
    const std::array together = shown();

    // Each camera is now seen by itself, which gives the standard for the picture taken with both.
    // The first two places show the same kind of cube, so they would look alike if the lights were
    // not kept apart by layer; the EXPECT_NE makes sure that they differ.
    front->SetEnabled(false);
    const Pixel firstAlone = shown()[0];
    front->SetEnabled(true);
    camera->SetEnabled(false);
    const std::array frontAlone = shown();
    EXPECT_NE(firstAlone, frontAlone[1]);
    EXPECT_THAT(together, testing::ElementsAre(firstAlone, frontAlone[1], frontAlone[2]));
}

TEST_F(Drawn, ALaterCameraKeepsItsOwnThingsInDepthOrder) {
    AddCube({0, 0, 0}, Plain(Color::Red));
    const Ref<Camera> later = AddCamera();
    later->SetCullingMask(LayerMask::Of({8}));
    later->SetClear(ClearMode::Depth);
    // Nearer things are drawn first, so the farther cube would win if the later camera lost its depth.
    AddCube({0, 0, 5}, Plain(Color::Green))->GetObject().SetLayer(8);
    AddCube({0, 0, 3}, Plain(Color::Blue))->GetObject().SetLayer(8);
    // Blue has to win twice: over the first camera's red cube, nearest of all, because depth is
    // cleared between the cameras, and over the green one drawn after it, because within the later
    // camera depth still counts.
    EXPECT_EQ(At(0, 0), Blue);
    EXPECT_EQ(At(2, 0), Black);
}

TEST_F(Drawn, ALaterCameraOnItsOwnLayersDrawsWhatSeesThroughOverTheFirst) {
    camera->SetCullingMask(LayerMask::Of({0}));
    AddCube({0, 0, 0}, Plain(Color::Red));
    AddCube({2, 0, 0}, Plain(Color::Red));
    const Ref<Camera> later = AddCamera();
    later->SetCullingMask(LayerMask::Of({8}));
    later->SetClear(ClearMode::Depth);
    AddCube({0, 0, 5}, Plain(Color::Green))->GetObject().SetLayer(8);
    // Half-clear blue over the second red cube, front and back: the world must lie under it before it is blended.
    const Ref<Material> glass = Material::Create(Shader::Find("Effects/Alpha"));
    glass->SetColor("_Color", {0, 0, 1, 0.5f});
    AddCube({2, 0, 5}, glass)->GetObject().SetLayer(8);

    EXPECT_EQ(At(0, 0), Green);
    const Pixel mixed = At(2, 0);
    // Each of the two blue layers halves what lies under it and adds half of its own: red goes
    // 255, 127.5, 63.75, and blue 0, 127.5, 191.25. If the red cube were drawn after the glass or
    // not at all, these numbers would not come out.
    EXPECT_NEAR(mixed[0], 64, 2);
    EXPECT_EQ(mixed[1], 0);
    EXPECT_NEAR(mixed[2], 191, 2);
    EXPECT_EQ(At(-3, 0), Black);
}

TEST_F(Drawn, WhatTheFirstCameraDrawsBehindOthersStaysUnderALaterCamera) {
    camera->SetCullingMask(LayerMask::Of({0}));
    // Painted only where something nearer was drawn first, as a body seen through a wall.
    Shader behind("#pragma pass depthTest=Greater writesDepth=false\n#ifdef VERTEX\n"
                  "void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }\n#else\n"
                  "void main() { oColor = vec4(1.0, 0.0, 0.0, 1.0); }\n#endif");
    const Ref<Material> seenThrough = Material::Create(behind);
    AddCube({0, 0, 0}, seenThrough);
    const Ref<Camera> later = AddCamera();
    later->SetCullingMask(LayerMask::Of({8}));
    later->SetClear(ClearMode::Depth);
    AddCube({0, 0, 5}, Plain(Color::Green))->GetObject().SetLayer(8);
    // Greater fails against a cleared depth buffer, so the red cube shows nowhere by itself. Red
    // would appear here only if the later camera's opaque cube were already in the depth buffer
    // when the first camera drew its own.
    EXPECT_EQ(At(0, 0), Green);
}

TEST_F(Drawn, TheSkyStandsInForTheBackgroundOnlyWhereItIsDrawn) {
    const Ref<Material> sky = Material::Create(Shader::Find("Sky/Gradient"));
    // With the three bands alike, the sky is green whichever way a pixel looks, and the sun is
    // made tiny to stay out of the way. Red at a corner would mean the background shows instead of
    // the sky.
    for (const char* band : {"_Zenith", "_Horizon", "_Ground"}) sky->SetColor(band, Color::Green);
    sky->SetFloat("_SunSize", 0.001f);
    Spawn<Environment>()->sky = sky;
    camera->SetBackground(Color::Red);
    camera->SetOrthographic(false);
    AddCube({0, 0, 0}, Plain(Color::Blue));
    EXPECT_EQ(At(0, 0), Blue);
    EXPECT_EQ(At(4, 4), Green);

    // An orthographic camera has no sky, and shows its background again rather than the last frame.
    camera->SetOrthographic(true);
    EXPECT_EQ(At(4, 4), Red);
}

TEST_F(Drawn, OnlyFrontFacesShowEvenWhenMirroredOrMerged) {
    for (const bool isStatic : {false, true}) {
        for (const bool inPerspective : {false, true}) {
            camera->SetOrthographic(!inPerspective);
            const Ref<MeshRenderer> quad = AddCube({}, Plain(Color::Red), isStatic);
            quad->SetMesh(BuiltIn::Quad());
            // A negative scale reverses the winding of the triangles. Both the merged and the
            // separate way of drawing have to allow for that, or front and back would change
            // places.
            quad->GetObject().SetLocalScale({-1, 1, 1});
            // Set in each round, since the round before leaves the camera behind the quad.
            camera->GetObject().SetPose({0, 0, -10}, {});
            EXPECT_EQ(At(0, 0), Red);
            camera->GetObject().SetPose({0, 0, 10}, Quaternion::Euler(0, 180, 0));
            EXPECT_EQ(At(0, 0), Black);
            // Merged faces that are all turned away from the eye are not even sent.
            if (isStatic && inPerspective) EXPECT_EQ(Rendering::LastFrame().drawCalls, 0);
            DestroyNow(quad->GetObject());
        }
    }
}

TEST_F(Drawn, StaticThingsShareADrawUntilOneChanges) {
    const Ref<Material> material = Plain(Color::Red);
    const std::array cubes{AddCube({0, 0, 0}, material, true), AddCube({2, 0, 0}, material, true),
                           AddCube({4, 0, 0}, material, true)};
    // Neither of these may add a draw. This one has the same material and is static like the three
    // in view, the next stands alone, and both lie far outside the view.
    AddCube({90, 0, 0}, material, true);
    AddCube({-90, 0, 0}, material);
    EXPECT_EQ(At(2, 0), Red);
    EXPECT_EQ(Rendering::LastFrame().drawCalls, 1);

    // One cube is switched off and another takes a material of its own. Both have to leave the
    // merged draw, while the first cube goes on showing red.
    cubes[1]->GetObject().SetActive(false);
    cubes[2]->OwnMaterial()->SetColor("_Color", Color::Blue);
    EXPECT_THAT((std::array{At(0, 0), At(2, 0), At(4, 0)}), testing::ElementsAre(Red, Black, Blue));
}

TEST_F(Drawn, MergedStaticThingsAreMergedAgainOnANewDevice) {
    AddCube({0, 0, 0}, Plain(Color::Red), true);
    EXPECT_EQ(At(0, 0), Red);
    // Puts a new device in place of the old one, on which no merged mesh has been uploaded, so the
    // next frame has to build and upload it again.
    GlContext::StartOffscreen();
    EXPECT_EQ(At(0, 0), Red);
    EXPECT_EQ(Rendering::LastFrame().drawCalls, 1);
}

TEST_F(Drawn, AMergedModelReadsItsTrianglesFromContentAgainWhenTheyAreNextNeeded) {
    // Copied before the cube is drawn and merged, to compare with what the mesh gives back
    // afterwards.
    const MeshData stored = Resources::Load<Mesh>("meshes/cube")->Data();
    const Ref<MeshRenderer> cube = AddCube({}, Plain(Color::Red), true);
    EXPECT_EQ(At(0, 0), Red);

    const Ref<Mesh> mesh = cube->GetMesh();
    EXPECT_EQ(mesh->Shape().corners.size(), stored.vertices.size());
    EXPECT_EQ(mesh->Data().indices, stored.indices);
    cube->OwnMaterial()->SetColor("_Color", Color::Blue);
    EXPECT_EQ(At(0, 0), Blue) << "drawn by itself once it leaves the merged scenery";
}

TEST_F(Drawn, MergedStaticThingsSendOnlyTheFacesThatCanShow) {
    // In front of, above, behind, and along a row of cubes 40 m long, which none of them sees whole.
    const std::array poses{Pose{{0, 0, -10}, {}}, Pose{{4, 5, -9}, {25, -20, 0}}, Pose{{0, 0, 10}, {0, 180, 0}},
                           Pose{{25, 1, 0.2f}, {0, -90, 0}}, Pose{{0, 12, 0}, {90, 0, 0}}};
    // The cubes are destroyed at the end of each look; otherwise the second would draw both rows
    // in the same places.
    const auto look = [&](bool isStatic) {
        std::vector<Ref<MeshRenderer>> row;
        for (int x = -20; x <= 20; x += 4)
            row.push_back(AddCube({static_cast<float>(x), 0, 0}, Material::Default(), isStatic));
        Sights seen = SeenFrom(poses);
        for (const Ref<MeshRenderer>& cube : row) DestroyNow(cube->GetObject());
        return seen;
    };
    const Sights merged = look(true), apart = look(false);

    // Two black pictures would be equal as well, so the middle of the first must show a cube.
    EXPECT_NE(apart[0].first.At(Side / 2, Side / 2), Black);
    ExpectTheSameFromFewerTriangles(merged, apart, 0.5f);
}

TEST_F(Drawn, MergedStaticThingsLeaveOutEachFaceTurnedAwayWhereTheirGroupIsMixed) {
    // Two cubes whose sides share groups: from between them, one side of each pair faces the eye; from far to the
    // left, the second lies out of view. A third, in a square of its own, lies out of view from every eye.
    struct Case {
        Vector3 eye;
        int facing, whole; // triangles sent merged and apart
    };
    // A cube has 12 triangles, two to a side. From (1, 0, -10) both fronts show, with the right
    // side of the first cube and the left side of the second: 4 * 2 = 8 of 24. Raised by 3 m, the
    // eye sees both tops too, which makes 12. From x = -3 it sees two fronts and two left sides, 8
    // again. From x = -5 the second cube is out of view, which leaves 4 of 12.
    const std::array cases{Case{{1, 0, -10}, 8, 24}, Case{{1, 3, -10}, 12, 24}, Case{{-3, 0, -10}, 8, 24},
                           Case{{-5, 0, -10}, 4, 12}};
    camera->SetOrthographic(false);
    const auto look = [&](bool isStatic) {
        const std::array cubes{AddCube({0, 0, 0}, Material::Default(), isStatic),
                               AddCube({2, 0, 0}, Material::Default(), isStatic),
                               AddCube({14, 0, 0}, Material::Default(), isStatic)};
        std::vector<std::pair<Picture, int>> seen;
        for (const Case& seenFrom : cases) {
            camera->GetObject().SetPose(seenFrom.eye, {});
            Picture picture = Rendering::Screenshot();
            seen.emplace_back(std::move(picture), Rendering::LastFrame().triangles);
        }
        for (const Ref<MeshRenderer>& cube : cubes) DestroyNow(cube->GetObject());
        return seen;
    };
    const auto merged = look(true), apart = look(false);
    for (size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(merged[index].second, cases[index].facing) << index;
        EXPECT_EQ(apart[index].second, cases[index].whole) << index;
        EXPECT_TRUE(merged[index].first.pixels == apart[index].first.pixels) << index;
    }
}

TEST_F(Drawn, MergedRoundThingsSendExactlyTheFacesTurnedToTheEye) {
    // Spheres, turned and stretched, whose groups each hold faces of many ways: from around them, a group is left
    // out or sent whole only where every face in it would be, and each face in the others is decided alone.
    const std::array placed{Pose{{0, 0, 0}, {0, 0, 0}}, Pose{{1.5f, 0.5f, -1}, {30, 40, 10}},
                            Pose{{-1.5f, -0.5f, 1}, {-20, 75, 0}}};
    Mesh sphere(MeshData::Sphere(12, 8));
    std::vector<Ref<MeshRenderer>> spheres;
    for (const Pose& pose : placed) {
        // AddCube gives the position alone, so the pose is set again below with its turn. Being
        // static, the spheres are merged once they are drawn.
        spheres.push_back(AddCube(pose.position, Material::Default(), true));
        spheres.back()->SetMesh(sphere);
        spheres.back()->GetObject().SetPose(pose.position, Quaternion::Euler(pose.angles));
        spheres.back()->GetObject().SetLocalScale({1.5f, 1, 0.75f});
    }
    // Every sphere lies in view from each eye, so a face is left out only when it is turned away by over 1 cm.
    const auto turnedToEye = [&](Vector3 eye) {
        int count = 0;
        for (const Ref<MeshRenderer>& placedSphere : spheres) {
            const Matrix4 pose = placedSphere->GetObject().LocalToWorld();
            const MeshData& data = sphere.Data();
            for (size_t first = 0; first + 2 < data.indices.size(); first += 3) {
                const auto corner = [&](size_t which) {
                    return pose.TransformPoint(data.vertices[data.indices[first + which]].position);
                };
                // Works out directly which triangles should be sent: the product below is how far
                // the eye lies in front of the triangle's plane, in metres. At -0.005 the triangle
                // still counts, at -0.02 it does not. The normal must have length 1 for this to be
                // a distance.
                const Vector3 a = corner(0), normal = Vector3::Cross(corner(1) - a, corner(2) - a).Normalized();
                count += Vector3::Dot(normal, eye) - Vector3::Dot(normal, a) < -0.01f ? 0 : 1;
            }
        }
        return count;
    };
    // A fixed seed, so the same sixteen eyes are tried in each run and a failure can be repeated
    // by its index.
    RandomGenerator chance(20261230);
    std::vector<Pose> eyes;
    for (int index = 0; index < 16; ++index) {
        // A point 7 to 12 m from the origin and up to 60 degrees above or below it, looking back
        // at the origin. That is far enough for the spheres to stay wholly in view, which the
        // exact count below needs: a face left out at the edge of the view would be missing from
        // it.
        const Vector3 from = Quaternion::Euler(chance.Range(-60.0f, 60.0f), chance.Range(0.0f, 360.0f), 0) *
                             Vector3::Forward * -chance.Range(7.0f, 12.0f);
        eyes.push_back({from, Quaternion::LookRotation(-from).EulerAngles()});
    }
    const Sights seen = SeenFrom(eyes);
    for (size_t eye = 0; eye < eyes.size(); ++eye) {
        EXPECT_EQ(seen[eye].second, turnedToEye(eyes[eye].position)) << eye;
        EXPECT_NE(seen[eye].first.At(Side / 2, Side / 2), Black) << eye;
    }
    // Before the mesh that they draw goes.
    for (const Ref<MeshRenderer>& placedSphere : spheres) DestroyNow(placedSphere->GetObject());
}

TEST_F(Drawn, IndicesRewrittenOnTheDeviceStayWithinTheMesh) {
    const MeshData cube = MeshData::Cube();
    const int indices = static_cast<int>(cube.indices.size());
    const uint32_t corners = cube.vertices.size();
    Mesh mesh(cube);
    mesh.KeepOnDeviceOnly();
    // Valid indices run from 0 to corners - 1, so `corners` itself is the first that names no
    // vertex.
    const std::vector<uint32_t> triangle{0, 1, 2}, missingCorner{0, 1, corners};
    EXPECT_THROW(mesh.WriteIndices(0, triangle), Error); // not on the device yet
    mesh.OnDevice();
    // Three indices written at indices - 3 fill the end exactly, while at indices - 2 they would
    // run one past it. With 36 indices, a triangle fits at 33 but not at 34, where it would need a
    // 37th.
    EXPECT_NO_THROW(mesh.WriteIndices(indices - 3, triangle));
    EXPECT_THROW(mesh.WriteIndices(indices - 2, triangle), Error);
    EXPECT_THROW(mesh.WriteIndices(0, missingCorner), Error);
    // Indices that the mesh uploaded itself are not checked again, but their place is.
    EXPECT_NO_THROW(mesh.WriteUploadedIndices(indices - 3, std::span(cube.indices).first(3)));
    EXPECT_THROW(mesh.WriteUploadedIndices(indices - 2, std::span(cube.indices).first(3)), Error);
}

/// `mesh` skinned to one bone at `bonePosition`.
Ref<SkinnedMeshRenderer> AddSkinOnOneBone(Mesh& mesh, Vector3 bonePosition, Ref<Material> material) {
    // The bone is an object of its own and not a child of the skin, so a test can move the two
    // apart. The mesh comes by reference from the caller, who has to keep it while the skin draws.
    const Ref<SkinnedMeshRenderer> skin = Spawn<SkinnedMeshRenderer>();
    const Ref<SceneObject> bone = SceneObject::Create();
    bone->SetPosition(bonePosition);
    skin->SetMesh(mesh);
    skin->SetBones({bone});
    skin->SetMaterial(std::move(material));
    return skin;
}

MeshData OneBoneCube() {
    MeshData data = MeshData::Cube();
    // One identity bind pose, so a vertex sits about the bone exactly as it sits about the mesh's
    // origin.
    data.bindPoses = {Matrix4{}};
    return data;
}

TEST_F(Drawn, ASkinFollowsItsBoneFarFromItsRoot) {
    Mesh mesh(OneBoneCube());
    const Ref<SkinnedMeshRenderer> skin = AddSkinOnOneBone(mesh, {0, 3, 0}, Plain(Color::Red));
    // The root goes far out of view while the bone stays at (0, 3, 0), so culling or placing the
    // skin by its root would lose it. The baked mesh is relative to the root, which puts its
    // centre at 0 - 100 = -100 along x.
    skin->GetObject().SetPosition({100, 0, 0});
    EXPECT_EQ(At(0, 3), Red);
    EXPECT_TRUE(skin->Bake().MeasureBounds().center.IsNear({-100, 3, 0}));
}

TEST_F(Drawn, AModelDrawnAfterASkinKeepsItsOwnPose) {
    Mesh mesh(OneBoneCube());
    AddSkinOnOneBone(mesh, {0, 3, 0}, Plain(Color::Red));
    // Farther than the skin, so drawn after it.
    AddCube({0, -3, 150}, Plain(Color::Green));
    // The skin is placed by its bone and the cube by its own pose. If the bone's pose stuck to the
    // draw that follows, the green cube would not be at y = -3.
    EXPECT_EQ(At(0, 3), Red);
    EXPECT_EQ(At(0, -3), Green);
}

/// A sphere whose top follows bone 1, whose bottom follows bone 2, and whose middle band blends bones 0 and 1.
MeshData SkinnedSphere() {
    MeshData sphere = MeshData::Sphere();
    for (Vertex& vertex : sphere.vertices) {
        const float height = vertex.position.y;
        // The first slot picks a bone by height. The second names bone 1 throughout but gets
        // weight only within 0.05 of the middle. So a vertex at height 0.3 follows bone 1, one at
        // 0.1 follows bone 0, one at 0.02 follows both by half, and one at -0.3 follows bone 2.
        vertex.bones = {static_cast<uint8_t>(height > 0.2f ? 1 : height < -0.2f ? 2 : 0), 1, 0, 0};
        if (std::abs(height) < 0.05f) vertex.weights = {0.5f, 0.5f, 0, 0};
    }
    sphere.bindPoses.resize(3);
    return sphere;
}

/// A sphere on `model` and a skinned sphere on three bones. Made `whole`, each is cut into sub-meshes too small to
/// choose faces from, so that the same triangles go whole, in the same order. All of it goes with it.
struct SphereAndSkin {
    struct Bone {
        Vector3 position, angles, scale;
    };
    SphereAndSkin(bool whole, Ref<MeshRenderer> sphereModel, std::initializer_list<Bone> bonePoses)
        : sphere(whole ? Cut(MeshData::Sphere()) : MeshData::Sphere()),
          skinned(whole ? Cut(SkinnedSphere()) : SkinnedSphere()),
          model(std::move(sphereModel)),
          skin(Spawn<SkinnedMeshRenderer>()) {
        model->SetMesh(sphere);
        for (const Bone& pose : bonePoses) {
            bones.push_back(SceneObject::Create());
            bones.back()->SetPose(pose.position, Quaternion::Euler(pose.angles));
            bones.back()->SetLocalScale(pose.scale);
        }
        skin->SetMesh(skinned);
        skin->SetBones(bones);
        skin->SetMaterial(Material::Default());
    }
    ~SphereAndSkin() {
        // A destructor's body runs before the members go, so the renderers are destroyed while the
        // meshes that they were given still exist.
        DestroyNow(model->GetObject());
        DestroyNow(skin->GetObject());
        for (const Ref<SceneObject>& bone : bones) DestroyNow(*bone);
    }
    // A copy would destroy the same scene objects a second time.
    SphereAndSkin(const SphereAndSkin&) = delete;
    SphereAndSkin& operator=(const SphereAndSkin&) = delete;

    static MeshData Cut(MeshData data) {
        // The first sub-mesh needs no entry, so the starts begin at 300. As 300 is a multiple of
        // 3, no triangle is split: 720 indices get the starts 300 and 600, which makes sub-meshes
        // of 100, 100 and 40 triangles.
        for (int start = 300; start < static_cast<int>(data.indices.size()); start += 300)
            data.subMeshStarts.push_back(start);
        return data;
    }

    Mesh sphere, skinned;
    Ref<MeshRenderer> model;
    Ref<SkinnedMeshRenderer> skin;
    std::vector<Ref<SceneObject>> bones;
};

TEST(FacingFaces, LeavesOutOnlyFacesTurnedAwayFromTheEyeOrOutOfView) {
    struct Case {
        const char* name;
        MeshData mesh;
        std::vector<Matrix4> bones;
    };
    // Three corners in one line, wound both ways. Such triangles have no area and so no direction
    // to judge by, and must be kept from wherever they are seen.
    MeshData sliver;
    sliver.vertices = {{.position = {0, 0, 0}}, {.position = {1, 0, 0}}, {.position = {2, 0, 0}}};
    sliver.indices = {0, 1, 2, 0, 2, 1};
    const Matrix4 stretched = Matrix4::Compose({3, 1, 0}, Quaternion::Euler(20, 50, 0), {2, 0.5f, 1});
    const Matrix4 mirrored = Matrix4::Compose({0, -1, 0}, {}, {-1, 1, 1});
    const Matrix4 turned = Matrix4::Compose({0, 1, 0}, Quaternion::Euler(0, 0, 40));
    // From the first eye, the tiny cube's sides are turned away by less than the margin.
    const Matrix4 tiny = Matrix4::Compose({}, {}, Vector3::One * 0.02f);
    const std::vector<Case> cases{
        {"a cube", MeshData::Cube(), {Matrix4{}}},
        {"a tiny cube", MeshData::Cube(), {tiny}},
        {"a stretched sphere", MeshData::Sphere(), {stretched}},
        {"a sliver", sliver, {Matrix4{}}},
        {"a skin with a blended and a mirrored bone", SkinnedSphere(), {{}, turned, mirrored}}};
    const std::array eyes{Vector3{0.005f, 0, -10}, Vector3{0.3f, 0.2f, -0.8f}, Vector3{0, 0, 0}, Vector3{4, 9, 2}};

    for (const Case& tested : cases) {
        const MeshData& mesh = tested.mesh;
        const auto toWorld = [&](uint32_t index) {
            const Vertex& vertex = mesh.vertices[index];
            Vector3 world;
            // A plain mesh has a single pose, so the first slot is enough. With bind poses, the
            // four slots are blended by their weights, as the device would do it.
            for (int slot = 0; slot < (mesh.bindPoses.empty() ? 1 : 4); ++slot)
                world += tested.bones[vertex.bones[slot]].TransformPoint(vertex.position) * vertex.weights[slot];
            return world;
        };
        const FacingFaces faces(mesh);
        const Vector3 centre = tested.bones[0].TransformPoint(mesh.MeasureBounds().center);
        for (size_t seenFrom = 0; seenFrom < eyes.size(); ++seenFrom) {
            // A narrow view toward the middle of the mesh, so that the nearer ones reach beyond its edges.
            const Vector3 eye = eyes[seenFrom];
            // One of the eyes is the origin, which is also the centre of the cubes. There the
            // difference is zero and gives no direction, so Forward stands in for it.
            const Vector3 ahead = centre == eye ? Vector3::Forward : centre - eye;
            const Matrix4 viewProjection = Matrix4::Perspective(20, 1, 0.05f, 100) *
                                           View::LookingFrom(eye, Quaternion::LookRotation(ahead, Vector3::Right));
            // Beyond any one plane of the view by more than a margin, or within all of them, taking each to clip space.
            const auto beyond = [&](std::array<Vector3, 3> triangle, float margin) {
                std::array<Vector4, 3> clipped;
                std::ranges::transform(triangle, clipped.begin(),
                                       [&](Vector3 corner) { return viewProjection * Vector4::From(corner, 1); });
                for (int axis = 0; axis < 3; ++axis)
                    for (const float side : {-1.0f, 1.0f})
                        if (std::ranges::all_of(clipped, [&](Vector4 v) { return side * v[axis] - v.w > margin; }))
                            return true;
                return false;
            };
            const auto within = [&](std::array<Vector3, 3> triangle) {
                return std::ranges::any_of(triangle, [&](Vector3 corner) {
                    const Vector4 v = viewProjection * Vector4::From(corner, 1);
                    return std::abs(v.x) < v.w && std::abs(v.y) < v.w && std::abs(v.z) < v.w;
                });
            };
            FaceBits kept;
            // Choose marks the faces to keep as bits. Copy then writes the indices of the marked
            // faces into `chosen` and returns where it stopped, which gives the length to cut the
            // list to.
            faces.Choose(0, static_cast<int>(mesh.indices.size()), tested.bones, eye, viewProjection, kept);
            std::vector<uint32_t> chosen(mesh.indices.size());
            chosen.resize(kept.Copy(mesh.indices.data(), chosen.data()) - chosen.data());
            ASSERT_EQ(chosen.size() % 3, 0u);
            // Those chosen keep their order, so each is found after the last.
            size_t next = 0, left = 0;
            for (size_t first = 0; first < mesh.indices.size(); first += 3) {
                const std::span triangle = std::span(mesh.indices).subspan(first, 3);
                // Both lists are walked together: if the next chosen triangle equals this one it
                // was kept, and otherwise this one was left out and the next chosen one waits for
                // a later face.
                const bool kept =
                    next < chosen.size() && std::ranges::equal(triangle, std::span(chosen).subspan(next, 3));
                next += kept ? 3 : 0;
                left += kept ? 0 : 1;
                const Vector3 a = toWorld(triangle[0]), b = toWorld(triangle[1]), c = toWorld(triangle[2]);
                const Vector3 normal = Vector3::Cross(b - a, c - a);
                // How far the eye lies in front of the face's plane, in metres; negative when the
                // face is turned away.
                const float facing = Vector3::Dot(normal.Normalized(), eye - a);
                const std::array corners{mesh.vertices[triangle[0]], mesh.vertices[triangle[1]],
                                         mesh.vertices[triangle[2]]};
                // A face can be judged in advance if its three corners follow the same single bone
                // and that bone does not mirror. One that is blended between bones bends with the
                // pose, and a mirrored one has its winding reversed, so both are expected to be
                // kept whatever the eye sees.
                const bool oneBone = mesh.bindPoses.empty() || std::ranges::all_of(corners, [&](const Vertex& corner) {
                                         return corner.weights.x == 1 && corner.bones[0] == corners[0].bones[0] &&
                                                tested.bones[corner.bones[0]].Determinant() > 0;
                                     });
                const bool anyway = !oneBone || normal.Length() < 1e-6f;
                // Two firm demands with a gap between them. A face that is turned toward the eye,
                // give or take the margin, and has a corner in view must be kept. One turned away
                // by more than 0.3, or wholly beyond one plane of the view by more than 1, must be
                // left out. For a face in between, such as one turned away by 0.1 that exceeds the
                // margin, either answer would pass.
                if (anyway || (facing > -FacingFaces::TurnedAwayMargin && within({a, b, c})))
                    EXPECT_TRUE(kept) << tested.name << ", face " << first / 3 << " from eye " << seenFrom;
                else if (facing < -0.3f || beyond({a, b, c}, 1))
                    EXPECT_FALSE(kept) << tested.name << ", face " << first / 3 << " from eye " << seenFrom;
            }
            EXPECT_EQ(next, chosen.size()) << tested.name << ": a face out of order, or one made up";
            // Makes sure that something really was left out from the first eye. The sliver is
            // excepted, as both of its faces must stay.
            if (std::string_view(tested.name) != "a sliver" && seenFrom == 0)
                EXPECT_GT(left, 0u) << tested.name << " from eye " << seenFrom;
        }
    }
}

TEST_F(Drawn, ModelsAndSkinsSendOnlyTheFacesThatMayShow) {
    // In front, above to one side, inside the model, and close behind the skin.
    const std::array poses{Pose{{0, 0, -5}, {}}, Pose{{2, 3, -2}, {45, -40, 0}}, Pose{{-1, 0, 0}, {0, 30, 0}},
                           Pose{{1.2f, 0.1f, 1.3f}, {0, 200, 0}}};
    const auto look = [&](bool whole) {
        // The second bone is turned and stretched and the third is mirrored, so the skin mixes
        // faces that may be left out with blended and mirrored ones that may not.
        const SphereAndSkin shown(
            whole, AddCube({-1, 0, 0}, Material::Default()),
            {{{1, 0, 0}, {}, Vector3::One}, {{1, 0.4f, 0}, {0, 0, 30}, {1, 1.4f, 1}}, {{1, -0.3f, 0}, {}, {-1, 1, 1}}});
        shown.model->GetObject().SetLocalScale({1.5f, 1, 1.2f});
        return SeenFrom(poses);
    };
    const Sights chosen = look(false), whole = look(true);

    // The third pose looks from inside the model and is not asked to show much. From the others,
    // more than 500 of the 10,000 pixels must be drawn, so that the pictures are not equal merely
    // for being empty.
    for (size_t pose : {0, 1, 3})
        EXPECT_GT(std::ranges::count_if(whole[pose].first.pixels, [](Pixel pixel) { return pixel != Black; }), 500);
    ExpectTheSameFromFewerTriangles(chosen, whole, 0.75f);
}

TEST_F(Drawn, ModelsChooseTheirFacesAnewWheneverTheirPoseTheirBonesOrTheEyeMove) {
    // Each step changes one thing, or nothing, from what the step before left: a choice kept from before any change
    // leaves out faces that now face the eye.
    enum class Change { Nothing, TurnModel, MoveModel, TurnBone, MoveEye };
    // The changes add up, and both forms of the scene go through the same list. Nothing repeats
    // the frame before, when an earlier choice may be used again; the model and the bone are each
    // turned both before and after the eye moves, so a choice that forgot one of them would show.
    const std::array steps{Change::Nothing, Change::TurnModel, Change::Nothing,  Change::TurnBone,
                           Change::MoveEye, Change::MoveModel, Change::TurnBone, Change::TurnModel};
    const auto look = [&](bool whole) {
        const SphereAndSkin shown(whole, AddCube({-1.5f, 0, 0}, Material::Default()),
                                  {{{1.5f, 0, 0}, {}, {2, 1.5f, 2}},
                                   {{1.5f, 0.6f, 0}, {}, {2, 1.5f, 2}},
                                   {{1.5f, -0.6f, 0}, {}, {2, 1.5f, 2}}});
        shown.model->GetObject().SetLocalScale({3, 1.5f, 2});
        const std::vector<Ref<SceneObject>>& bones = shown.bones;
        camera->SetOrthographic(false);
        camera->GetObject().SetPose({0, 0.5f, -4}, Quaternion::Euler(5, 0, 0));
        std::vector<Picture> seen;
        for (const Change change : steps) {
            Ref<SceneObject> object = shown.model->GetObject();
            // Turned on from where it stands, so the second TurnModel gives a new pose and not the
            // first one again. TurnBone adds up in the same way, while MoveEye sets a fixed pose
            // and occurs once.
            if (change == Change::TurnModel) object->SetRotation(object->Rotation() * Quaternion::Euler(0, 100, 40));
            if (change == Change::MoveModel) object->SetPosition(object->Position() + Vector3{0.3f, 0.8f, -0.5f});
            if (change == Change::TurnBone) bones[1]->SetRotation(bones[1]->Rotation() * Quaternion::Euler(70, 0, 0));
            if (change == Change::MoveEye) camera->GetObject().SetPose({1, -1, -3.5f}, Quaternion::Euler(-15, -10, 0));
            seen.push_back(Rendering::Screenshot());
        }
        return seen;
    };
    const std::vector<Picture> chosen = look(false), whole = look(true);
    for (size_t step = 0; step < steps.size(); ++step)
        EXPECT_TRUE(chosen[step].pixels == whole[step].pixels) << "step " << step;
}

TEST_F(Drawn, SeeThroughThingsAreDrawnFarthestFirstAsTheyComeGoAndMove) {
    // Each writes no depth, so the one drawn last shows wherever they overlap.
    const auto seeThrough = [](Vector3 position, Color color) {
        const Ref<MeshRenderer> cube = AddCube(position, Material::Create(Shader::Find("Effects/Alpha")));
        cube->SharedMaterial()->SetColor("_Color", color);
        return cube;
    };
    // The eye is at z = -10, so green at 4 is farther than red at 0, is drawn first and is covered
    // by it. Moved to -4 it comes nearer than red and must be drawn after it.
    seeThrough({0, 0, 0}, Color::Red);
    const Ref<MeshRenderer> green = seeThrough({0, 0, 4}, Color::Green);
    EXPECT_EQ(At(0, 0), Red);
    green->GetObject().SetPosition({0, 0, -4});
    EXPECT_EQ(At(0, 0), Green);
    // Blue is added last and is nearest, so it shows. Switched off it uncovers green, and switched
    // on again but moved to 8 it is the farthest and stays covered. The order has to follow where
    // things are now, not when they were added or last shown.
    const Ref<MeshRenderer> blue = seeThrough({0, 0, -6}, Color::Blue);
    EXPECT_EQ(At(0, 0), Blue);
    blue->SetEnabled(false);
    EXPECT_EQ(At(0, 0), Green);
    blue->SetEnabled(true);
    blue->GetObject().SetPosition({0, 0, 8});
    EXPECT_EQ(At(0, 0), Green);
    green->GetObject().SetActive(false);
    EXPECT_EQ(At(0, 0), Red);
    // With blue gone and green shown again, still at -4, green once more lies in front of red.
    DestroyNow(blue->GetObject());
    green->GetObject().SetActive(true);
    EXPECT_EQ(At(0, 0), Green);
}

TEST_F(Drawn, DetailLevelsFollowTheDistance) {
    // The number with each level is the distance up to which it shows: 10 is under 15 and gives
    // red, 20 lies between 15 and 30 and gives green, and at 40, past the last level, nothing is
    // drawn.
    Spawn<LodGroup>()->SetLevels({{15, {AddCube({}, Plain(Color::Red))}}, {30, {AddCube({}, Plain(Color::Green))}}});
    for (const auto [distance, pixel] : {std::pair{10.0f, Red}, {20, Green}, {40, Black}}) {
        camera->GetObject().SetPosition({0, 0, -distance});
        EXPECT_EQ(At(0, 0), pixel) << distance;
    }
}

TEST_F(Drawn, MovingThingsCastShadowsOnHigherLevelsOnly) {
    const Ref<Light> sun = Spawn<Light>();
    sun->kind = LightKind::Sun;
    // The light falls at 45 degrees, a metre down for each metre forward. The wall's front is at z
    // = 2.5 - 0.5 = 2, so the cube at (-2, 2, 0) throws its shadow onto (-2, 0, 2) and the one at
    // x = 2 onto (2, 0, 2), which are the places looked at below.
    sun->GetObject().SetForward({0, -1, 1});
    AddCube({0, 0, 2.5f}, Material::Default(), true)->GetObject().SetLocalScale({10, 10, 1});
    AddCube({-2, 2, 0}, Material::Default(), true);
    AddCube({2, 2, 0}, Material::Default());

    const int lit = At(0, 0)[0];
    // The left cube is static and casts its shadow at the level that the test starts with. The
    // right one is not, and its place must be as bright as the open wall until the level is
    // raised.
    EXPECT_LT(At(-2, 0)[0], lit - 50);
    EXPECT_EQ(At(2, 0)[0], lit);
    Rendering::SetQualityLevel(Rendering::HighestQualityLevel);
    EXPECT_LT(At(2, 0)[0], lit - 50);
    EXPECT_EQ(At(0, 0)[0], lit);
}

// Moves the channels round by one: red, green and blue of the output are blue, red and green of
// the input. One pass turns red into green and two turn it into blue, so the colour tells how many
// effects ran.
struct ChannelTurner final : Component, IImageEffect {
    Shader shader{"#pragma pass\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n#else\n"
                  "uniform sampler2D _MainTex;\n"
                  "void main() { oColor = texture(_MainTex, gl_FragCoord.xy / uTargetSize).brga; }\n#endif"};

    void OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override {
        Drawing::Blit(source, destination, Material(shader));
    }
};

TEST_F(Drawn, ImageEffectsChainAndLeaveOverlaysAlone) {
    AddCube({0, 3, 0}, Plain(Color::Red));
    FlatDrawing overlay;
    overlay.SetBatchCount(1);
    // Laid out in pixels: the quad is centred on the corner of the screen and reaches to 40, while
    // the scissor cuts it off at 20. Pixel (10, 10) lies inside both. Pixel (30, 30) lies inside
    // the quad but outside the scissor and stays black.
    overlay.BatchAt(0).mesh.Edit().Append(MeshData::Quad(), Matrix4::Compose({}, {}, Vector3::One * 80));
    PixelTexture texture(Picture(1, 1, Red));
    overlay.BatchAt(0).texture = texture;
    overlay.BatchAt(0).scissor = PixelRect{0, 0, 20, 20};

    camera->GetObject().AddComponent<ChannelTurner>();
    const Ref<ChannelTurner> second = camera->GetObject().AddComponent<ChannelTurner>();
    EXPECT_THAT((std::array{At(0, 3), At(-4, -4), At(-2, -2)}), testing::ElementsAre(Blue, Red, Black));
    second->SetEnabled(false);
    texture.Edit({0, 0, 1, 1}).At(0, 0) = Blue;
    EXPECT_THAT((std::array{At(0, 3), At(-4, -4)}), testing::ElementsAre(Green, Blue));
}

TEST_F(Drawn, ADisabledCameraRendersOnDemandIntoAFloatTexture) {
    AddCube({0, -4, 0}, Plain({3, 0, 0}));
    // Floats, because the cube's red of 3 would be cut to 1 in an ordinary 8-bit target. Ten
    // metres on ten pixels make each pixel a metre wide.
    RenderTexture target({10, 10, TextureFormat::Rgba32F}, RenderTexture::Depth::Buffer);
    camera->SetEnabled(false);
    camera->SetTarget(target);
    // Half a metre aside, the view runs from -4.5 to 5.5 in x and in y. Pixel 4 of the bottom row
    // then spans -0.5 to 0.5 across and -4.5 to -3.5 up, exactly the cube at (0, -4), and its
    // centre is well away from the cube's edges.
    camera->GetObject().Translate({0.5f, 0.5f, 0});
    // The camera is disabled, so it is this call that draws it, not a frame.
    camera->Render();
    EXPECT_EQ(target.ReadColors().at(4), (Color{3, 0, 0})); // in the bottom row
}

TEST_F(Drawn, ACubeShowsWhatLiesInEachDirection) {
    const Vector3 eye = camera->GetObject().Position();
    // One cube for each of three faces: the largest component points to +x, +y and -z in turn. The
    // other two components differ in size, so a face that was mirrored or turned would show its
    // cube in another place. Each cube is 7 m away, as 36 + 9 + 4 = 49.
    const std::array directions{Vector3{6, 3, 2}, Vector3{-2, 6, 3}, Vector3{3, -2, -6}};
    for (const Vector3 direction : directions) AddCube(eye + direction, Plain(Color::Green));
    RenderTexture cube({.width = 64, .height = 64, .cube = true}, RenderTexture::Depth::Buffer);
    camera->RenderToCube(cube);

    Shader lookUp(
        "#pragma pass\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n#else\n"
        "uniform samplerCube _MainTex;\nuniform vec3 _Way;\nvoid main() { oColor = texture(_MainTex, _Way); }\n#endif");
    RenderTexture result({1, 1});
    Material material(lookUp);
    for (const Vector3 direction : directions) {
        // The direction need not have length 1, as a cube map is looked up by direction alone.
        material.SetVector("_Way", Vector4::From(direction, 0));
        Drawing::Blit(cube, result, material);
        EXPECT_EQ(result.ReadPicture().At(0, 0), Green) << direction.ToString();
    }
}

TEST_F(Drawn, OneDrawReadsTheDepthTextureAndFillsTwoTargets) {
    // The cube's near side is at z = 15, which is 25 m from the camera at -10. In an orthographic
    // view depth grows evenly between the planes, here 0 and 100, so the depth there is 25 / 100 =
    // 0.25.
    AddCube({0, 0, 15.5f}, Material::Default());
    camera->SetNearPlane(0);
    camera->SetFarPlane(100);
    camera->SetMakesDepthTexture(true);
    // The depth texture is filled while a frame is drawn, so this has to come before the shader
    // reads it.
    Rendering::DrawFrame();

    Shader shader("#pragma pass\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n#else\n"
                  "uniform sampler2D _CameraDepthTexture;\nlayout(location = 1) out vec4 oSecond;\n"
                  "void main() { oColor = texture(_CameraDepthTexture, vec2(0.5)); oSecond = 1.0 - oColor; }\n#endif");
    RenderTexture first({1, 1}), second({1, 1, TextureFormat::R8});
    // The order of the targets follows the shader's outputs: oColor goes to the first, and
    // location 1 to the second, which gets 1 - 0.25 = 0.75.
    Drawing::SetTarget({first, second});
    Drawing::Fill(nullptr, Material(shader));
    EXPECT_NEAR(first.ReadColors().at(0).r, 0.25f, 0.01f);
    EXPECT_NEAR(second.ReadColors().at(0).r, 0.75f, 0.01f);
}

TEST_F(Drawn, ATemplatePictureIsPaintedInMidFrameAndLeavesNothingBehind) {
    TemplatePicture picture;
    ShowPictureOfAGreenCube(picture);

    EXPECT_EQ(At(0, 0), Green);
    // Just inside the quad's corner at 4, where the picture holds nothing and the background shows
    // through.
    EXPECT_EQ(At(3.9f, 3.9f), Blue);
    // The green cube and the quad that shows the picture. Anything made for the painting and left
    // behind would be a third.
    EXPECT_EQ(Renderer::All().size(), 2);
}

TEST_F(Drawn, FacesChosenForAPicturePaintedInADrawLeaveThatDrawItsOwn) {
    // The picture shows the sphere from its own eye, and is painted while the sphere in the world is being drawn.
    const auto look = [&](const MeshData& data) {
        // The world and the picture draw this same mesh from two different eyes. The picture is
        // painted in the middle of the world's draw of it, when faces for the camera may already
        // be chosen, so a choice shared between the two would leave holes in one of them.
        Mesh sphere(data);
        TemplatePicture picture;
        const Ref<MeshRenderer> subject = AddCube({50, 0, 0}, Material::Default());
        subject->SetMesh(sphere);
        picture.subject = subject->GetObject();
        picture.yaw = 150;
        picture.OnEnabled();
        const Ref<Material> material = Material::Create(Shader::Find("Surface"));
        material->SetTexture("_MainTex", picture);
        const Ref<MeshRenderer> shown = AddCube({}, material);
        shown->SetMesh(sphere);
        shown->GetObject().SetLocalScale(Vector3::One * 6);
        camera->SetOrthographic(false);
        Picture seen = Rendering::Screenshot();
        // Both go before the mesh and the picture, which are destroyed when the lambda returns.
        DestroyNow(subject->GetObject());
        DestroyNow(shown->GetObject());
        return seen;
    };
    // Cut into pieces of 100 triangles, too few to choose faces from, so this sphere goes whole
    // and gives the picture to compare with.
    MeshData cut = MeshData::Sphere();
    for (int start = 300; start < static_cast<int>(cut.indices.size()); start += 300)
        cut.subMeshStarts.push_back(start);
    EXPECT_TRUE(look(MeshData::Sphere()).pixels == look(cut).pixels);
}

TEST_F(Drawn, APictureLeftUndrawnGivesBackItsCanvasAndIsPaintedAgainWhenShown) {
    TemplatePicture picture;
    ShowPictureOfAGreenCube(picture);
    constexpr int Idle = 3;

    EXPECT_EQ(PaintedTexture::ReleaseIdle(0), 0) << "nothing is painted before it is first drawn";
    EXPECT_EQ(At(0, 0), Green);
    // Two frames without a draw are short of the three asked for, so the canvas stays. The draw
    // that follows starts the count anew, and three further frames then are enough.
    StepFrames(Idle - 1);
    EXPECT_EQ(PaintedTexture::ReleaseIdle(Idle), 0) << "not idle for long enough";
    EXPECT_EQ(At(0, 0), Green);
    StepFrames(Idle);
    EXPECT_EQ(PaintedTexture::ReleaseIdle(Idle), 1);
    EXPECT_EQ(PaintedTexture::ReleaseIdle(Idle), 0) << "nothing is left to give back";
    EXPECT_EQ(At(0, 0), Green) << "painted again when it is next drawn";
}

TEST_F(Drawn, IdleProgramsAndModelsAreGivenBackAndComeBackWhenNextDrawn) {
    const Ref<MeshRenderer> cube = AddCube({}, Plain(Color::Red));
    constexpr int Idle = 3;
    EXPECT_EQ(At(0, 0), Red);
    EXPECT_EQ(Mesh::ReleaseIdle(Idle), 0) << "drawn in the last frame";
    EXPECT_EQ(Shader::ReleaseIdle(Idle), 0);

    // Hidden, so that the frames stepped next use neither its mesh nor its program. Each kind then
    // has one thing idle for three frames, and asking for meshes again finds none.
    cube->GetObject().SetActive(false);
    StepFrames(Idle);
    EXPECT_EQ(Mesh::ReleaseIdle(Idle), 1);
    EXPECT_EQ(Shader::ReleaseIdle(Idle), 1);
    EXPECT_EQ(Mesh::ReleaseIdle(Idle), 0) << "nothing is left to give back";

    cube->GetObject().SetActive(true);
    EXPECT_EQ(At(0, 0), Red) << "uploaded and compiled again";
}

TEST_F(Drawn, AModelWhoseFacesAreChosenComesBackTheSameOnceGivenBack) {
    Mesh sphere(MeshData::Sphere());
    const Ref<MeshRenderer> model = AddCube({}, Material::Default());
    model->SetMesh(sphere);
    const std::array poses{Pose{{0, 1, -3}, {20, 0, 0}}};
    const Sights before = SeenFrom(poses);
    constexpr int Idle = 3;
    // Out of sight for as many frames as ReleaseIdle asks, so the sphere is given back and has to
    // be uploaded again before `after` is taken. The pose stays the same, so the same faces should
    // be chosen.
    model->GetObject().SetActive(false);
    StepFrames(Idle);
    EXPECT_GE(Mesh::ReleaseIdle(Idle), 1);
    model->GetObject().SetActive(true);
    const Sights after = SeenFrom(poses);

    EXPECT_TRUE(after[0].first.pixels == before[0].first.pixels);
    EXPECT_EQ(after[0].second, before[0].second);
    // Two equal counts could both be the whole sphere. Fewer triangles than it has prove that
    // faces were being chosen in the first place.
    EXPECT_LT(before[0].second, static_cast<int>(sphere.Data().indices.size() / 3));
}

TEST_F(Drawn, AModelChangedInTheFrameIsSentWhole) {
    Mesh sphere(MeshData::Sphere());
    const int all = static_cast<int>(sphere.Data().indices.size() / 3);
    AddCube({}, Material::Default())->SetMesh(sphere);
    const std::array poses{Pose{{0, 1, -3}, {20, 0, 0}}};
    EXPECT_LT(SeenFrom(poses)[0].second, all);
    // Changes a colour and no position, yet the mesh counts as changed, and the frame that follows
    // sends all of its triangles. Once a frame has been stepped, faces are chosen again.
    sphere.Edit().vertices[0].color = Color::Red.Packed();
    EXPECT_EQ(SeenFrom(poses)[0].second, all);
    StepFrames(1);
    EXPECT_LT(SeenFrom(poses)[0].second, all);
}

// A view's changed meshes go to the device before its first draw; each draw still shows what its mesh holds when it is
// drawn, and a mesh that cannot go is told of at its draw, as before.
TEST_F(Drawn, MeshesChangedBeforeAFrameShowAsTheyAreAndABrokenOneIsToldOfAtItsDraw) {
    camera->SetBackground(Color::Blue);
    Mesh tile(MeshData::Quad());
    const std::array tiles{AddCube({-2, 0, 0}, Plain(Color::Red)), AddCube({2, 0, 0}, Plain(Color::Green))};
    for (const Ref<MeshRenderer>& renderer : tiles) {
        renderer->SetMesh(tile);
        renderer->GetObject().SetLocalScale(Vector3::One * 3);
    }
    // The tiles share this mesh. At scale 1 they are 3 m wide and reach both edge places; at 0.5
    // they are 1.5 m wide, so -0.8 and 3.2 show the blue background. A draw that used the upload
    // before the change would show the other pattern.
    const auto scaleTile = [&](float scale) {
        MeshData data = MeshData::Quad();
        for (Vertex& vertex : data.vertices) vertex.position = vertex.position * scale;
        tile.SetData(std::move(data));
    };
    // The middle and the edge of each tile.
    const std::array<float, 4> places{-2, -0.8f, 2, 3.2f};
    EXPECT_THAT(AlongTheMiddle(places), testing::ElementsAre(Red, Red, Green, Green));
    scaleTile(0.5f);
    EXPECT_THAT(AlongTheMiddle(places), testing::ElementsAre(Red, Blue, Green, Blue));
    scaleTile(1);
    EXPECT_THAT(AlongTheMiddle(places), testing::ElementsAre(Red, Red, Green, Green));

    MeshData namesAMissingCorner = MeshData::Quad();
    // An index equal to the number of vertices names the first one that does not exist.
    namesAMissingCorner.indices.back() = static_cast<uint32_t>(namesAMissingCorner.vertices.size());
    // Building the mesh raises nothing; the fault comes when a frame draws it.
    Mesh broken(std::move(namesAMissingCorner));
    broken.SetName("broken");
    // Farther, so drawn after the others, which the fault leaves as they were drawn.
    AddCube({0, 3, 5}, Plain(Color::White))->SetMesh(broken);
    scaleTile(0.5f);
    // One call draws one frame, so exactly one fault may be waiting afterwards. The broken quad is
    // at y = 3, off the row that is looked at, while the tiles changed in the same frame must
    // still show their new size.
    EXPECT_THAT(AlongTheMiddle(places), testing::ElementsAre(Red, Blue, Green, Blue));
    const std::vector<std::string> faults = TakeFaults();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_THAT(faults[0], testing::HasSubstr("'broken' names a vertex that it does not have"));
}

TEST_F(Drawn, AMergedModelStaysOnTheDeviceHoweverLongItIsOutOfSight) {
    AddCube({0, 0, 0}, Plain(Color::Red), true);
    EXPECT_EQ(At(0, 0), Red);
    // Raised by 50 m, the view no longer reaches the cube. After three frames it has been unseen
    // for longer than the limit of 1, and still nothing may be given back, as there would be
    // nothing to upload it from again.
    camera->GetObject().SetPosition({0, 50, -10});
    StepFrames(3);
    EXPECT_EQ(Mesh::ReleaseIdle(1), 0) << "its triangles live on the device alone";
    camera->GetObject().SetPosition({0, 0, -10});
    EXPECT_EQ(At(0, 0), Red);
}

// A small panel that keeps its state between frames, as the widgets do not: the text field is
// given the current text and returns the new one, and the button's answer is added to the count
// when it is clicked.
struct Panel final : GuiComponent {
    int clicks = 0;
    std::string text;

    void OnGui() override {
        Gui::BeginRow(Gui::Style::Box);
        clicks += Gui::Button("Add", {.minWidth = 40});
        text = Gui::TextField(text, {.maxWidth = 30});
        Gui::EndRow();
        Gui::Label("Label");
    }
};

TEST_F(Drawn, TheDeveloperInterfaceTakesClicksAndText) {
    const Ref<Panel> panel = Spawn<Panel>();
    // The pointer is moved and frames are stepped before the press, so that the interface has seen
    // what lies under it. Press and release are posted together, and the frames stepped afterwards
    // handle them.
    const auto click = [](Vector2 position) {
        InputQueue::PostMouseMove(position, {});
        StepFrames(3);
        InputQueue::PostMouseButton(MouseButton::Left, true);
        InputQueue::PostMouseButton(MouseButton::Left, false);
        StepFrames(3);
    };
    // Both clicks land 16 pixels below the top of the screen, on the row of widgets: x = 25 on the
    // button, x = 70 on the text field. The second click has to come before the text is posted, as
    // it gives the field the keyboard.
    click({25, Side - 16});
    click({70, Side - 16});
    InputQueue::PostText("42");
    StepFrames(2);
    EXPECT_EQ(panel->clicks, 1);
    EXPECT_EQ(panel->text, "42");
    // Pixel (11, 88) lies on the panel. Once the panel is disabled and a frame has passed, it must
    // be background again.
    EXPECT_NE(At(-3.9f, 3.8f), Black);

    panel->SetEnabled(false);
    StepFrames();
    EXPECT_EQ(At(-3.9f, 3.8f), Black);
}

} // namespace
