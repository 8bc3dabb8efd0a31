/*
 * Checks the menu's decorations: the pulse curve and the grid's cell count as pure functions, and
 * the gradient bar on an object tree loaded from inline YAML.
 */
#include "presentation/shell/MenuDecorations.h"
#include "engine/assets/Resources.h"
#include "engine/math/Curve.h"
#include "presentation/shell/LayoutHelpers.h"
#include "support/EngineTest.h"

namespace {

TEST(PingPong, RisesAndFallsSmoothlyOverTwoUnitsOfTime) {
    // Time 2.25 is a quarter into the second cycle: the triangle gives 0.25, and the Hermite step
    // 3 × 0.25² − 2 × 0.25³ = 0.15625.
    const struct {
        float time, height;
    } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {2, 0}, {2.25f, 0.15625f}};
    for (const auto& test : cases)
        EXPECT_NEAR(PingPong::Hermite(PingPong::Triangle(test.time)), test.height, 1e-5f) << test.time;
}

TEST(DynamicGridSize, CountsTheCellsThatFitWithTheirSpacing) {
    // The last cell needs its spacing too: 4 × (200 + 50) = 1000 just fits, while 999 leaves room
    // for three.
    EXPECT_EQ(DynamicGridSize::CellsThatFit(1000, 200, 50), 4);
    EXPECT_EQ(DynamicGridSize::CellsThatFit(999, 200, 50), 3);
    // A cell without size or spacing counts as none instead of dividing by zero.
    EXPECT_EQ(DynamicGridSize::CellsThatFit(1000, 0, 0), 0);
}

TEST(GradientUIBar, DrawsABlockFromEachKeyToTheNextAndReplacesAnEarlierGradient) {
    UseContent(
        {{"bar.yaml", "{name: Bar, GradientUIBar: {uiBlock: ./Block, content: .},"
                      " children: [{name: Block, active: false, Image: {}, GradientBlock: {gradientEffect: .}}]}"}});
    const Ref<Engine::SceneObject> bar = Instantiate(Engine::Resources::Load<Engine::SceneObject>("bar"));
    const Ref<GradientUIBar> gradientBar = bar->GetComponent<GradientUIBar>();
    const Gradient three{{{0, Color::Red}, {0.5f, Color::Green}, {1, Color::Blue}}};
    // Blocks left over from the first pass would make four in the second.
    for (int call = 0; call < 2; ++call) {
        gradientBar->SetUpGradient(three);
        StepFrames();
        EXPECT_EQ(gradientBar->Blocks(), 2) << call;
        // The template and the two blocks.
        EXPECT_EQ(bar->Children().size(), 3u) << call;
    }
    // A single key has no next one to reach, so the earlier blocks go and none replace them.
    gradientBar->SetUpGradient(Gradient{{{0, Color::Red}}});
    StepFrames();
    EXPECT_EQ(gradientBar->Blocks(), 0);
}

} // namespace
