#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/math/Vector.h"

#include <vector>

class CurrencyItemData;

/// An exchange rate along a line of points that ascend in both amounts. Results round up. Past the last point the last
/// segment goes on; an amount at or below the first point throws `OutOfRange`.
class CurrencyConversionData final : public Engine::DataAsset {
    DESCRIBED(CurrencyConversionData)

public:
    Ref<CurrencyItemData> FromCurrency() const { return _fromCurrency; }
    Ref<CurrencyItemData> ToCurrency() const { return _toCurrency; }
    int Convert(int from) const { return Follow(from, &Vector2::x, &Vector2::y); }
    int ConvertReverse(int to) const { return Follow(to, &Vector2::y, &Vector2::x); }

private:
    int Follow(int amount, float Vector2::* givenAxis, float Vector2::* wantedAxis) const;

    Ref<CurrencyItemData> _fromCurrency, _toCurrency;
    std::vector<Vector2> _conversionCurve;
};
