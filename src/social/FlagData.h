#pragma once
#include "base/Enum.h"
#include "data/Definition.h"

/// A country that a clan can name as its own.
class FlagData final : public Definition {
    DESCRIBED(FlagData)

public:
    enum class Continent {
        Europe,
        AfricaMiddleEastAndIndia,
        LatinAmericaAndTheCaribbean,
        AsiaPacific,
        UnitedStatesCanadaAndPuertoRico
    };

    const std::string& CountryName() const { return _countryName; }
    /// In upper case, as clan records hold it.
    const std::string& Code() const { return _countryCode; }
    Continent FlagContinent() const { return _continent; }
    const std::vector<Ref<FlagData>>& Enemys() const { return _enemys; }

private:
    std::string _countryName, _countryCode;
    Continent _continent = Continent::Europe;
    std::vector<Ref<FlagData>> _enemys;
};

ENUM_NAMES(FlagData::Continent, Europe, AfricaMiddleEastAndIndia, LatinAmericaAndTheCaribbean, AsiaPacific,
           UnitedStatesCanadaAndPuertoRico)
