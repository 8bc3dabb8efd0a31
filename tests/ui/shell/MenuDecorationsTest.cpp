/*
 * Checks the arithmetic behind a repeating motion and a grid's cell count.
 */
#include "ui/shell/MenuDecorations.h"
#include "support/EngineTest.h"
#include "ui/shell/LayoutHelpers.h"

namespace {

TEST(PingPong, RisesAndFallsSmoothlyOverTwoUnitsOfTime) {
    // At 2.25 the triangle has restarted at 0.25, smoothed to 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const struct {
        float time, height;
    } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {1.5f, 0.5f}, {2, 0}, {2.25f, 0.15625f}};
    for (const auto& test : cases)
        EXPECT_NEAR(PingPong::Hermite(PingPong::Triangle(test.time)), test.height, 1e-5f) << test.time;
}

TEST(DynamicGridSize, CountsTheCellsThatFitWithTheirSpacing) {
    EXPECT_EQ(DynamicGridSize::CellsThatFit(1000, 200, 50), 4);
    // The last cell needs its spacing too: 4 * (200 + 50) is exactly 1000.
    EXPECT_EQ(DynamicGridSize::CellsThatFit(999, 200, 50), 3);
    EXPECT_EQ(DynamicGridSize::CellsThatFit(1000, 0, 0), 0);
}

} // namespace
