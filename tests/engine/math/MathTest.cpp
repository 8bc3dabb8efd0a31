#include "base/JsonMapping.h"
#include "engine/math/Curve.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#define EXPECT_CLOSE(a, b) EXPECT_LT(Vector3::Distance(a, b), 1e-3f) << (a).ToString()

TEST(Quaternion, TurnsInLeftHandedSpace) {
    EXPECT_CLOSE(Quaternion::Euler(0, 90, 0) * Vector3::Forward, Vector3::Right);
    EXPECT_CLOSE(Quaternion::Euler(90, 0, 0) * Vector3::Forward, Vector3::Down);
    EXPECT_CLOSE(Quaternion::AngleAxis(120, Vector3::One) * Vector3::Right, Vector3::Up);
    EXPECT_CLOSE(Quaternion::LookRotation({3, -3, 0}).EulerAngles(), (Vector3{45, 90, 0}));
    EXPECT_CLOSE(Quaternion::FromTo(Vector3::Right, Vector3::Left) * Vector3::Right, Vector3::Left);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 30.05f, 0)), 0.05f, 1e-3f);

    const Quaternion turn = Quaternion::Euler(10, 200, 35);
    EXPECT_CLOSE(Matrix4::Compose({1, 2, 3}, turn).TransformPoint({4, 5, 6}),
                 (turn * Vector3{4, 5, 6} + Vector3{1, 2, 3}));
}

TEST(Quaternion, ReadsEulerAnglesBackEvenAtThePoles) {
    for (const Vector3 angles : {Vector3{10, 200, 35}, {350, 0, 0}, {90, 123, 0}, {270, 321, 0}, {0, 0, 0}}) {
        const Quaternion rotation = Quaternion::Euler(angles);
        EXPECT_CLOSE(rotation.EulerAngles(), angles);
        // Players' states are read back with these: they must be the same to the bit.
        EXPECT_EQ(rotation.PitchDegrees(), rotation.EulerAngles().x);
        EXPECT_EQ(rotation.YawDegrees(), rotation.EulerAngles().y);
    }
}

TEST(Curve, JoinsPointsByLinesAndHoldsItsEnds) {
    const auto curve = FromJson<Curve>(Json::Parse("[[0, 1], [10, 1], [30, 0]]"));
    for (const auto [time, value] : {std::pair{-1.0f, 1.0f}, {5, 1}, {15, 0.75f}, {99, 0}})
        EXPECT_NEAR(curve.Evaluate(time), value, 1e-6f);
    EXPECT_NEAR(Curve::EaseInOut().Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(Random, RepeatsFromASeedOrStateAndKeepsItsBounds) {
    Engine::RandomGenerator first(42), second(7);
    first.Next();
    second.SetState(first.GetState());
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        const int value = first.Range(-1, 3);
        EXPECT_EQ(value, second.Range(-1, 3));
        drawn.insert(value);
    }
    EXPECT_EQ(drawn, (std::set{-1, 0, 1, 2}));
    EXPECT_EQ(first.Range(5, 5), 5);
}
