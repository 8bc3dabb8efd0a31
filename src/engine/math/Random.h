#pragma once
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>

namespace Engine {

/// A xorshift generator. One seed gives one sequence on every machine, which weapon spread relies on.
class RandomGenerator {
public:
    using State = std::array<uint32_t, 4>;

    explicit RandomGenerator(int32_t seed = 0) { Seed(seed); }

    void Seed(int32_t seed);
    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }

    uint32_t Next();
    /// From 0 to 1, both included.
    float Value();
    /// `max` is excluded; equal bounds give `min`.
    int Range(int min, int max);
    /// Both are included.
    float Range(float min, float max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    State _state{};
};

/// The generator that the game shares. It starts from a seed of the system's; `World::Reset` makes that a fixed one.
/// Purely visual code keeps a generator of its own, so that drawing never changes how a match goes.
namespace Random {

RandomGenerator& Shared();

inline void Seed(int32_t seed) {
    Shared().Seed(seed);
}
inline RandomGenerator::State GetState() {
    return Shared().GetState();
}
inline void SetState(RandomGenerator::State state) {
    Shared().SetState(state);
}
inline float Value() {
    return Shared().Value();
}
inline int Range(int min, int max) {
    return Shared().Range(min, max);
}
inline float Range(float min, float max) {
    return Shared().Range(min, max);
}
inline Vector2 InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}
inline Vector3 InsideUnitSphere() {
    return Shared().InsideUnitSphere();
}
inline Vector3 OnUnitSphere() {
    return Shared().OnUnitSphere();
}

} // namespace Random
} // namespace Engine
