/*
 * Checks where rectangles land on the screen, when canvases are laid out again, and what the
 * pointer finds as a result. Tests show a tree written as YAML, change it through its objects or
 * rectangles, step frames so that pending layout is done, and compare bounds given as x, y, width
 * and height, with y going up. The count of layouts, shared by all canvases, shows how much work a
 * change caused. Tests that read a result without stepping a frame rely on it being current at
 * once.
 */
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UiTest.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <set>

using namespace Engine;
class UiLayout : public UiTest {
protected:
    /// A box at the top right of a canvas that fills the view of a camera turned away from the axes.
    void ShowBoxBeforeACamera() {
        Show("- {name: Box, rect: {anchor: top-right, size: 100}, Blocker: {}}");
        const Ref<Camera> camera = Spawn<Camera>();
        camera->GetObject().SetPose({3, 2, 1}, Quaternion::Euler({10, 40, 0}));
        root->GetComponent<Canvas>()->SetCamera(camera);
        root->GetComponent<Canvas>()->SetMode(CanvasMode::Camera);
        StepFrames();
    }
};

TEST_F(UiLayout, RectShorthandPlacesBoxes) {
    Show(R"(
- {name: Inset, rect: {inset: [10, 20, 30, 40]}}
- {name: Centred, rect: [200, 100]}
- {name: Corner, rect: {anchor: bottom-right, at: [-48, 32], size: [180, 64]}}
- {name: Edge, rect: {anchor: fill-top, height: 96, inset: 8}}
- {name: Bare, children: [{name: Through, rect: {anchor: top-left, size: 50}}]}
)");
    // The canvas is 1920 by 1080 and insets run left, top, right, bottom: 1920 - 10 - 30 = 1880
    // wide and 1080 - 20 - 40 = 1020 high, from (10, 40). Corner starts at 1920 - 48 - 180 = 1692.
    // Bare has no rect, so Through hangs from the canvas: 1080 - 50 = 1030.
    EXPECT_THAT(BoundsOf("Inset"), IsBox(10, 40, 1880, 1020));
    EXPECT_THAT(BoundsOf("Centred"), IsBox(860, 490, 200, 100));
    EXPECT_THAT(BoundsOf("Corner"), IsBox(1692, 32, 180, 64));
    EXPECT_THAT(BoundsOf("Edge"), IsBox(8, 976, 1904, 96));
    EXPECT_THAT(BoundsOf("Through"), IsBox(0, 1030, 50, 50));

    // Half the height halves every length, while the corner stays the corner of the wider screen:
    // 1170 - 24 - 90 = 1056.
    Screen::SetSize(1170, 540);
    StepFrames();
    EXPECT_THAT(BoundsOf("Corner"), IsBox(1056, 16, 90, 32));
}

TEST_F(UiLayout, MovingOrReparentingTheObjectMovesTheRect) {
    Show(R"(
- {name: Home, rect: {anchor: bottom-left, size: 400}, children: [{name: Card, rect: {anchor: bottom-left, size: 100}}]}
- {name: Away, rect: {anchor: top-right, size: 200}}
)");
    const Ref<LayoutRect> card = Get<LayoutRect>("Card");
    Named("Card")->SetPosition({30, 40, 0});
    EXPECT_EQ(card->AnchoredPosition(), Vector2(30, 40));

    // Keeping the world pose leaves the card where it was on the screen, though its new parent is
    // in the opposite corner.
    Named("Card")->SetParent(Named("Away"), Keep::WorldPose);
    StepFrames();
    EXPECT_THAT(BoundsOf("Card"), IsBox(30, 40, 100, 100));

    // This offset is set while the card hangs from Away. Keeping the local pose carries it along,
    // so the card ends 5 from the corner of Home.
    card->SetAnchoredPosition({5, 5});
    Named("Card")->SetParent(Named("Home"), Keep::LocalPose);
    StepFrames();
    EXPECT_THAT(BoundsOf("Card"), IsBox(5, 5, 100, 100));
}

// Its rectangle hangs from where it was put, and it goes where it is moved.
TEST_F(UiLayout, ACanvasInTheWorldStaysWhereItIsMade) {
    UseContent({{"label.yaml", "name: Tag\nCanvas: {mode: World}\nrect: {size: [200, 80], at: [0.5, 0.25]}\n"
                               "scale: 0.01\nchildren: [{name: Text, rect: fill, Label: {}}]\n"}});
    const Vector3 place{-8.5f, 1.6f, 14};
    const Ref<SceneObject> tag = Instantiate(Resources::Load<SceneObject>("label"), place, {});
    StepFrames(2);
    // The rect's own offset is added to the place once, not shrunk by the scale of 0.01. A later
    // move sets the position outright, without the offset.
    EXPECT_EQ(tag->Position(), place + Vector3(0.5f, 0.25f, 0));
    tag->SetPosition(place);
    StepFrames();
    EXPECT_EQ(tag->Position(), place);
}

TEST_F(UiLayout, RowsShareRoomAndCloseUpWhenAChildHides) {
    Show(R"(
- name: Row
  rect: {anchor: bottom-left, size: [1000, 100]}
  row: {spacing: 10, padding: 20}
  children:
    - {name: A, rect: [100, 40]}
    - {name: B, rect: {grow: 1}}
    - {name: C, rect: {grow: 3}}
    - {name: D, rect: {anchor: top-right, size: 10, floating: true}}
)");
    // Padding leaves 960 across. A and two gaps take 120, and the other 840 is shared 1 to 3 as
    // 210 and 630. A keeps its height and is centred: 20 + (60 - 40) / 2 = 30. D floats, so it
    // takes no room and hangs from the row's own corner, outside the padding.
    EXPECT_THAT(BoundsOf("A"), IsBox(20, 30, 100, 40));
    EXPECT_THAT(BoundsOf("B"), IsBox(130, 20, 210, 60));
    EXPECT_THAT(BoundsOf("C"), IsBox(350, 20, 630, 60));
    EXPECT_THAT(BoundsOf("D"), IsBox(990, 90, 10, 10));

    // A hidden child gives up its gap as well as its width: 960 - 100 - 10 = 850 for C.
    Named("B")->SetActive(false);
    StepFrames();
    EXPECT_THAT(BoundsOf("C"), IsBox(130, 20, 850, 60));
}

TEST_F(UiLayout, AFittedColumnFollowsWrappedTextAndGrids) {
    Show(R"(
- name: Column
  rect: {anchor: top-left, width: 320, fit: Height}
  column: 10
  children:
    - {name: Text, rect: {}, Label: {text: One, size: 50, wrap: true}}
    - {name: Grid, grid: {cell: 100, spacing: 10}, children: [{rect: {}}, {rect: {}}, {rect: {}}, {name: Last, rect: {}}]}
)");
    // Three cells and two gaps fill the 320 exactly, so the fourth starts a second row and the
    // grid is 210 high. With one line of 60 and a gap of 10 that makes 280, and the column's foot
    // is at 1080 - 280 = 800.
    EXPECT_THAT(BoundsOf("Column"), IsBox(0, 800, 320, 280));
    EXPECT_THAT(BoundsOf("Last"), IsBox(0, 800, 100, 100));

    Get<Label>("Text")->SetText("Remarkably lengthy paragraph");
    EXPECT_EQ(Get<Label>("Text")->LineCount(), 3);
    // Laying out from the text must reach the column and the grid below it: three lines are 180
    // high, so the column grows to 400 and its foot drops to 680.
    Get<LayoutRect>("Text")->LayOutNow();
    EXPECT_THAT(BoundsOf("Last"), IsBox(0, 680, 100, 100));
}

TEST_F(UiLayout, AShrinkingGridMakesItsCellsAsSmallAsItMustForAllToFit) {
    // The grid is 320 by 84; cells of 68 with gaps of 6 hold one row of four.
    const struct {
        int children;
        float cell;
        // Eight cells in one row could be no wider than (320 - 7 * 6) / 8 = 34.75, but two rows
        // allow (84 - 6) / 2 = 39. Thirteen then need seven columns, 7 * 39 + 6 * 6 = 309 wide,
        // which still fits.
        int columns;
    } cases[] = {{4, 68, 4}, {8, 39, 4}, {13, 39, 7}};
    for (const auto& test : cases) {
        std::string children;
        for (int child = 0; child < test.children; ++child)
            children += fmt::format("{}{{name: C{}, rect: {{}}}}", child ? ", " : "", child);
        Show(
            fmt::format("- {{name: Grid, rect: [320, 84], grid: {{cell: 68, spacing: 6, shrink: true, align: Center}}, "
                        "children: [{}]}}",
                        children));
        const Rect grid = BoundsOf("Grid");
        // Cells of one column must have the very same x, or they would count as two columns.
        std::set<float> columns;
        for (int child = 0; child < test.children; ++child) {
            const Rect cell = BoundsOf(fmt::format("C{}", child));
            EXPECT_NEAR(cell.width, test.cell, 0.5f) << test.children;
            EXPECT_EQ(cell.width, cell.height);
            constexpr float Slack = 0.01f;
            EXPECT_TRUE(cell.x >= grid.x - Slack && cell.y >= grid.y - Slack && cell.Max().x <= grid.Max().x + Slack &&
                        cell.Max().y <= grid.Max().y + Slack)
                << test.children << " C" << child;
            columns.insert(cell.x);
        }
        EXPECT_EQ(std::ssize(columns), test.columns) << test.children;
    }
}

TEST_F(UiLayout, ACameraCanvasFillsItsCamerasView) {
    ShowBoxBeforeACamera();
    EXPECT_THAT(BoundsOf("Box"), IsBox(1820, 980, 100, 100));
    // These points lie ten units inside the box's left edge and ten outside it, so the pointer is
    // tested against the box as seen through the turned camera.
    EXPECT_EQ(Pointer::TopHitAt({1830, 990}), Named("Box"));
    EXPECT_FALSE(Pointer::TopHitAt({1810, 990}));
}

// A rectangle is measured on the screen through the canvas that it lies in now, or as it lies where it is in none.
TEST_F(UiLayout, ARectIsMeasuredThroughTheCanvasItLiesInNow) {
    ShowBoxBeforeACamera();
    const Ref<LayoutRect> box = Get<LayoutRect>("Box");
    EXPECT_THAT(box->ScreenBounds(), IsBox(1820, 980, 100, 100));

    // Under an object with no canvas the bounds are simply the x and y extent of the corners in
    // the world.
    box->GetObject().SetParent(SceneObject::Create("Loose"));
    StepFrames();
    Vector2 min{Math::Infinity, Math::Infinity};
    Vector2 max = -min;
    for (const Vector3 corner : box->WorldCorners()) {
        min = Vector2::Min(min, corner.Xy());
        max = Vector2::Max(max, corner.Xy());
    }
    EXPECT_EQ(box->ScreenBounds(), Rect::FromMinMax(min, max));

    box->GetObject().SetParent(root);
    StepFrames();
    EXPECT_THAT(box->ScreenBounds(), IsBox(1820, 980, 100, 100));
}

TEST(UiContent, MistakesAreReported) {
    const std::pair<const char*, const char*> cases[] = {
        {"rect: {anchor: middle}", "unknown anchor 'middle'"},
        {"rect: {sise: 4}", "a rect has no 'sise'"},
        {"icon: no_such_icon", "no icon 'no_such_icon'"},
        {"Label: {font: Missing}", "'Missing' is not installed"},
        {"Image: {sprite: {shapes: [{path: 'M0 0 A1 1'}]}}", "unknown command 'A'"},
    };
    for (const auto& [line, problem] : cases) {
        EXPECT_THAT(ContentProblems({{"a.yaml", fmt::format("name: A\n{}\n", line)}}),
                    testing::AllOf(testing::HasSubstr("a.yaml:2"), testing::HasSubstr(problem)));
    }
}

TEST_F(UiLayout, AChangeLaysOutTheCanvasesThatHoldIt) {
    Show(R"(
- name: Row
  rect: {anchor: bottom-left, size: [1000, 100]}
  row: {spacing: 10}
  children: [{name: A, rect: [100, 40]}, {name: B, rect: [100, 40]}, {name: C, rect: [100, 40]}]
)");
    // A second copy of the same screen, with a row and children of the same names, so a layout of
    // the wrong canvas would show in the count.
    const Ref<SceneObject> other = Instantiate(Resources::Load<SceneObject>("screen"));
    StepFrames();

    const uint64_t before = Canvas::LayoutCount();
    Named("A")->SetActive(false);
    StepFrames();
    EXPECT_EQ(Canvas::LayoutCount(), before + 1);
    EXPECT_THAT(BoundsOf("B"), IsBox(0, 30, 100, 40));

    // Moving a rectangle to another canvas lays out both: the one it left closes up, the one it joined makes room.
    const Ref<SceneObject> moved = Named("B");
    // The other row already holds three children of 100 with gaps of 10, so the fourth starts at
    // 330. `moved` is held by reference because that canvas has a B of its own.
    moved->SetParent(other->FindDescendant("Row"), Keep::LocalPose);
    StepFrames();
    EXPECT_EQ(Canvas::LayoutCount(), before + 3);
    EXPECT_THAT(BoundsOf("C"), IsBox(0, 30, 100, 40));
    EXPECT_THAT(LayoutRect::Of(*moved).ScreenBounds(), IsBox(330, 30, 100, 40));
}

TEST_F(UiLayout, AStillPointerHoversWhatALayoutBringsUnderIt) {
    Show(R"(
- name: Row
  rect: {anchor: bottom-left, size: [1000, 100]}
  row: {spacing: 10}
  children: [{name: A, rect: [100, 40]}, {name: B, rect: [100, 40], PointerArea: {}}]
- {name: Under, rect: {anchor: top-left, size: 100}, PointerArea: {}}
- {name: Free, active: false, rect: {anchor: top-left, size: 100}, PointerArea: {}}
- {name: Far, rect: {anchor: top-right, size: 100}}
)");
    int entered = 0;
    Get<PointerArea>("B")->onEnter.Add([&] { ++entered; });
    // The pointer rests on A, which has no area to enter. When A hides, B slides from 110 to 0 and
    // comes under the pointer without any move.
    MoveTo({50, 50});
    StepFrames(3);
    EXPECT_EQ(entered, 0);
    Named("A")->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(entered, 1);

    // What shows or hides by itself, with no layout about it, comes or goes from under the pointer too.
    std::vector<std::string> heard;
    for (const char* name : {"Under", "Free"}) {
        Get<PointerArea>(name)->onEnter.Add([&heard, name] { heard.push_back(fmt::format("enter {}", name)); });
        Get<PointerArea>(name)->onExit.Add([&heard, name] { heard.push_back(fmt::format("exit {}", name)); });
    }
    MoveTo({50, 1030});
    // Free is later in the tree and covers Under, so it takes the hover. Hiding Far, away from the
    // pointer, is heard by neither. When Free hides it sends no exit of its own, and Under is
    // entered again.
    Named("Free")->SetActive(true);
    StepFrames(2);
    Named("Far")->SetActive(false);
    StepFrames(2);
    Named("Free")->SetActive(false);
    StepFrames(2);
    EXPECT_THAT(heard, testing::ElementsAre("enter Under", "exit Under", "enter Free", "enter Under"));
}

TEST_F(UiLayout, ResizingARectOutsideAnyLayoutMovesWhatHangsFromItWithoutALayout) {
    Show(R"(
- {name: Free, rect: {anchor: center, size: 56}, children: [{name: Tick, rect: {anchor: top, size: [4, 16]}}]}
- name: Row
  rect: {anchor: bottom-left, size: [1000, 100]}
  row: {spacing: 10}
  children: [{name: A, rect: [100, 40]}, {name: B, rect: [100, 40]}]
)");
    const uint64_t before = Canvas::LayoutCount();
    Get<LayoutRect>("Free")->SetSize({80, 80});
    StepFrames();
    EXPECT_EQ(Canvas::LayoutCount(), before);
    // The top of Free is now at 540 + 40 = 580, so Tick hangs at 580 - 16 = 564. Resizing A in the
    // row does need a layout, as B must move over.
    EXPECT_THAT(BoundsOf("Tick"), IsBox(958, 564, 4, 16));

    Get<LayoutRect>("A")->SetSize({200, 40});
    StepFrames();
    EXPECT_EQ(Canvas::LayoutCount(), before + 1);
    EXPECT_THAT(BoundsOf("B"), IsBox(210, 30, 100, 40));
}

// A change lays out only what it can move: a free element its own part, one in a row, column or grid that layout and
// the ones above that take their size from it. Each case is then laid out whole, which must leave every place as it
// was.
TEST_F(UiLayout, AChangeLaysOutWhatItCanMoveAndPlacesAllAsAWholeLayoutWould) {
    const std::string tree = R"(
- name: Free
  active: false
  rect: {anchor: top-left, at: [40, -40], size: [200, 60]}
  children: [{name: FreeTag, rect: {anchor: right, size: [40, 40]}}]
- name: Row
  rect: {anchor: bottom-left, size: [1000, 100]}
  row: {spacing: 10}
  children:
    - {name: A, rect: [100, 40]}
    - {name: B, active: false, rect: [100, 40]}
    - {name: C, rect: {grow: 1}, children: [{name: Badge, active: false, rect: {anchor: top-right, size: 24}}]}
- name: Fitted
  rect: {anchor: top-right, width: 300, fit: Height}
  column: 8
  children:
    - {name: Grower, rect: {height: 40}}
    - {name: Below, rect: {height: 30}}
    - {name: Foot, rect: {anchor: bottom, size: [20, 10], floating: true}}
- name: Outer
  rect: {anchor: center, width: 400, fit: Height}
  column: 10
  children:
    - name: Inner
      row: 6
      children:
        - {name: Deep, rect: [50, 20]}
        - {name: Word, rect: {fit: Width}, Label: {text: Hi, size: 30}}
    - {name: After, rect: {height: 30}}
)";
    // `layoutRoot` names the highest rectangle that the change can affect. Badge hangs free inside
    // C, so it is its own root. Deep changes the height of Inner and so that of Outer, while a
    // change to B stops at Row, whose size is fixed.
    const struct {
        const char* changed;
        const char* layoutRoot;
        std::function<void()> change;
    } cases[] = {
        {"Free", "Free", [this] { Named("Free")->SetActive(true); }},
        {"Badge", "Badge", [this] { Named("Badge")->SetActive(true); }},
        {"B", "Row", [this] { Named("B")->SetActive(true); }},
        {"A", "Row", [this] { Named("A")->SetActive(false); }},
        {"Grower", "Fitted", [this] { Get<LayoutRect>("Grower")->SetHeight(120); }},
        {"Deep", "Outer", [this] { Get<LayoutRect>("Deep")->SetHeight(60); }},
        {"Word", "Outer", [this] { Get<Label>("Word")->SetText("A good deal longer"); }},
    };
    // Where each shown rectangle is drawn: its settled box about its object.
    const auto places = [this] {
        std::map<std::string, Rect> found;
        for (const Ref<LayoutRect> rect : root->GetComponentsInChildren<LayoutRect>()) {
            const Vector3 at = rect->GetObject().Position();
            const Rect box = rect->SettledBox();
            found[rect->GetObject().Name()] = {at.x + box.x, at.y + box.y, box.width, box.height};
        }
        return found;
    };
    for (const auto& test : cases) {
        Show(tree);
        const auto before = places();
        const uint64_t layouts = Canvas::LayoutCount();
        test.change();
        EXPECT_EQ(&LayoutRect::LayoutRootOf(*Named(test.changed))->GetObject(), Named(test.layoutRoot).Get())
            << test.changed;
        StepFrames();
        EXPECT_EQ(Canvas::LayoutCount(), layouts + 1) << test.changed;
        const auto laidOut = places();
        // Guards against a case that moves nothing, which would match the whole layout without
        // proving anything.
        EXPECT_NE(laidOut, before) << test.changed;
        // Starting from the canvas's own rectangle lays out everything; any place that the smaller
        // layout missed would now move.
        root->GetComponent<Canvas>()->GetRect().LayOutNow();
        for (const auto& [name, place] : places()) {
            const auto found = laidOut.find(name);
            // Stops the test here, since the next check reads through `found`.
            ASSERT_NE(found, laidOut.end()) << test.changed << ": " << name;
            EXPECT_THAT(found->second, IsBox(place.x, place.y, place.width, place.height))
                << test.changed << ": " << name;
        }
        Destroy(root);
        StepFrames();
    }
}

// No frame is stepped, so each answer must be right straight after the change. Between has no
// canvas, so the search must pass over it to reach Holder. The canvas above is then added, left,
// joined again and destroyed, and an outermost canvas remembered from before any of these would be
// wrong.
TEST_F(UiLayout, ACanvasFindsItsOutermostCanvasAfterItsTreeChanges) {
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    const Ref<SceneObject> between = SceneObject::Create("Between", holder);
    const Ref<Canvas> panel = SceneObject::Create("Panel", between)->AddComponent<Canvas>();
    EXPECT_TRUE(panel->IsRoot());

    const Ref<Canvas> outer = holder->AddComponent<Canvas>();
    EXPECT_EQ(&panel->Root(), outer.Get());
    panel->GetObject().SetParent(nullptr);
    EXPECT_TRUE(panel->IsRoot());
    panel->GetObject().SetParent(between);
    EXPECT_EQ(&panel->Root(), outer.Get());
    DestroyNow(outer);
    EXPECT_TRUE(panel->IsRoot());
}
