#pragma once
#include "base/Enum.h"
#include "data/Definition.h"

/// A country that a clan can name as its own (definitions/countries).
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

    /// The region's name as players read it; empty for a value outside the enumeration.
    static std::string ContinentName(Continent continent);

    const std::string& Name() const override { return _countryName; }
    /// The name in the player's language: the one given here in English, the platform's in another language when it
    /// has one.
    std::string DisplayName() const;
    const std::string& CountryName() const { return _countryName; }
    /// In upper case, as clan records hold it; compared exactly.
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

namespace FlagDataExtensions {

/// Those of that continent, in the order given.
std::vector<Ref<FlagData>> OfContinent(const std::vector<Ref<FlagData>>& entries, FlagData::Continent continent);
/// The first whose code equals `countryCode` in upper case; empty when there is none.
Ref<FlagData> Get(const std::vector<Ref<FlagData>>& entries, const std::string& countryCode);

} // namespace FlagDataExtensions
