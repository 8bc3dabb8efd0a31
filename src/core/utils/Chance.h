#pragma once
#include "engine/math/Random.h"

#include <map>
#include <ranges>
#include <vector>

// Random draws. Unless a generator is passed, they come from the engine's shared one.

namespace Utils {

/// In content: `{Min: 1, Max: 2.5}`.
struct Range {
    DESCRIBED(Range)

    float Min = 0, Max = 0;

    float RandomValue() const { return Engine::Random::Range(Min, Max); }
    /// Between the truncated bounds, `Max` excluded.
    int RandomInt() const { return Engine::Random::Range(Math::TruncateToInt(Min), Math::TruncateToInt(Max)); }
    bool IsZero() const { return Min == 0 && Max == 0; }
};

struct RangeInt {
    DESCRIBED(RangeInt)

    int Min = 0, Max = 0;

    float RandomValue() const { return Engine::Random::Range(static_cast<float>(Min), static_cast<float>(Max)); }
    /// `Max` included.
    int RandomInt() const { return Engine::Random::Range(Min, Max + 1); }
    bool IsZero() const { return Min == 0 && Max == 0; }
};

/// The mean of three draws, so values near the middle come up more often.
float NormalRandomRange(float min, float max);

/// An index below `count`. Throws `OutOfRange` when there is none.
int RandomIndex(size_t count);

/// One element, by value. The sequence must not be empty.
template <class Sequence> std::ranges::range_value_t<Sequence> Sample(Sequence&& sequence) {
    return *std::ranges::next(std::ranges::begin(sequence), RandomIndex(std::ranges::distance(sequence)));
}

} // namespace Utils

namespace ExtensionMethods {

template <class Sequence> auto RandomElement(Sequence&& sequence) {
    return Utils::Sample(sequence);
}

/// The elements, ordered by a key drawn for each.
template <class Sequence> auto RandomizeUsing(const Sequence& sequence, Engine::RandomGenerator& generator) {
    using Element = std::ranges::range_value_t<Sequence>;
    std::multimap<uint32_t, Element> keyed;
    for (const Element& element : sequence) keyed.emplace(generator.Next() >> 1, element);

    std::vector<Element> shuffled;
    for (auto& entry : keyed) shuffled.push_back(std::move(entry.second));
    return shuffled;
}

template <class Sequence> auto Randomize(const Sequence& sequence) {
    return RandomizeUsing(sequence, Engine::Random::Shared());
}

} // namespace ExtensionMethods
