/*
 * Checks the two widgets that move a value over time: a bar that fills towards a goal and a label
 * that counts up. Each is built from inline YAML and driven by stepping the frame loop, so the
 * bounds leave room for the length of a frame.
 */
#include "presentation/shell/ProgressBar.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// The YAML is registered under the same name that is then loaded, so the two must agree.
Ref<SceneObject> Load(const char* name, const char* yaml) {
    UseContent({{std::string(name) + ".yaml", yaml}});
    return Instantiate(Resources::Load<SceneObject>(name));
}

} // namespace

TEST(ProgressBarIncrementor, ReachesALowerGoalByWrappingOnce) {
    const Ref<SceneObject> bar =
        Load("bar", "{name: Bar, ProgressBarIncrementor: {fill: ./Fill, fillBg: ./Background, growthRate: 1},"
                    " children: [{name: Fill, Image: {}}, {name: Background, Image: {}}]}");
    const Ref<ProgressBarIncrementor> incrementor = bar->GetComponent<ProgressBarIncrementor>();
    const Ref<Image> background = bar->Find("Background")->GetComponent<Image>();
    int overflows = 0;
    incrementor->OnOverflow.Add([&] { ++overflows; });
    incrementor->Setup(0.8f);
    // The goal lies below the current 0.8, so the bar climbs 0.2 to the end, overflows once and
    // climbs 0.3 from zero.
    incrementor->Fill(0.3f);

    StepSeconds(0.1);
    EXPECT_EQ(background->FillAmount(), 1) << "heading for the end before the wrap";
    ASSERT_TRUE(StepUntil([&] { return !incrementor->HasTarget(); }));
    EXPECT_EQ(overflows, 1);
    EXPECT_NEAR(incrementor->Current(), 0.3f, 0.05f);
    EXPECT_NEAR(background->FillAmount(), 0.3f, 0.001f);
    EXPECT_NEAR(bar->Find("Fill")->GetComponent<Image>()->FillAmount(), incrementor->Current(), 0.001f);
}

TEST(TextFieldIncrementor, WaitsItsDelayThenCountsOverTheWholeDuration) {
    const Ref<SceneObject> counter =
        Load("counter",
             "{name: Counter, Label: {text: before}, TextFieldIncrementor: {text: ., duration: 2, startDelay: 0.5}}");
    const Ref<Label> label = counter->GetComponent<Label>();
    counter->GetComponent<TextFieldIncrementor>()->Setup(0, 100);

    StepSeconds(0.4);
    EXPECT_EQ(label->Text(), "before");
    StepSeconds(0.2);
    // The delay is part of the duration: after 0.6 of 2 seconds the count is near 100 × 0.6 / 2 =
    // 30, not 5.
    const int early = std::stoi(label->Text());
    EXPECT_GE(early, 24);
    EXPECT_LE(early, 31);
    // That makes 2.2 seconds in all, past the 2 of the duration but short of the 2.5 that an added
    // delay would need.
    StepSeconds(1.6);
    EXPECT_EQ(label->Text(), "100");
}
