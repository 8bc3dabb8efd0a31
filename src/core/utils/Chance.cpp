#include "core/utils/Chance.h"

#include "base/Fields.h"

namespace Utils {

DESCRIBE(Range, FIELDS(Min, Max))
DESCRIBE(RangeInt, FIELDS(Min, Max))

float NormalRandomRange(float min, float max) {
    constexpr int draws = 3;
    float sum = 0;
    for (int i = 0; i < draws; ++i) sum += Engine::Random::Range(min, max);
    return sum / draws;
}

int RandomIndex(size_t count) {
    if (count == 0) throw Error(ErrorKind::OutOfRange, "There is nothing to draw from");
    return Engine::Random::Range(0, static_cast<int>(count));
}

} // namespace Utils
