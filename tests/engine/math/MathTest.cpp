#include "base/JsonMapping.h"
#include "engine/math/AngleLimit.h"
#include "engine/math/Curve.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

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

// A turn about an axis works out its half angle's sine and cosine in one call, which must give what the two
// functions give, to the bit: poses turned on the server and on a client must agree.
TEST(Quaternion, ATurnAboutAnAxisIsItsHalfAnglesSineAndCosineToTheBit) {
    for (uint64_t bits = 0; bits <= std::numeric_limits<uint32_t>::max(); bits += 16411) {
        const float degrees = std::bit_cast<float>(static_cast<uint32_t>(bits));
        const float half = degrees * Math::DegreesToRadians / 2;
        const Quaternion turn = Quaternion::AngleAxis(degrees, Vector3::Up);
        const float expected[] = {0 * std::sin(half), std::sin(half), 0 * std::sin(half), std::cos(half)};
        const float got[] = {turn.x, turn.y, turn.z, turn.w};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(std::bit_cast<uint32_t>(got[i]) == std::bit_cast<uint32_t>(expected[i]) ||
                        (std::isnan(got[i]) && std::isnan(expected[i])))
                << degrees << ' ' << i;
    }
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

// A limit must give the answer that working out the angle gives, to the last direction on either side of it.
TEST(AngleLimit, AgreesWithTheAngleEverywhereAndAtTheLimitItself) {
    Engine::RandomGenerator random(3);
    for (const float degrees : {0.f, 0.5f, 1.f, 30.f, 60.f, 89.9f, 90.f, 135.f, 179.f, 180.f}) {
        const AngleLimit limit(degrees);
        int admitted = 0;
        for (int i = 0; i < 2000; ++i) {
            const Vector3 from = random.OnUnitSphere() * random.Range(0.1f, 50.f);
            const Vector3 to = random.OnUnitSphere() * random.Range(0.1f, 50.f);
            ASSERT_EQ(limit.Admits(from, to), Vector3::Angle(from, to) <= degrees) << degrees;
            admitted += limit.Admits(from, to);
        }
        // Directions turned from straight ahead to each float about the limit, with lengths that are not one.
        const Vector3 ahead{0, 0, 7};
        const float radians = degrees * Math::DegreesToRadians;
        for (float turn = std::nextafter(radians, 0.f), step = 0; step < 40; ++step) {
            const Vector3 to = Vector3{std::sin(turn), 0, std::cos(turn)} * 3;
            ASSERT_EQ(limit.Admits(ahead, to), Vector3::Angle(ahead, to) <= degrees) << degrees << ' ' << turn;
            turn = std::nextafter(turn, 10.f);
        }
        if (degrees > 1 && degrees < 179) EXPECT_GT(admitted, 0);
    }
    EXPECT_TRUE(AngleLimit(30).Admits({}, {0, 0, 1}));
    EXPECT_FALSE(AngleLimit(60).Admits({0, 0, 1}, {0, 0, -1}));
}

// Products of matrices are worked out four rows at a time; each must be what multiplying by each column gives, to the
// bit, whatever the values: signed zeros, subnormals, infinities and large numbers among them.
TEST(Matrix4, AProductIsEachColumnTimesTheMatrixToTheBit) {
    Engine::RandomGenerator random(5);
    const float specials[] = {
        0.f, -0.f, 1.f, -1.f, 1e-40f, -1e-40f, 3e38f, -3e38f, std::numeric_limits<float>::infinity()};
    const auto pick = [&] {
        const int which = random.Range(0, 20);
        return which < static_cast<int>(std::size(specials)) ? specials[which] : random.Range(-100.f, 100.f);
    };
    for (int i = 0; i < 20000; ++i) {
        Matrix4 a, b;
        for (Vector4& column : a.columns) column = {pick(), pick(), pick(), pick()};
        for (Vector4& column : b.columns) column = {pick(), pick(), pick(), pick()};
        const Matrix4 product = a * b;
        for (int c = 0; c < 4; ++c) {
            const Vector4 expected = a * b.columns[c];
            ASSERT_EQ(std::memcmp(&product.columns[c], &expected, sizeof expected), 0) << i << ' ' << c;
        }
    }
}

// A composed matrix is worked out four rows at a time, and under a parent without the composed one in between; each
// value must be what its formula gives worked out one at a time, whatever the values.
TEST(Matrix4, AComposedMatrixIsItsFormulasToTheBitAloneAndUnderAParent) {
    const auto oneByOne = [](Vector3 position, Quaternion rotation, Vector3 scale) {
        const auto [x, y, z, w] = rotation;
        return Matrix4{{Vector4{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0} * scale.x,
                        Vector4{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0} * scale.y,
                        Vector4{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0} * scale.z,
                        Vector4::From(position, 1)}};
    };
    // Which NaN an operation passes on is the compiler's choice, so any NaN stands for any other.
    const auto sameBits = [](const Matrix4& a, const Matrix4& b) {
        for (int i = 0; i < 16; ++i) {
            const float x = a.Data()[i], y = b.Data()[i];
            if (std::memcmp(&x, &y, sizeof x) != 0 && !(std::isnan(x) && std::isnan(y))) return false;
        }
        return true;
    };
    Engine::RandomGenerator random(7);
    const float specials[] = {0.f,
                              -0.f,
                              1.f,
                              -1.f,
                              1e-40f,
                              -1e-40f,
                              3e38f,
                              -3e38f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    const auto pick = [&] {
        const int which = random.Range(0, 30);
        return which < static_cast<int>(std::size(specials)) ? specials[which] : random.Range(-2.f, 2.f);
    };
    for (int i = 0; i < 20000; ++i) {
        const Vector3 position{pick(), pick(), pick()}, scale{pick(), pick(), pick()};
        const Quaternion turn = Quaternion::Euler({random.Range(-180.f, 180.f), random.Range(-180.f, 180.f), 0});
        const Quaternion rotation = i % 2 == 0 ? turn : Quaternion{pick(), pick(), pick(), pick()};
        Matrix4 parent;
        for (Vector4& column : parent.columns) column = {pick(), pick(), pick(), pick()};
        const Matrix4 expected = oneByOne(position, rotation, scale);
        ASSERT_TRUE(sameBits(Matrix4::Compose(position, rotation, scale), expected)) << i;
        ASSERT_TRUE(sameBits(Matrix4::ComposeUnder(parent, position, rotation, scale), parent * expected)) << i;
    }
}
