/*
 * Drives the UI controls with simulated pointer, key and text input and checks what they report
 * and where they lie. Each test shows a small tree written as text, acts on its objects by name,
 * and then reads values, bounds or the events gathered in one string. The expected positions
 * follow from a screen whose centre is (960, 540), with y growing upwards.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Groups.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UiTest.h"

using namespace Engine;
using testing::ElementsAre;

class UiControls : public UiTest {
protected:
    Ref<Button> Watch(std::string_view name) {
        const Ref<Button> button = Get<Button>(name);
        button->onPress.Add([this] { heard += "press "; });
        button->onRelease.Add([this] { heard += "release "; });
        button->onClick.Add([this] { heard += "click "; });
        return button;
    }
    std::string Heard() { return std::exchange(heard, ""); }

    std::string heard;
};

TEST_F(UiControls, AButtonClicksOnlyWhenReleasedOverItAndUsable) {
    Show(R"(
- {name: Button, rect: [200, 100], Button: {}}
- {name: Cover, active: false, Blocker: {}}
)");
    const Ref<Button> button = Watch("Button");
    Click("Button");
    EXPECT_EQ(Heard(), "press release click ");
    Drag({960, 540}, {100, 100});
    EXPECT_EQ(Heard(), "press release ");

    Named("Cover")->SetActive(true);
    Click("Button");
    EXPECT_THAT(Pointer::HitsAt({960, 540}), ElementsAre(Named("Cover"), Named("Button")));
    EXPECT_EQ(Named("Cover")->Layer(), 5) << "the canvas's";
    Named("Cover")->SetActive(false);
    button->SetInteractable(false);
    Click("Button");
    // Covers two clicks, the one that Cover took and the one on the button that was not
    // interactable.
    EXPECT_EQ(Heard(), "");
}

TEST_F(UiControls, AKeyHoldsAButtonAndHidingItLetsGo) {
    Show("- {name: Button, rect: [200, 100], Button: {key: Space}}");
    Watch("Button");
    SetKey(Key::Space, true);
    EXPECT_EQ(Heard(), "press ");
    SetKey(Key::Space, false);
    EXPECT_EQ(Heard(), "release click ");

    SetKey(Key::Space, true);
    Named("Button")->SetActive(false);
    SetKey(Key::Space, false);
    EXPECT_EQ(Heard(), "press release ");
}

TEST_F(UiControls, AButtonMayDestroyItselfWhenPressed) {
    Show("- {name: Button, rect: [200, 100], Button: {}}");
    // The button goes away inside its own onPress, yet its release must still be reported, and no
    // click.
    Watch("Button")->onPress.Add([this] { DestroyNow(Named("Button")); });
    Click("Button");
    EXPECT_EQ(Heard(), "press release ");
}

TEST_F(UiControls, AGroupKeepsOneToggleOn) {
    Show(R"(
- row: 0
  ToggleGroup: {}
  children: [{name: A, rect: [100, 100], Toggle: {isOn: true}}, {name: B, rect: [100, 100], Toggle: {}}]
)");
    for (const char* name : {"A", "B"}) {
        Get<Toggle>(name)->onChanged.Add([this, name](bool on) { heard += fmt::format("{}={} ", name, on); });
    }
    Click("B");
    // B is already on, and a click cannot turn off the only toggle that is on in the group, so
    // nothing is reported.
    Click("B");
    EXPECT_EQ(Heard(), "A=false B=true ");
    Get<Toggle>("A")->SetIsOn(true);
    EXPECT_EQ(Heard(), "B=false A=true ");
}

TEST_F(UiControls, ASliderFollowsThePointerAndClamps) {
    Show("- {name: Slider, rect: [400, 40], Slider: {max: 10, fill: $Fill}, children: [{name: Fill, rect: fill}]}");
    const Ref<Slider> slider = Get<Slider>("Slider");
    Drag({800, 540}, {1060, 300});
    // The slider starts at 760 and is 400 wide: (1060 - 760) / 400 * 10 = 7.5. The pointer's
    // height, far below the slider, does not matter.
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    EXPECT_THAT(BoundsOf("Fill"), IsBox(760, 520, 300, 40));
    slider->SetValue(Math::Infinity);
    EXPECT_EQ(slider->Value(), 10);
    // A NaN fails every ordered comparison, so a plain clamp would let it through.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(UiControls, AFieldEditsWithinItsLimitAndKeepsKeysFromButtons) {
    Show(R"(
- {name: Button, rect: {anchor: top, size: 100}, Button: {key: Space}}
- name: Field
  rect: [400, 60]
  InputField: {label: $Text, caret: $Caret, characterLimit: 4}
  children: [{name: Text, text: '', children: [{name: Caret, rect: 2}]}]
)");
    Watch("Button");
    const Ref<InputField> field = Get<InputField>("Field");
    field->SetValidator([](const std::string&, int, char32_t typed) { return typed == U'!' ? 0 : typed; });
    field->onSubmit.Add([this](const std::string& text) { heard += text; });
    Click("Field");
    InputQueue::PostText("aç!ão?");
    StepFrames();
    // The validator drops the exclamation mark by returning 0, and the limit of four counts
    // characters, not bytes, so the question mark no longer fits.
    EXPECT_EQ(field->Text(), "ação");
    // The caret starts at the end: Left puts it before o, Backspace removes ã, Home and Delete
    // remove a, and Return submits ço. Space would press the button if the field did not keep it.
    for (const Key key : {Key::Space, Key::Left, Key::Backspace, Key::Home, Key::Delete, Key::Return}) {
        SetKey(key, true);
        SetKey(key, false);
    }
    EXPECT_EQ(Heard(), "ço");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(UiControls, DraggingAScrollViewTakesThePressFromItsButtonsAndSpringsBack) {
    Show(R"(
- name: Scroll
  rect: [400, 400]
  Mask: {}
  ScrollView: {content: $Content, inertia: false}
  children: [{name: Content, rect: {anchor: fill-top, height: 1000}, children: [{name: Button, Button: {}}]}]
)");
    Watch("Button");
    const Ref<ScrollView> view = Get<ScrollView>("Scroll");
    EXPECT_EQ(view->NormalizedPosition(), 1);
    // The content reaches down to -260, but the mask ends at 340, so nothing is hit at 300.
    EXPECT_FALSE(Pointer::TopHitAt({960, 300}));

    Drag({960, 400}, {960, 700});
    EXPECT_EQ(Heard(), "press release ");
    // The content can move by 1000 - 400 = 600, and the drag moves it by 300.
    EXPECT_NEAR(view->NormalizedPosition(), 0.5f, 0.01f);

    Drag({960, 700}, {960, 100});
    // Dragging 600 back from about 300 pulls the content past its start, from where it must spring
    // back to exactly 0.
    EXPECT_LT(view->Offset(), -10);
    StepSeconds(1);
    EXPECT_EQ(view->Offset(), 0);
}

TEST_F(UiControls, TheHintThatMoreLiesAheadFadesAsTheFarEndComesIntoView) {
    Show(R"(
- name: Scroll
  rect: [400, 100]
  Mask: {}
  ScrollView: {content: $Content, axis: Horizontal, inertia: false, moreAhead: $More}
  children: [{name: Content, rect: {anchor: fill-left, width: 1000}}]
- {name: More, rect: [40, 100], AlphaGroup: {}}
)");
    const Ref<ScrollView> view = Get<ScrollView>("Scroll");
    const Ref<AlphaGroup> more = Get<AlphaGroup>("More");
    StepFrames();
    EXPECT_EQ(more->Alpha(), 1);
    // The far end is at 1000 - 400 = 600. With 12 left the hint is at a quarter, as in a straight
    // fade over the last 48.
    view->SetOffset(600 - 12);
    StepFrames();
    EXPECT_NEAR(more->Alpha(), 0.25f, 0.01f);
    view->SetOffset(600);
    StepFrames();
    EXPECT_EQ(more->Alpha(), 0);

    // Content that fits has nothing more ahead.
    Get<LayoutRect>("Content")->SetSize({300, 100});
    view->SetOffset(0);
    StepFrames();
    EXPECT_EQ(more->Alpha(), 0);
}

namespace {

struct Rows : Tracked, IListSource {
    int GetNumberOfCells(RecyclingList&) override { return ++countsAsked, count; }
    float GetCellViewSize(RecyclingList&, int) override { return 100; }
    Ref<ListCell> GetCellView(RecyclingList& list, int, int) override { return list.TakeCell(cell); }

    Ref<ListCell> cell;
    int count = 1000;
    int countsAsked = 0;
};

// Rows come in tree order, so the tests also check that cells lie among the children in row order.
std::vector<int> RowsShown(Ref<RecyclingList> list) {
    std::vector<int> rows;
    for (const Ref<ListCell> cell : list->GetComponentsInChildren<ListCell>()) rows.push_back(cell->DataIndex());
    return rows;
}

} // namespace

TEST_F(UiControls, AListMakesCellsOnlyForRowsInSight) {
    Show(R"(
- {name: Cell, active: false, rect: fill, ListCell: {}}
- name: List
  rect: [400, 250]
  ScrollView: {content: $Content}
  RecyclingList: {spacing: 10}
  children: [{name: Content, rect: fill-bottom}]
)");
    Rows rows;
    rows.cell = Get<ListCell>("Cell");
    const Ref<RecyclingList> list = Get<RecyclingList>("List");
    list->SetSource(rows);
    StepFrames();
    // Rows start 110 apart, at 0, 110 and 220; the next, at 330, is beyond the 250 in sight.
    EXPECT_THAT(RowsShown(list), ElementsAre(0, 1, 2));

    // At the far end the view begins at 109990 - 250 = 109740. Row 996 ends at 109660, out of
    // sight, and row 997 at 109770.
    list->Reload(1);
    EXPECT_THAT(RowsShown(list), ElementsAre(997, 998, 999));
    EXPECT_THAT(LayoutRect::Of(list->VisibleCells().back()->GetObject()).ScreenBounds(), IsBox(760, 415, 400, 100));
    EXPECT_EQ(Get<LayoutRect>("Content")->AnchoredPosition().y, 0);
    EXPECT_EQ(Named("Content")->ChildCount(), 3);

    // Anchored at the bottom, it stays with the newest row. While hidden it asks nothing.
    Named("List")->SetActive(false);
    rows.count = 1001;
    rows.countsAsked = 0;
    // A reload asked for while hidden waits until the list is shown again.
    list->ReloadInPlace();
    StepFrames();
    EXPECT_EQ(rows.countsAsked, 0);
    Named("List")->SetActive(true);
    StepFrames();
    EXPECT_THAT(RowsShown(list), ElementsAre(998, 999, 1000));
}

TEST_F(UiControls, ASidewaysListScrollsToARow) {
    Show(R"(
- {name: Cell, active: false, rect: fill, ListCell: {}}
- name: List
  rect: [250, 400]
  ScrollView: {content: $Content, axis: Horizontal}
  RecyclingList: {spacing: 10, padding: [20, 5]}
  children: [{name: Content, rect: fill-left}]
)");
    Rows rows;
    rows.cell = Get<ListCell>("Cell");
    const Ref<RecyclingList> list = Get<RecyclingList>("List");
    list->SetSource(rows);
    StepFrames();
    list->SetScrollPosition(list->PositionOfCell(50));
    StepFrames();
    // Row 50 begins at the view's left edge, so rows 50 to 52 begin at 0, 110 and 220. The padding
    // of 5 is taken off above and below: 400 - 10 = 390.
    EXPECT_THAT(RowsShown(list), ElementsAre(50, 51, 52));
    EXPECT_THAT(LayoutRect::Of(list->VisibleCells().front()->GetObject()).ScreenBounds(), IsBox(835, 345, 100, 390));
}

TEST_F(UiControls, ATweenerPlaysBothWaysAndIsOffWhenItReportsTheEnd) {
    Show("- {name: Box, rect: 10, TweenPosition: {to: [100, 0, 0], duration: 1, delay: 0.5, ease: Linear, enabled: "
         "false}}");
    const Ref<Tweener> tweener = Get<Tweener>("Box");
    const auto x = [&] { return Get<LayoutRect>("Box")->AnchoredPosition().x; };
    tweener->onFinished.Add([&] { heard += tweener->Enabled() ? "running " : "done "; });

    tweener->SetEnabled(true);
    StepSeconds(1);
    // Half a second goes to the delay and half to the tween. Playing back waits for no delay: 0.2
    // seconds take off 20.
    EXPECT_NEAR(x(), 50, 3);
    tweener->PlayReverse();
    StepSeconds(0.2);
    EXPECT_NEAR(x(), 30, 3);
    // While it plays in reverse, its beginning is the far end, 100.
    tweener->ResetToBeginning();
    EXPECT_EQ(x(), 100);
    StepSeconds(2);
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(Heard(), "done ");
}
