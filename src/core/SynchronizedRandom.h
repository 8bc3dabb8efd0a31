#pragma once
#include "engine/math/Random.h"

/// A private stream of the engine's kind of generator: peers with the same seed draw the same numbers, and the shared
/// generator is left alone.
class SynchronizedRandom {
public:
    explicit SynchronizedRandom(int32_t seed) : _seed(seed), _generator(seed) {}
    /// Takes its seed from the shared generator.
    SynchronizedRandom()
        : SynchronizedRandom(Engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {}

    /// Starts from the seed, not from this stream's position.
    SynchronizedRandom Clone() const { return SynchronizedRandom(_seed); }
    void Reset() { _generator.Seed(_seed); }

    /// `max` is excluded.
    int Range(int min, int max) { return _generator.Range(min, max); }
    /// Both are included.
    float Range(float min, float max) { return _generator.Range(min, max); }
    float Value() { return _generator.Value(); }
    Vector2 InsideUnitCircle() { return _generator.InsideUnitCircle(); }
    Vector3 InsideUnitSphere() { return _generator.InsideUnitSphere(); }

private:
    int32_t _seed;
    Engine::RandomGenerator _generator;
};
