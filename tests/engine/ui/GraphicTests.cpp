/*
 * Checks what images and labels draw by reading the corners of their meshes, and how the atlas
 * that holds painted glyphs fills up and starts again. A typical test shows a small tree written
 * as YAML, fetches a graphic by name, changes it and asks for its mesh. Two tests run a list of
 * changes on a pair of graphics, where one must notice by itself what went stale and the other is
 * told to start over. Tests that need a full atlas ask for new glyphs until its generation moves
 * on.
 */
#include "base/ScopeExit.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTest.h"
#include "engine/ui/paint/Atlas.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Markup.h"

#include <functional>
#include <tuple>

using namespace Engine;
/// Shows two graphics made alike, one kept from build to build and one built afresh after each change.
class UiGraphics : public UiTest {
protected:
    // `made` is pasted into two flow maps after the name, so it must be a comma-separated run of
    // fields without braces around the whole.
    template <class G> std::pair<Ref<G>, Ref<G>> ShowKeptAndFresh(const std::string& made) {
        Show("- {name: Kept, " + made + "}\n- {name: Fresh, " + made + "}");
        return {Get<G>("Kept"), Get<G>("Fresh")};
    }
};

namespace {

// Each quad counts as half the cross product of its diagonals, which needs its corners in order
// around it. A 100 by 100 square has diagonals (100, 100) and (-100, 100), so 20000 / 2 = 10000.
// Where two neighbouring corners meet, the area of the triangle left comes out. Overlapping quads
// count twice.
float AreaOf(const UiMesh& mesh) {
    float area = 0;
    const std::span vertices = mesh.Vertices();
    for (size_t i = 0; i < vertices.size(); i += UiMesh::QuadSize) {
        const Vector2 a = vertices[i + 2].position - vertices[i].position;
        const Vector2 b = vertices[i + 3].position - vertices[i + 1].position;
        area += std::fabs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

using Changes = std::span<const std::pair<std::string, std::function<void()>>>;

/// Each corner of the mesh: its place, its place in the texture and its colour.
std::vector<std::tuple<float, float, float, float, float, float, float, float>> CornersOf(const UiMesh& mesh) {
    std::vector<std::tuple<float, float, float, float, float, float, float, float>> all;
    for (const UiVertex& v : mesh.Vertices())
        all.emplace_back(v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a);
    return all;
}

/// Makes each change, which is made to both graphics, and compares what `kept`, which may build again only what the
/// change reaches, then shows with what `fresh`, built afresh, shows. Only the change named `empty` leaves nothing.
void ExpectEachShowsAsAfresh(Graphic& kept, Graphic& fresh, Changes changes, const float& pixelsPerUnit,
                             std::string_view empty = {}) {
    // Changes pile up: nothing is undone between them, so each is tried on the state that the ones
    // before it left.
    for (const auto& [name, change] : changes) {
        change();
        // The corners are copied before `fresh` is touched. `kept` gets no call beyond the change
        // itself, so a stale mesh would show here.
        const auto shown = CornersOf(kept.MeshAt(pixelsPerUnit));
        fresh.OnFieldsChanged();
        EXPECT_EQ(shown, CornersOf(fresh.MeshAt(pixelsPerUnit))) << name;
        // Two empty meshes would be equal as well, so emptiness is checked apart.
        EXPECT_EQ(shown.empty(), name == empty) << name;
    }
}

/// Makes a change to two graphics alike: the one kept from build to build and the one built afresh.
template <class G>
std::function<void(const std::function<void(G&)>&)> ToBoth(const Ref<G>& kept, const Ref<G>& fresh) {
    return [kept, fresh](const std::function<void(G&)>& change) {
        change(*kept);
        change(*fresh);
    };
}

} // namespace

TEST_F(UiGraphics, AProgramThatNeverDrawsReadsNoSprites) {
    // The switch is static and would carry over to later tests, so it is put back however this one
    // ends.
    const ScopeExit drawing{[] { RenderDevice::NeverDraw(false); }};
    for (const bool neverDraws : {false, true}) {
        RenderDevice::NeverDraw(neverDraws);
        Show("- {name: Icon, Image: {sprite: {icon: redeem}}}\n"
             "- {name: Photo, TextureImage: {texture: {asset: Sprite, icon: redeem}}}");
        EXPECT_EQ(static_cast<bool>(Get<Image>("Icon")->GetSprite()), !neverDraws);
        EXPECT_TRUE(Get<TextureImage>("Photo")->GetTexture()) << "a texture is read, whatever it is";
    }
}

TEST_F(UiGraphics, MarkupIsReadOnlyWhereItIsWellFormed) {
    Show("- {name: Text, text: ''}");
    const Ref<Label> label = Get<Label>("Text");
    // Tags that parse vanish from the plain text, in upper or lower case. One with a bad value
    // stays as written, as does a closing tag with nothing to close. Escaped text comes back
    // letter for letter.
    const std::pair<std::string, std::string> cases[] = {
        {"<b>a</b><color=#FF0000>b</color><SIZE=40>c</size>", "abc"},
        {"1 < 2 > 0 <3", "1 < 2 > 0 <3"},
        {"<color=nope>a</color>", "<color=nope>a</color>"},
        {"<size=-4>a</b>", "<size=-4>a</b>"},
        {"<b>" + EscapeMarkup("<color=red>Zed</color><lt>") + "</b>", "<color=red>Zed</color><lt>"},
    };
    for (const auto& [written, read] : cases) {
        label->SetText(written);
        EXPECT_EQ(label->PlainText(), read);
    }
    label->SetText("<color=#FF0000>a</color>b");
    EXPECT_EQ(label->MeshAt(1).Vertices().front().color, Color::Red);
    EXPECT_EQ(label->MeshAt(1).Vertices().back().color, Color::White);
    label->SetMarkup(false);
    EXPECT_EQ(label->PlainText(), label->Text());
}

TEST_F(UiGraphics, LongTextShrinksThenIsCutAndStaysInside) {
    Show("- {name: Text, rect: [200, 50], Label: {size: 40, minSize: 22}}");
    const Ref<Label> label = Get<Label>("Text");
    for (const auto& [text, cut] :
         {std::pair("Slightly long", false), {"Far too long to be shown at any size", true}}) {
        label->SetText(text);
        // Both texts want more than the 200 of the box, so neither passes just by fitting: the
        // first must shrink from 40 towards 22, the second is cut as well.
        EXPECT_GT(label->PreferredWidth(), 200);
        EXPECT_EQ(label->IsCutShort(), cut);
        // Places are measured from the middle of the box, whose sides are at -100 and 100; two
        // units over are allowed.
        for (const UiVertex& vertex : label->MeshAt(1).Vertices()) EXPECT_LE(std::fabs(vertex.position.x), 102);
    }
}

TEST(UiFonts, OtherScriptsComeFromFallbackFonts) {
    // The heading font may hold some of these itself; what counts is that the font it gives for a
    // character has that character.
    const Font& heading = Font::Get("LeagueSpartan-Bold");
    for (const char32_t character : {U'ç', U'×', U'Ж', U'ع', U'語'})
        EXPECT_TRUE(heading.FontFor(character).Has(character));
}

TEST_F(UiGraphics, FillsShowTheirShareOfTheImage) {
    Show("- {name: Box, rect: [100, 100], Image: {}}");
    const Ref<Image> image = Get<Image>("Box");
    // The box covers 10000 square units. Clockwise at 0.125 is an eighth of a turn, a triangle
    // between the middle, the top centre and a corner: 50 * 50 / 2 = 1250.
    for (const FillMode mode : {FillMode::FromLeft, FillMode::FromTop, FillMode::Clockwise, FillMode::Anticlockwise}) {
        for (const float amount : {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}) {
            image->SetFill(mode);
            image->SetFillAmount(amount);
            EXPECT_NEAR(AreaOf(image->MeshAt(1)), amount * 10000, 1) << EnumName(mode) << " " << amount;
        }
    }
    // Area alone does not tell where a fill lies. A quarter turn clockwise from the top covers the
    // upper right, where neither coordinate is below zero.
    image->SetFill(FillMode::Clockwise);
    image->SetFillAmount(0.25f);
    for (const UiVertex& vertex : image->MeshAt(1).Vertices())
        EXPECT_GE(std::min(vertex.position.x, vertex.position.y), -0.01f);
}

// A fill whose share alone changed is cut again from the mesh it was built as; after each change it shows what an image
// built afresh shows, whether the change was to its share or to what its mesh is built from.
TEST_F(UiGraphics, AFillCutAgainShowsWhatAFillBuiltAfreshShows) {
    const auto [kept, fresh] =
        ShowKeptAndFresh<Image>("rect: [120, 80], Image: {radius: 12, border: 3, fill: Clockwise, fillAmount: 0.4}");
    // Read by reference at each comparison, so once a case sets it to 1.5 it stays so for those
    // after.
    float pixelsPerUnit = 1;
    const auto both = ToBoth(kept, fresh);
    const auto share = [&](float amount) { both([=](Image& image) { image.SetFillAmount(amount); }); };
    // The order matters. Changes of colour, size and fill mode are each followed by a change of
    // share alone, which would bring the old look back if the mesh kept for cutting were stale.
    // Going to nothing and then to whole shows that a cut does not start from the last cut.
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"share", [&] { share(0.7f); }},
        {"share past half", [&] { share(0.9f); }},
        {"share back", [&] { share(0.2f); }},
        {"nothing", [&] { share(0); }},
        {"whole", [&] { share(1); }},
        {"colour", [&] { both([](Image& image) { image.SetColor(Color{0.2f, 0.6f, 1, 1}); }); }},
        {"share after the colour", [&] { share(0.55f); }},
        {"wider", [&] { both([](Image& image) { image.GetRect().SetSize({200, 80}); }); }},
        {"share after the size", [&] { share(0.35f); }},
        {"another pixel size", [&] { pixelsPerUnit = 1.5f; }},
        {"rounder", [&] { both([](Image& image) { image.SetRadius(30); }); }},
        {"from the left", [&] { both([](Image& image) { image.SetFill(FillMode::FromLeft); }); }},
        {"share from the left", [&] { share(0.6f); }},
        {"no fill", [&] { both([](Image& image) { image.SetFill(FillMode::None); }); }},
        {"share without a fill", [&] { share(0.3f); }},
        {"filled again", [&] { both([](Image& image) { image.SetFill(FillMode::Anticlockwise); }); }},
        {"share once more", [&] { share(0.8f); }},
    };
    ExpectEachShowsAsAfresh(*kept, *fresh, cases, pixelsPerUnit, "nothing");
}

TEST_F(UiGraphics, MeshesAreRebuiltWhenTheAtlasStartsAgain) {
    Show("- {name: Text, text: A}");
    const Vector2 before = Get<Label>("Text")->MeshAt(1).Vertices().front().uv;
    const uint32_t generation = Atlas::Shared().Generation();
    // Each size asks for another picture of the glyph, which uses up room until the atlas starts
    // again. A new generation is the only way out of the loop.
    for (int size = 400; generation == Atlas::Shared().Generation(); ++size) {
        Atlas::Shared().Glyph(Font::Get(Font::DefaultName), 2, static_cast<float>(size), 0, 0);
    }
    EXPECT_NE(Get<Label>("Text")->MeshAt(1).Vertices().front().uv, before);
}

// A label built again keeps what it looked up in the atlas only while its glyphs' sizes and pen positions stay: after
// each change it shows what a label shaped afresh shows.
TEST_F(UiGraphics, ALabelBuiltAgainShowsWhatALabelShapedAfreshShows) {
    const auto [kept, fresh] =
        ShowKeptAndFresh<Label>("rect: [300, 60], Label: {size: 28, outline: 2, outlineColor: '#102030'}");
    float pixelsPerUnit = 1;
    const auto both = ToBoth(kept, fresh);
    // The label starts without a text, so the first case gives it something to show. The atlas is
    // started again last, when the label has its markup, narrow box and uneven pixel size.
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"text", [&] { both([](Label& label) { label.SetText("Kestrel 42"); }); }},
        {"colour", [&] { both([](Label& label) { label.SetColor(Color{1, 0.5f, 0, 1}); }); }},
        {"alpha", [&] { both([](Label& label) { label.SetAlpha(0.3f); }); }},
        {"aligned right", [&] { both([](Label& label) { label.SetAlign(Alignment::Right); }); }},
        {"shadow", [&] { both([](Label& label) { label.SetShadowColor(Color{0, 0, 0, 0.5f}); }); }},
        {"shadow's colour", [&] { both([](Label& label) { label.SetShadowColor(Color{0, 0, 1, 0.5f}); }); }},
        {"no shadow", [&] { both([](Label& label) { label.SetShadowColor(Color::Clear); }); }},
        {"another pixel size", [&] { pixelsPerUnit = 1.37f; }},
        {"narrower", [&] { both([](Label& label) { label.GetRect().SetSize({61, 60}); }); }},
        {"coloured in markup", [&] { both([](Label& label) { label.SetText("<color=#FF0000>Kes</color>trel"); }); }},
        {"atlas started again",
         [&] {
             // Growing the widening by half a unit makes each request a new picture of one glyph
             // at one size. The label itself is not touched, so only the new generation can tell
             // it that its places are stale.
             const uint32_t generation = Atlas::Shared().Generation();
             for (float widening = 0; generation == Atlas::Shared().Generation(); widening += 0.5f)
                 Atlas::Shared().Glyph(Font::Get(Font::DefaultName), 2, 200, 0, widening);
         }},
    };
    ExpectEachShowsAsAfresh(*kept, *fresh, cases, pixelsPerUnit);
}

// A glyph drawn over its outline takes the inside that the outline was widened from, and only the same glyph of the
// same font at the same size and pen does: any other is drawn as into an empty atlas.
TEST_F(UiGraphics, AGlyphOverItsOutlineTakesOnlyItsOwnInside) {
    const Font& body = Font::Get(Font::DefaultName);
    const Font& heading = Font::Get("LeagueSpartan-Bold");
    struct Case {
        const Font* font;
        uint32_t glyph;
        float size, pen;
    };
    const Case outlined{&body, 40, 24, 0};
    // The first case asks for the very glyph that was outlined; each of the others differs from it
    // in one thing: font, glyph, size or pen.
    const Case cases[] = {
        outlined, {&heading, 40, 24, 0}, {&body, 41, 24, 0}, {&body, 40, 31, 0}, {&body, 40, 24, 0.7f}};
    const auto extent = [](const Atlas::Patch& patch) { return std::pair(patch.min, patch.max); };
    for (const Case& c : cases) {
        Atlas atlas, empty;
        atlas.Glyph(*outlined.font, outlined.glyph, outlined.size, outlined.pen, 2);
        EXPECT_EQ(extent(atlas.Glyph(*c.font, c.glyph, c.size, c.pen, 0)),
                  extent(empty.Glyph(*c.font, c.glyph, c.size, c.pen, 0)))
            << c.glyph << " " << c.size << " " << c.pen;
    }
}

TEST_F(UiGraphics, AFullAtlasStartsAgainAtItsSizeAndGrowsWhenItSoonFillsAgain) {
    Show("- {name: Text, text: A}");
    Atlas& atlas = Atlas::Shared();
    // Kept outside `fillUp` so that the widening goes on growing from one filling to the next and
    // no request repeats an earlier one.
    float widening = 0;
    // The texel size returned tells the size of the texture after the restart: half the texel
    // height means twice the rows.
    const auto fillUp = [&] {
        const uint32_t generation = atlas.Generation();
        while (generation == atlas.Generation()) atlas.Glyph(Font::Get(Font::DefaultName), 2, 200, 0, widening += 0.5f);
        return atlas.Texel();
    };
    const Vector2 first = atlas.Texel();
    EXPECT_EQ(fillUp(), first);
    // The wait sets the second filling well apart from the first. The third follows at once, which
    // is what makes the atlas grow, in height alone.
    StepFrames(400);
    EXPECT_EQ(fillUp(), first) << "filled again only a while later";
    EXPECT_EQ(fillUp(), Vector2(first.x, first.y / 2));
}

TEST_F(UiGraphics, ATextMagnifiedByAlmostTheSameIsSharpenedOnce) {
    Show("- {name: Text, rect: [300, 50], Label: {size: 28}}");
    const Ref<Label> label = Get<Label>("Text");
    label->SetText("Kestrel");
    // The first call may find the scale changed, which counts as moving; the second asks at the
    // same scale and finds it at rest. The places in the texture tell which painting of the glyphs
    // is used.
    const auto restingAt = [&](float scale) {
        label->MeshAt(1, scale);
        std::vector<Vector2> uvs;
        for (const UiVertex& vertex : label->MeshAt(1, scale).Vertices()) uvs.push_back(vertex.uv);
        return uvs;
    };
    const std::vector<Vector2> whole = restingAt(1);
    for (const float nearly : {1.01f, 1.02f, 0.985f}) EXPECT_EQ(restingAt(nearly), whole) << nearly;

    const std::vector<Vector2> larger = restingAt(1.2f);
    EXPECT_NE(larger, whole) << "painted anew at a scale that is far enough off";
    std::vector<Vector2> moving;
    // Asked once only: the step from 1.2 to 1.05 still counts as movement, so the places stay
    // those painted for 1.2.
    for (const UiVertex& vertex : label->MeshAt(1, 1.05f).Vertices()) moving.push_back(vertex.uv);
    EXPECT_EQ(moving, larger) << "while the scale moves, the last sharp text is stretched";
}
