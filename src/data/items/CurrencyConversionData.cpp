/*
 * Converts amounts in either direction along one curve; the two member pointers choose which axis
 * is given and which is wanted.
 */
#include "data/items/CurrencyConversionData.h"

#include "base/Log.h"
#include "data/DefinitionFields.h"
#include "data/items/ItemData.h"

#include <cmath>

DESCRIBE(CurrencyConversionData, FIELDS(_fromCurrency, _toCurrency, _conversionCurve))

int CurrencyConversionData::Follow(int amount, float Vector2::* givenAxis, float Vector2::* wantedAxis) const {
    const auto given = static_cast<float>(amount);
    size_t segment = 0;
    while (segment + 1 < _conversionCurve.size() && _conversionCurve[segment].*givenAxis < given) ++segment;
    // Segment 0 has no point before it to start from; a curve with fewer than two points also ends
    // here.
    if (segment == 0) throw Error(ErrorKind::OutOfRange, "The amount lies before the conversion curve");

    const Vector2 start = _conversionCurve[segment - 1];
    const Vector2 end = _conversionCurve[segment];
    const float slope = (end.*wantedAxis - start.*wantedAxis) / (end.*givenAxis - start.*givenAxis);
    Log::Debug("Interval {} coef {}", segment, slope);
    // For points (0,0), (10,5) and (20,15), 15 gives 5 + 5 * 1 = 10, and 3 gives 1.5, rounded up
    // to 2.
    return static_cast<int>(std::ceil(start.*wantedAxis + (given - start.*givenAxis) * slope));
}
