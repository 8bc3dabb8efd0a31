/*
 * Plays and scrubs JSON-described curves that drive a named member of a component on the same
 * object, and reads the result from an image's fill amount. The animator has to receive its fields
 * before its first frame, which the shared helper takes care of. Timed checks use tolerances
 * because time advances in whole frames.
 */
#include "presentation/shell/ComponentAnimator.h"
#include "base/JsonMapping.h"
#include "engine/ui/Image.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

Ref<ComponentAnimator> Animate(Ref<Image> image, std::string_view fields) {
    const Ref<ComponentAnimator> animator = image->GetObject().AddComponent<ComponentAnimator>();
    ReadJson(Json::Parse(fields), *animator);
    // The animator starts only now, after its fields are in place. Stepping earlier would start it
    // with its defaults.
    StepFrames();
    return animator;
}

// No curve is given, so the value runs evenly from From to To, over one second.
constexpr const char* Fill = R"({"playOnEnable": false, "curves": [
    {"ComponentName": "Image", "Parameter": "fillAmount", "From": {"Value": 0}, "To": {"Value": 1}}]})";

TEST(ComponentAnimator, FillsAnImageOverASecondAndStops) {
    const Ref<Image> image = Spawn<Image>();
    const Ref<ComponentAnimator> animator = Animate(image, Fill);
    animator->PlayForward();
    StepSeconds(0.5);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.05f);
    // This passes the end by half a second, so the value has to stop at 1 and neither overshoot
    // nor start again.
    StepSeconds(1);
    EXPECT_NEAR(image->FillAmount(), 1, 0.05f);
    const float held = image->FillAmount();
    StepSeconds(0.5);
    EXPECT_EQ(image->FillAmount(), held) << "a pass played once stops";
}

TEST(ComponentAnimator, ScrubsWithoutPlayingAndClampsAnOvershootingCurve) {
    const Ref<Image> image = Spawn<Image>();
    const Ref<ComponentAnimator> animator = Animate(image, R"({"playOnEnable": false, "curves": [
        {"ComponentName": "Image", "Parameter": "fillAmount", "Curve": [[0, 0], [0.5, 1.3], [1, 1]],
         "From": {"Value": 0.2}, "To": {"Value": 0.8}}]})");
    // The curve gives 1.3 at 0.5, which would make 0.2 + 1.3 * 0.6 = 0.98. The result is held at
    // the To value, 0.8.
    animator->SetTime(0.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.8f);
    // Time passes to show that setting the time did not start playback.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.8f);
}

TEST(ComponentAnimator, PingPongTurnsAtEachEnd) {
    const Ref<Image> image = Spawn<Image>();
    const Ref<ComponentAnimator> animator =
        Animate(image, R"({"playOnEnable": false, "playMode": "PingPong", "curves": [
        {"ComponentName": "Image", "Parameter": "fillAmount", "From": {"Value": 0}, "To": {"Value": 1}}]})");
    animator->PlayForward();
    // One second up and half a second back gives 0.5. At 2 seconds the value is near 0, and at 2.5
    // it is halfway up again, so both ends turn it.
    StepSeconds(1.5);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.1f);
    StepSeconds(0.5);
    EXPECT_LT(image->FillAmount(), 0.1f);
    StepSeconds(0.5);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.1f);
}

TEST(ComponentAnimator, ReportsAMemberItCannotFind) {
    const Ref<Image> image = Spawn<Image>();
    Animate(image, R"({"curves": [{"ComponentName": "Image", "Parameter": "nothing"},
                                  {"ComponentName": "Label", "Parameter": "size"}]})");
    EXPECT_TRUE(WasLogged("Could not find field nothing"));
    // The second message shows that a failed curve does not keep the next one from being looked
    // up.
    EXPECT_TRUE(WasLogged("Could not find Label"));
    // These faults are expected, so they are taken out before the test ends.
    TakeFaults();
}

} // namespace
