/*
 * Drives the clan badge widget through Setup and reads back what it shows: the active flags of its
 * two states, the symbol's sprite, and the colours, ranges and shader of the background's
 * material. Each test gets a freshly instantiated widget, so what one Setup leaves in the material
 * matters only to later Setup calls in the same test. Expected colours are taken from the widget's
 * own gradient and expected sprites from the catalogue, so the tests don't depend on the actual
 * artwork.
 */
#include "presentation/shell/ClanBadge.h"
#include "data/GameCatalog.h"
#include "data/GameData.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "server/api/ClanRecords.h"
#include "support/OfflineMenu.h"

#include <limits>

using namespace Engine;

class ClanBadgeWidget : public OfflineMenu {
protected:
    void SetUp() override {
        OfflineMenu::SetUp();
        object = Instantiate(Resources::Load<SceneObject>("widgets/clan-badge"));
        badge = object->GetComponent<ClanBadge>();
    }
    // The colours are positions along the badge's gradient, not colour values: 0.5f means halfway
    // along it.
    static std::shared_ptr<Clan::Icon> Icon(int icon, std::vector<float> colors, bool horizontal = true) {
        return std::make_shared<Clan::Icon>(Clan::Icon{icon, std::move(colors), horizontal});
    }
    Ref<Image> Background() const { return object->Find("Clan")->GetComponent<Image>(); }
    Ref<Image> Symbol() const { return object->Find("Clan/Symbol")->GetComponent<Image>(); }
    // The material is fetched on each call, so the reading reflects the latest Setup.
    Color Shaded(const char* name) const { return Background()->GetMaterial()->GetColor(name); }
    float Range(const char* name) const { return Background()->GetMaterial()->GetVector(name).x; }
    Color At(float position) const { return badge->ColorGradient().Evaluate(position); }

    Ref<SceneObject> object;
    Ref<ClanBadge> badge;
};

TEST_F(ClanBadgeWidget, ShowsTheNoClanStateWithoutABadge) {
    badge->Setup(Icon(0, {0.5f}));
    // The badge before the null gives the widget something to hide; the one after it must undo the
    // no-clan state again.
    badge->Setup(nullptr);
    EXPECT_FALSE(object->Find("Clan")->ActiveSelf());
    EXPECT_TRUE(object->Find("NoClan")->ActiveSelf());
    badge->Setup(Icon(0, {0.5f}));
    EXPECT_TRUE(object->Find("Clan")->ActiveSelf());
    EXPECT_FALSE(object->Find("NoClan")->ActiveSelf());
}

TEST_F(ClanBadgeWidget, GivesABadgeWithoutColoursOneFromItsSymbol) {
    const auto icon = Icon(3, {});
    badge->Setup(icon);
    // Setup writes the chosen position into the caller's own icon. Symbol 3 gives 0.25, and the
    // same position then colours the left band.
    EXPECT_EQ(icon->colors, std::vector{0.25f});
    EXPECT_EQ(Shaded("_LeftColor"), At(0.25f));
    EXPECT_EQ(Range("_LeftRange"), 1.0f);
    EXPECT_EQ(Range("_RightRange"), 1.0f);
    EXPECT_EQ(Symbol()->GetSprite(), GameCatalog::Get().GetGameData().ClanBadgeIconSprites()[3]);
}

TEST_F(ClanBadgeWidget, OneColourAfterThreeKeepsTheOtherColoursButDrawsOneBand) {
    badge->Setup(Icon(1, {0.1f, 0.5f, 0.9f}));
    EXPECT_EQ(Shaded("_MidColor"), At(0.5f));
    badge->Setup(Icon(1, {0.3f}, false));
    EXPECT_EQ(Shaded("_LeftColor"), At(0.3f));
    // Only the left colour is rewritten. The middle and right ones still hold 0.5 and 0.9 from the
    // first call, but a left range of 1 leaves them undrawn.
    EXPECT_EQ(Shaded("_MidColor"), At(0.5f));
    EXPECT_EQ(Shaded("_RightColor"), At(0.9f));
    EXPECT_EQ(Range("_LeftRange"), 1.0f);
    EXPECT_EQ(Background()->GetMaterial()->GetShader(), Resources::Load<Shader>("shaders/Ui/BadgeVertical"));
}

TEST_F(ClanBadgeWidget, TwoColoursShareTheMiddleWidth) {
    badge->Setup(Icon(1, {0.1f, 0.9f}));
    EXPECT_EQ(Range("_LeftRange"), 0.5f);
    EXPECT_EQ(Range("_RightRange"), 0.5f);
    EXPECT_EQ(Shaded("_RightColor"), At(0.9f));
}

TEST_F(ClanBadgeWidget, FourColoursSetTheSymbolAndShaderButNoColours) {
    badge->Setup(Icon(1, {0.1f, 0.5f, 0.9f}));
    badge->Setup(Icon(2, {0.2f, 0.2f, 0.2f, 0.2f}, false));
    // The left colour is still 0.1 from the first call, so none of the four 0.2 values reached the
    // material.
    EXPECT_EQ(Shaded("_LeftColor"), At(0.1f));
    EXPECT_EQ(Symbol()->GetSprite(), GameCatalog::Get().GetGameData().ClanBadgeIconSprites()[2]);
    EXPECT_EQ(Background()->GetMaterial()->GetShader(), Resources::Load<Shader>("shaders/Ui/BadgeVertical"));
}

TEST_F(ClanBadgeWidget, ASymbolIndexOutsideTheListDrawsNoSymbol) {
    for (const int index : {-1, 12, 1000}) {
        badge->Setup(Icon(index, {0.5f}));
        EXPECT_FALSE(Symbol()->GetSprite()) << index;
        EXPECT_FALSE(object->Find("Clan/Symbol")->ActiveSelf()) << index;
        // Only the symbol's own object is switched off; the badge around it stays visible.
        EXPECT_TRUE(object->Find("Clan")->ActiveSelf()) << index;
    }
    badge->Setup(Icon(0, {0.5f}));
    EXPECT_TRUE(object->Find("Clan/Symbol")->ActiveSelf());
}

TEST_F(ClanBadgeWidget, AnUnknownSymbolWithoutColoursTakesTheGradientsEnd) {
    // Other players' messages carry the index, so it may be any number at all.
    for (const int index : {-1, 12, std::numeric_limits<int>::max()}) {
        const auto icon = Icon(index, {});
        badge->Setup(icon);
        // Even -1 ends up at 1.0 rather than at the gradient's start.
        EXPECT_EQ(icon->colors, std::vector{1.0f}) << index;
        EXPECT_EQ(Shaded("_LeftColor"), At(1.0f)) << index;
    }
}

TEST_F(ClanBadgeWidget, AFreshWidgetDrawsTheBadgesOwnDirection) {
    badge->Setup(Icon(1, {0.1f, 0.5f, 0.9f}, false));
    EXPECT_EQ(Background()->GetMaterial()->GetShader(), Resources::Load<Shader>("shaders/Ui/BadgeVertical"));
}
