/*
 * Steps a cloth by hand, 60 steps to the second, and checks where its points end up. Column 0 is
 * pinned to the pole and the last column flies free. Points are in world space, so they are
 * compared with the object's position; a test that wants the cloth elsewhere moves the object
 * first and then resets or steps it.
 */
#include "engine/render/Cloth.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

/// The free edge's middle point.
Vector3 Fly(const Cloth& cloth) {
    return cloth.Point(cloth.Columns() - 1, cloth.Rows() / 2);
}

float LongestStretch(const Cloth& cloth, float restAcross) {
    // A link at its rest length counts as 1. Links along the rows are measured, not those down the
    // columns.
    float worst = 0;
    for (int row = 0; row < cloth.Rows(); ++row)
        for (int column = 0; column + 2 < cloth.Columns(); ++column)
            worst =
                std::max(worst, Vector3::Distance(cloth.Point(column, row), cloth.Point(column + 1, row)) / restAcross);
    return worst;
}

} // namespace

TEST(Cloth, HangsFromItsPoleAndFliesDownwindWithoutStretching) {
    const Ref<Cloth> cloth = Spawn<Cloth>();
    cloth->GetObject().SetPosition({5, 2, 0});
    cloth->Reset();
    const Vector3 top = cloth->Point(0, 0);
    for (int step = 0; step < 180; ++step) cloth->Simulate(1.0f / 60);

    // Rows lie 0.78 / 6 = 0.13 apart, starting 0.39 above the object's position: row 2 belongs at
    // +0.13 and row 6 at -0.39.
    for (int row = 0; row < cloth->Rows(); ++row)
        EXPECT_LT(Vector3::Distance(cloth->Point(0, row), cloth->GetObject().Position() + Vector3(0, 0.39f, 0) -
                                                              Vector3(0, 0.78f * static_cast<float>(row) / 6, 0)),
                  1e-4f)
            << "the pinned edge stays on the pole, row " << row;
    EXPECT_EQ(cloth->Point(0, 0), top);
    const Vector3 fly = Fly(*cloth) - cloth->GetObject().Position();
    EXPECT_GT(fly.x, 0.3f) << "out with the wind";
    EXPECT_GT(fly.z, 0.05f) << "the wind blows partly along z too";
    EXPECT_LT(fly.y, 0.0f) << "and it sags a little";
    // 0.66 over 8 links is 0.0825 at rest, so a link may reach about 0.095.
    EXPECT_LT(LongestStretch(*cloth, 0.66f / 8), 1.15f);
}

TEST(Cloth, TrailsBehindItsPoleAsThePoleMovesAndCatchesUp) {
    const Ref<Cloth> cloth = Spawn<Cloth>();
    cloth->Reset();
    for (int step = 0; step < 120; ++step) cloth->Simulate(1.0f / 60);
    // Used below as an offset from the pole, which holds while the spawned object stands at z = 0.
    const float restingZ = Fly(*cloth).z;
    // A carrier runs along -z at 6 m/s for half a second.
    for (int step = 0; step < 30; ++step) {
        cloth->GetObject().SetPosition(cloth->GetObject().Position() + Vector3(0, 0, -0.1f));
        cloth->Simulate(1.0f / 60);
    }
    EXPECT_GT(Fly(*cloth).z - cloth->GetObject().Position().z, restingZ + 0.1f) << "it streams out behind";
    for (int step = 0; step < 240; ++step) cloth->Simulate(1.0f / 60);
    EXPECT_NEAR(Fly(*cloth).z - cloth->GetObject().Position().z, restingZ, 0.12f);
}

TEST(Cloth, AResetOrAJumpLaysItOutAtRestWhereThePoleIsNow) {
    const Ref<Cloth> cloth = Spawn<Cloth>();
    cloth->Reset();
    // Stored row by row with the pole at the origin, so that adding the object's later position
    // gives the expected point.
    std::vector<Vector3> atRest;
    for (int row = 0; row < cloth->Rows(); ++row)
        for (int column = 0; column < cloth->Columns(); ++column) atRest.push_back(cloth->Point(column, row));
    for (int step = 0; step < 60; ++step) cloth->Simulate(1.0f / 60);

    const Vector3 away{10, 0, 4};
    for (const bool byJump : {false, true}) {
        // The reset happens at (10, 0, 4). The jump goes on to (20, 0, 8), nearly 11 m in one
        // step, and a single Simulate must lay the cloth out there rather than drag it along.
        cloth->GetObject().SetPosition(away * (byJump ? 2.0f : 1.0f));
        if (byJump)
            cloth->Simulate(1.0f / 60);
        else
            cloth->Reset();
        for (int row = 0; row < cloth->Rows(); ++row)
            for (int column = 0; column < cloth->Columns(); ++column)
                EXPECT_TRUE(cloth->Point(column, row)
                                .IsNear(atRest[static_cast<size_t>(row * cloth->Columns() + column)] +
                                        cloth->GetObject().Position()))
                    << (byJump ? "jump " : "reset ") << column << ", " << row;
    }
}
