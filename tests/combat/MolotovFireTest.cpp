#include "combat/consumables/MolotovFire.h"

#include "engine/physics/Colliders.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

/// A level box on the default layer, which carries the fire.
void PlaceBlock(Vector3 centre, Vector3 size) {
    const Ref<SceneObject> block = SceneObject::Create("Block");
    block->SetPosition(centre);
    block->SetLocalScale(size);
    block->AddComponent<BoxCollider>();
}

MolotovFire::Settings Defaults() {
    MolotovFire::Settings settings;
    settings.fireMask = LayerMask::Of({0});
    return settings;
}

/// The burst point lies half a metre above flat ground at height 0. With the default six-metre grid of six cells,
/// cell (i, j) lies over (i - 3, j - 3).
struct FireGrid : testing::Test {
    void SetUp() override { PlaceBlock({0, -0.5f, 0}, {40, 1, 40}); }

    MolotovFire Burst(int steps) const {
        MolotovFire fire(burst, Defaults(), nullptr, false);
        EXPECT_TRUE(fire.FloodFillStart());
        for (int step = 0; step < steps; ++step) fire.FloodFillStep();
        return fire;
    }
    static Vector3 Cell(int i, int j, float height = 0.5f) {
        return {static_cast<float>(i - 3), height, static_cast<float>(j - 3)};
    }
    static std::vector<std::pair<int, int>> Unlit(const MolotovFire& fire) {
        std::vector<std::pair<int, int>> unlit;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j)
                if (!fire.IsOnFire(Cell(i, j))) unlit.emplace_back(i, j);
        return unlit;
    }

    Vector3 burst{0, 0.5f, 0};
};

} // namespace

TEST_F(FireGrid, SpreadsOverOpenGroundUntilItsStepsAreSpent) {
    EXPECT_EQ(Unlit(Burst(0)).size(), 24u) << "only the middle cell burns at the start";
    EXPECT_EQ(Unlit(Burst(1)).size(), 20u) << "the first step lights the four neighbours";
    const std::vector<std::pair<int, int>> spent = {{1, 1}, {1, 5}, {4, 5}, {5, 1}, {5, 5}};
    EXPECT_EQ(Unlit(Burst(10)), spent);
    EXPECT_EQ(Unlit(Burst(30)), spent) << "it grew beyond its steps";
    EXPECT_FALSE(Burst(30).IsOnFire(Cell(0, 3))) << "the first row and column never burn";
}

TEST_F(FireGrid, BurnsOnlyWithinTheBandAboveItsGround) {
    const MolotovFire fire = Burst(10);
    for (const auto& [height, burns] : {std::pair{0.5f, true}, {0.1f, true}, {1.2f, false}, {-1.2f, false}}) {
        SCOPED_TRACE(height);
        EXPECT_EQ(fire.IsOnFire(Cell(3, 3, height)), burns);
    }
}

TEST_F(FireGrid, AWallStopsTheSpread) {
    // Between the cells over x = -1 and x = 0.
    PlaceBlock({-0.5f, 1.5f, 0}, {0.2f, 3, 40});
    const MolotovFire fire = Burst(30);
    EXPECT_TRUE(fire.IsOnFire(Cell(4, 3)));
    for (int j = 1; j <= 5; ++j) EXPECT_FALSE(fire.IsOnFire(Cell(2, j))) << "it crossed the wall at " << j;
}

TEST_F(FireGrid, ReachesGroundOnlySoFarBelowTheBurst) {
    // The bottle bursts on the edge of a raised block: the cells to its left lie over the floor, that far below.
    for (const auto& [height, burns] : {std::pair{2.f, true}, {3.f, false}}) {
        SCOPED_TRACE(height);
        const float z = height * 10 - 25;
        PlaceBlock({2, height / 2, z}, {5, height, 6});
        burst = {0, height + 0.5f, z};
        const MolotovFire fire = Burst(10);
        EXPECT_TRUE(fire.IsOnFire(Cell(3, 3, height + 0.5f) + Vector3{0, 0, z}));
        EXPECT_EQ(fire.IsOnFire(Cell(2, 3) + Vector3{0, 0, z}), burns);
    }
}

TEST_F(FireGrid, FailsToStartWithNoGroundInReach) {
    burst = {0, 20, 0};
    MolotovFire fire(burst, Defaults(), nullptr, false);
    EXPECT_FALSE(fire.FloodFillStart());
}
