#include "hud/ScreenMarkerLayer.h"
#include "base/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiTest.h"
#include "hud/CombatWidgets.h"
#include "hud/FeedbackMessages.h"
#include "hud/Hud.h"
#include "hud/KeptBounds.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "presentation/shell/WorldToScreenHudItem.h"
#include "support/EngineTest.h"
#include "support/OfflineMatch.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

constexpr float Gap = 4;

struct SettleCase {
    const char* name;
    std::vector<MarkerPlacement> markers;
    std::vector<Rect> keepClear, avoid;
    std::vector<float> lifts;
    std::vector<bool> shown;
};

MarkerPlacement At(float x, float y, float depth) {
    return {.bounds = {x, y, 100, 40}, .depth = depth};
}

} // namespace

TEST(ScreenMarkerLayer, SettlesMarkersNearestFirst) {
    const SettleCase cases[] = {
        {"apart, both stay", {At(0, 0, 5), At(200, 0, 9)}, {}, {}, {0, 0}, {true, true}},
        {"the farther steps over the nearer", {At(10, 5, 9), At(0, 0, 5)}, {}, {}, {39, 0}, {true, true}},
        {"one lower steps down", {At(0, 0, 5), At(10, -5, 9)}, {}, {}, {0, -39}, {true, true}},
        {"a pile stacks up", {At(0, 0, 1), At(0, 0, 2), At(0, 0, 3)}, {}, {}, {0, 44, 88}, {true, true, true}},
        {"over a bar of the HUD it hides", {At(0, 0, 5)}, {{50, 30, 100, 100}}, {}, {0}, {false}},
        {"stepping into a bar hides it", {At(0, 0, 1), At(0, 0, 2)}, {{0, 60, 100, 20}}, {}, {0, 44}, {true, false}},
        {"a hidden one takes no room", {At(0, 50, 1), At(0, 50, 2)}, {{0, 60, 100, 20}}, {}, {0, 0}, {false, false}},
        {"it steps aside from the objective", {At(0, 0, 5)}, {}, {{0, 30, 100, 100}}, {-14}, {true}},
    };
    for (const SettleCase& c : cases) {
        std::vector<MarkerPlacement> markers = c.markers;
        ScreenMarkerLayer::Settle(markers, c.keepClear, c.avoid, Gap);
        for (size_t i = 0; i < markers.size(); ++i) {
            EXPECT_FLOAT_EQ(markers[i].lift, c.lifts[i]) << c.name << ", marker " << i;
            EXPECT_EQ(markers[i].shown, c.shown[i]) << c.name << ", marker " << i;
        }
    }
}

namespace {

Rect NickBounds(const PlayerController& player) {
    return LayoutRect::Of(*player.GetHealth()->HudItem()->Visual()->Find("Nick")).ScreenBounds();
}

bool Drawn(const PlayerController& player) {
    return player.GetHealth()->HudItem()->InView();
}

} // namespace

TEST_F(OfflineMatch, AlliesStandingTogetherKeepTheirNamesApart) {
    Place(*human, Open, 90);
    const Ref<PlayerController> near = AddDummy(Team::A, Open + Vector3{8, 0, 0});
    const Ref<PlayerController> far = AddDummy(Team::A, Open + Vector3{8.4f, 0, 0.2f});
    StepFrames(3);
    ASSERT_TRUE(Drawn(*near) && Drawn(*far));
    EXPECT_FALSE(NickBounds(*near).Overlaps(NickBounds(*far)));
    const auto shift = [](const PlayerController& player) {
        return LayoutRect::Of(*player.GetHealth()->HudItem()->Visual()).Shift();
    };
    EXPECT_EQ(shift(*near), Vector2{}) << "the nearer one keeps its place";
    EXPECT_NE(shift(*far), Vector2{});
}

// The layer keeps its list of markers from frame to frame; one that joins later is followed and settled too.
TEST_F(OfflineMatch, AMarkerThatJoinsLaterKeepsClearOfTheOthers) {
    Place(*human, Open, 90);
    const Ref<PlayerController> near = AddDummy(Team::A, Open + Vector3{8, 0, 0});
    StepFrames(3);
    const Ref<PlayerController> far = AddDummy(Team::A, Open + Vector3{8.4f, 0, 0.2f});
    StepFrames(3);
    ASSERT_TRUE(Drawn(*near) && Drawn(*far));
    EXPECT_FALSE(NickBounds(*near).Overlaps(NickBounds(*far)));
}

TEST_F(OfflineMatch, AMarkerNeverCoversTheScoreBar) {
    const Ref<PlayerController> ally = AddDummy(Team::A, Open + Vector3{12, 0, 0});
    const Rect bar = LayoutRect::Of(*Scenes::FindObject("HudCanvas/Hud/ScoreBar/Bg")).ScreenBounds();
    bool hidden = false;
    // Looking further down moves the ally's marker up the screen, through the bar and past the top.
    for (float pitch = 0; pitch <= 40; pitch += 2) {
        Place(*human, Open, 90, pitch);
        StepFrames();
        if (Drawn(*ally))
            EXPECT_FALSE(NickBounds(*ally).Overlaps(bar)) << "at a pitch of " << pitch;
        else
            hidden = hidden || NickBounds(*ally).y < bar.Max().y;
    }
    EXPECT_TRUE(hidden) << "the marker reached the bar at some pitch";
}

// A part of the HUD that comes over a marker hides it in the frame it comes, even just after the layer has measured
// the HUD: a line that the kill feed adds and its column places there, a panel opened there or one moved there.
TEST_F(OfflineMatch, AMarkerUnderAPartThatJustCameIsNotDrawn) {
    const Ref<PlayerController> ally = AddDummy(Team::A, Open + Vector3{12, 0, 0});
    const Ref<SceneObject> hud = Scenes::FindObject("HudCanvas/Hud");
    // The chat is shown in matches online only.
    hud->Find("Chat")->SetActive(true);
    const Ref<SceneObject> panel = hud->Find("Chat/Panel"), feed = hud->Find("Log");
    LayoutRect& rect = LayoutRect::Of(*panel);
    const Vector2 home = rect.AnchoredPosition();
    struct Way {
        const char* name;
        Ref<SceneObject> part;
        std::function<void(bool)> bring;
    };
    const Way ways[] = {
        {"a line of the feed", feed,
         [&](bool there) {
             if (there)
                 Hud::Instance()->ShowKillFeed("Ana", "Bia", Team::A, UniqueId::Empty, "");
             else
                 feed->DestroyChildren();
         }},
        {"opened", panel, [&](bool there) { panel->SetActive(there); }},
        {"moved in", panel,
         [&](bool there) {
             panel->SetActive(true);
             rect.SetAnchoredPosition(there ? home : home + Vector2{0, -2000});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.bring(true);
        StepFrames(2);
        const Rect area = ScreenMarkerLayer::DrawnBounds(*way.part).value();
        way.bring(false);
        StepFrames(2);
        // Turning, and looking down, put the ally's marker on the place where the part comes.
        const auto onTheArea = [&] {
            const std::optional<Rect> drawn = ScreenMarkerLayer::DrawnBounds(*ally->GetHealth()->HudItem()->Visual());
            return Drawn(*ally) && drawn && area.Contains(drawn->Center());
        };
        for (float pitch = 0; pitch <= 30 && !onTheArea(); pitch += 0.5f)
            for (float turn = 0; turn <= 60 && !onTheArea(); turn += 1)
                for (const float yaw : {90 + turn, 90 - turn}) {
                    Place(*human, Open, yaw, pitch);
                    StepFrames();
                    if (onTheArea()) break;
                }
        ASSERT_TRUE(onTheArea());

        // Something else of the HUD shows, and the layer measures its bars afresh; the part comes just after.
        const Ref<SceneObject> other = hud->Find("NotAtRange");
        other->SetActive(!other->ActiveSelf());
        StepFrames(2);
        way.bring(true);
        for (int frame = 0; frame < 3; ++frame) {
            StepFrames();
            EXPECT_FALSE(Drawn(*ally)) << "frame " << frame;
        }
    }
}

// A marker whose target is nearly beside the eye lies far past the screen's edge, however far, and is not drawn; one
// that is drawn lies wholly on the screen.
TEST_F(OfflineMatch, AMarkerPastTheScreensEdgeIsNotDrawn) {
    Place(*human, Open, 90);
    const Ref<PlayerController> ally = AddDummy(Team::A, Open + Vector3{8, 0, 0});
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (const float ahead : {8.0f, 4.0f, 1.0f, 0.1f, 0.01f}) {
        SCOPED_TRACE(ahead);
        Place(*ally, Open + Vector3{ahead, 0, 6}, 0);
        StepFrames(3);
        if (!Drawn(*ally)) continue;
        const Rect nick = NickBounds(*ally);
        EXPECT_TRUE(nick.x >= screen.x && nick.Max().x <= screen.Max().x) << nick.x << " to " << nick.Max().x;
    }
    EXPECT_FALSE(Drawn(*ally)) << "nearly beside the eye";
}

// A marker on the lines of points over the crosshair steps off them while they show, and back once they fade.
TEST_F(OfflineMatch, AMarkerStepsOffThePointsWhileTheyShow) {
    const Ref<PlayerController> ally = AddDummy(Team::A, Open + Vector3{12, 0, 0});
    const Ref<SceneObject> lines = Scenes::FindObject("HudCanvas/Hud/Feedback/Points");
    // The middle of the three lines' place, which holds the lines however many show.
    const Rect all = LayoutRect::Of(*lines).ScreenBounds();
    const Rect middle{all.x, all.Center().y - 1, all.width, 2};
    const auto marker = [&] { return ScreenMarkerLayer::DrawnBounds(*ally->GetHealth()->HudItem()->Visual()).value(); };
    // Looking down lifts the marker up the screen, onto the middle of the lines.
    for (float pitch = 0; pitch <= 20 && !(Drawn(*ally) && marker().Center().y >= middle.y); pitch += 0.25f) {
        Place(*human, Open, 90, pitch);
        StepFrames();
    }
    ASSERT_TRUE(marker().Overlaps(middle));

    for (int award = 0; award < 3; ++award) FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Enemy, 100);
    StepFrames(2);
    ASSERT_TRUE(Drawn(*ally));
    for (const Ref<SceneObject> line : lines->Children()) {
        SCOPED_TRACE(line->Name());
        ASSERT_TRUE(line->ActiveSelf());
        EXPECT_FALSE(marker().Overlaps(*ScreenMarkerLayer::DrawnBounds(*line)));
    }
    StepSeconds(3);
    EXPECT_TRUE(marker().Overlaps(middle));
}

namespace {

/// Turns the camera in its late frame, as the view's own controls do when they change cameras.
class ViewCut final : public Component {
    ENGINE_COMPONENT(ViewCut)

public:
    std::function<void()> cut;

    void OnLateFrame() override {
        if (cut) std::exchange(cut, nullptr)();
    }
};
DESCRIBE(ViewCut)

} // namespace

class MarkersInConquest : public OfflineMatch {
protected:
    GameMode Mode() const override { return GameMode::Conquest; }
};

// What the HUD places from the camera, the markers over players and the zone's and a damage number, stands where the
// camera ends the frame, even when a view that comes after the HUD turns the camera late in the frame, as at a cut.
TEST_F(MarkersInConquest, TheMarkersFollowACameraCutInTheFrameOfTheCut) {
    const Vector3 zone = MatchManager::Instance()->GetObjective()->GetObject().Position();
    const Vector3 stand = (zone + Vector3::Left * 20).WithY(0);
    const Ref<PlayerController> ally = AddDummy(Team::A, stand + Vector3{10, 0, 2});
    const Ref<SceneObject> zoneMarker = Scenes::FindObject("HudCanvas/Hud/Objective");
    const auto places = [&] {
        EXPECT_TRUE(Drawn(*ally) && zoneMarker->ActiveInHierarchy());
        return std::pair(NickBounds(*ally).x, ScreenMarkerLayer::DrawnBounds(*zoneMarker).value_or(Rect{}).x);
    };
    Place(*human, stand, 96);
    StepFrames(3);
    const auto afterCut = places();
    Place(*human, stand, 90);
    StepFrames(3);
    const auto beforeCut = places();
    ASSERT_GT(std::abs(beforeCut.first - afterCut.first), 20);
    ASSERT_GT(std::abs(beforeCut.second - afterCut.second), 20);

    Hud::Instance()->ShowHitFeedback(35, 1, ally->GetObject().Position() + Vector3::Up);
    StepFrames();
    const Ref<DamageFeedback> number = Scenes::FindComponents<DamageFeedback>().at(0);

    const Quaternion cut = Quaternion::Euler(0, 96, 0);
    Spawn<ViewCut>()->cut = [cut] { Camera::Main()->GetObject().SetRotation(cut); };
    StepFrames();
    const auto atCut = places();
    EXPECT_NEAR(atCut.first, afterCut.first, 1) << "the ally's name";
    EXPECT_NEAR(atCut.second, afterCut.second, 1) << "the zone's marker";
    EXPECT_NEAR(Quaternion::Angle(number->GetObject().Rotation(), cut), 0, 0.1f) << "the damage number";
}

using MarkerBounds = UiTest;

// What an object draws is its text, as wide as the text; else its picture; else what its shown children draw.
TEST_F(MarkerBounds, AnObjectDrawsItsTextElseItsPictureElseItsChildren) {
    Show(R"(
  - {name: Text, rect: {anchor: center, size: [600, 100]}, Image: {}, Label: {text: Hi}}
  - {name: Blank, rect: {anchor: center, size: [500, 100]}, Label: {text: ""}, Image: {}}
  - name: Holder
    rect: {anchor: center, size: [400, 100]}
    Label: {text: ""}
    children:
      - {name: Inner, rect: {anchor: center, size: [50, 50]}, Image: {}}
      - {name: Hidden, rect: {anchor: center, size: [700, 700]}, Image: {}}
  - name: Off
    rect: {anchor: center, size: [300, 100]}
    Image: {}
    children:
      - {name: OffInner, rect: {anchor: center, size: [20, 20]}, Image: {}}
  - name: Empty
    rect: {anchor: center, size: [300, 300]}
    children:
      - {name: Gone, rect: {anchor: center, size: [20, 20]}, Image: {}}
)");
    Named("Hidden")->SetActive(false);
    Named("Gone")->SetActive(false);
    Get<Image>("Off")->SetEnabled(false);
    StepFrames();
    const auto drawn = [&](std::string_view name) { return ScreenMarkerLayer::DrawnBounds(*Named(name)); };

    const Rect text = drawn("Text").value();
    EXPECT_LT(text.width, BoundsOf("Text").width / 2) << "narrowed to the text";
    EXPECT_EQ(text.x, BoundsOf("Text").x) << "from the left, where it starts";
    EXPECT_EQ(text.height, BoundsOf("Text").height);
    EXPECT_EQ(drawn("Blank"), BoundsOf("Blank")) << "no text: the picture behind it";
    EXPECT_EQ(drawn("Holder"), BoundsOf("Inner")) << "a label alone, without text, draws nothing itself";
    EXPECT_EQ(drawn("Off"), BoundsOf("OffInner")) << "a disabled picture draws nothing";
    EXPECT_EQ(drawn("Empty"), std::nullopt);
}

// Measured from the top down, each part is where it is measured alone, also right after the top was moved and
// resized, and through a holder that has no rectangle of its own.
TEST_F(MarkerBounds, ATreeMeasuredWholeAgreesWithEachPartMeasuredAlone) {
    Show(R"(
  - name: Top
    rect: {anchor: center, size: [200, 100]}
    children:
      - name: Band
        rect: {inset: 10}
        children:
          - {name: Corner, rect: {anchor: top-right, size: [20, 20]}, Image: {}}
          - name: Plain
            children:
              - {name: Word, rect: {anchor: bottom-left, size: [300, 30]}, Label: {text: Hi}}
)");
    StepFrames();
    const Ref<SceneObject> top = Named("Top");
    LayoutRect::Of(*top).SetSize({400, 300});
    top->SetLocalPosition(top->LocalPosition() + Vector3{37, -21, 0});
    const std::optional<Rect> whole = ScreenMarkerLayer::DrawnBounds(*top);
    const Rect corner = ScreenMarkerLayer::DrawnBounds(*Named("Corner")).value();
    const Rect word = ScreenMarkerLayer::DrawnBounds(*Named("Word")).value();
    EXPECT_EQ(whole, Rect::FromMinMax(Vector2::Min(corner.Min(), word.Min()), Vector2::Max(corner.Max(), word.Max())));
    EXPECT_EQ(corner, BoundsOf("Corner"));
}

// A measure kept from one pass to the next is what a fresh one gives after each change that moves, resizes, redraws,
// hides or fades a part, whether from inside it, from a child beside others that stayed, or from above, also before
// the frame has run its layout.
TEST_F(MarkerBounds, AKeptMeasureFollowsEveryChangeAsAFreshOneDoes) {
    Show(R"(
  - name: Holder
    rect: {anchor: center, size: [400, 200]}
    AlphaGroup: {}
    children:
      - name: Part
        rect: {anchor: top-left, size: [200, 100]}
        children:
          - {name: Word, rect: {anchor: bottom-left, size: [300, 30]}, Label: {text: Hi}}
          - {name: Badge, rect: {anchor: top-right, size: [20, 20]}, Image: {}}
      - {name: Stretched, rect: {inset: 10}, Image: {}}
  - {name: Other, rect: {anchor: bottom-left, size: [300, 300]}}
)");
    const Ref<SceneObject> holder = Named("Holder");
    const Ref<SceneObject> parts[] = {holder, Named("Part"), Named("Stretched")};
    KeptBounds kept;
    const auto compare = [&](const char* when) {
        kept.Begin();
        for (size_t slot = 0; slot < std::size(parts); ++slot) {
            const std::optional<Rect> held = kept.Shown(slot, *parts[slot]);
            EXPECT_EQ(held, ScreenMarkerLayer::ShownBounds(*parts[slot])) << when << ", " << parts[slot]->Name();
        }
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the holder moves", [&] { holder->SetLocalPosition(holder->LocalPosition() + Vector3{30, 10, 0}); }},
        {"the holder is resized", [&] { LayoutRect::Of(*holder).SetSize({600, 300}); }},
        {"the part is resized", [&] { LayoutRect::Of(*Named("Part")).SetSize({250, 120}); }},
        {"the text changes", [&] { Get<Label>("Word")->SetText("A much longer line"); }},
        {"the text goes", [&] { Get<Label>("Word")->SetText(""); }},
        {"the picture is disabled", [&] { Get<Image>("Badge")->SetEnabled(false); }},
        {"the picture is enabled", [&] { Get<Image>("Badge")->SetEnabled(true); }},
        {"a child is hidden", [&] { Named("Badge")->SetActive(false); }},
        {"a child is shown", [&] { Named("Badge")->SetActive(true); }},
        {"a child moves", [&] { Named("Badge")->SetLocalPosition(Vector3{-80, -40, 0}); }},
        {"the holder fades out", [&] { holder->GetComponent<AlphaGroup>()->SetAlpha(0); }},
        {"the holder fades in", [&] { holder->GetComponent<AlphaGroup>()->SetAlpha(1); }},
        {"the holder is hidden", [&] { holder->SetActive(false); }},
        {"the holder is shown", [&] { holder->SetActive(true); }},
        {"the part is turned", [&] { Named("Part")->SetLocalRotation(Quaternion::Euler(0, 0, 90)); }},
        {"a child is added",
         [&] {
             const Ref<SceneObject> added = SceneObject::Create("Added", Named("Part"));
             added->AddComponent<LayoutRect>()->SetSize({500, 10});
             added->AddComponent<Image>();
         }},
        {"the part goes elsewhere", [&] { Named("Part")->SetParent(Named("Other"), Keep::LocalPose); }},
        {"the screen is resized", [&] { Screen::SetSize(1280, 720); }},
    };
    compare("at first");
    for (const auto& [name, change] : changes) {
        change();
        compare(name);
        StepFrames();
        compare(name);
    }
}
