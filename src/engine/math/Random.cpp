/*
 * Draws integers, floats and points from a four-word state. The values all come from Next, so the
 * number and order of calls decide what later callers get. The point functions use a varying
 * number of draws, because they reject misses.
 */
#include "engine/math/Random.h"

#include <random>

namespace Engine {

void RandomGenerator::Seed(int32_t seed) {
    // Scrambled, because callers seed with neighbouring numbers and take only a few values.
    auto counter = static_cast<uint32_t>(seed);
    for (uint32_t& word : _state) {
        // The four counters differ and each mixing step is reversible, so the words differ too.
        // The state therefore cannot be all zeros, from which Next would return 0 forever.
        word = counter += 0x9E3779B9;
        word = (word ^ word >> 16) * 0x85EBCA6B;
        word = (word ^ word >> 13) * 0xC2B2AE35;
        word ^= word >> 16;
    }
}

uint32_t RandomGenerator::Next() {
    const uint32_t mixed = _state[0] ^ _state[0] << 11;
    // The words move down one place and the new one goes last.
    _state = {_state[1], _state[2], _state[3], _state[3] ^ _state[3] >> 19 ^ mixed ^ mixed >> 8};
    return _state[3];
}

float RandomGenerator::Value() {
    constexpr uint32_t Steps = (1 << 24) - 1;
    // A float holds 24-bit integers exactly, so the highest draw divides to exactly 1.
    return static_cast<float>(Next() >> 8) / Steps;
}

int RandomGenerator::Range(int min, int max) {
    // The difference of two ints can overflow 32 bits. A `max` below `min` counts downwards:
    // Range(5, 2) gives 5, 4 or 3.
    const int64_t span = static_cast<int64_t>(max) - min;
    if (span == 0) return min;
    const int64_t offset = Next() % std::abs(span);
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

float RandomGenerator::Range(float min, float max) {
    return Math::LerpUnclamped(min, max, Value());
}

// Points are drawn until one fits, which needs no function that one maths library rounds unlike another.

Vector2 RandomGenerator::InsideUnitCircle() {
    // Braces evaluate left to right, so x is drawn before y on every compiler.
    while (true)
        if (const Vector2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)}; point.SquaredLength() <= 1) return point;
}

Vector3 RandomGenerator::InsideUnitSphere() {
    while (true)
        if (const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)}; point.SquaredLength() <= 1)
            return point;
}

Vector3 RandomGenerator::OnUnitSphere() {
    while (true)
        if (const Vector3 direction = InsideUnitSphere().Normalized(); direction != Vector3::Zero) return direction;
}

RandomGenerator& Random::Shared() {
    // Seeded once, on the first call.
    static RandomGenerator generator(static_cast<int32_t>(std::random_device()()));
    return generator;
}

} // namespace Engine
