/*
 * Gives countries their display names and searches lists of them by continent or code. The
 * searches skip empty references in the list.
 */
#include "data/FlagData.h"

#include "base/CountryNames.h"
#include "base/Fields.h"
#include "base/Text.h"
#include "core/localization/LocalizationManager.h"

DESCRIBE(FlagData, FIELDS(_countryName, _countryCode, _continent, _enemys))

std::string FlagData::ContinentName(Continent continent) {
    // Without a default label, a compiler that checks enumeration switches can point out a new
    // continent that has no name here.
    switch (continent) {
    case Continent::Europe: return "Europe";
    case Continent::AfricaMiddleEastAndIndia: return "Africa Middle East and India";
    case Continent::LatinAmericaAndTheCaribbean: return "Latin America and the Caribbean";
    case Continent::AsiaPacific: return "Asia Pacific";
    case Continent::UnitedStatesCanadaAndPuertoRico: return "United States, Canada and Puerto Rico";
    }
    return "";
}

std::string FlagData::DisplayName() const {
    const std::string& language = Vexlo::Modules::LocalizationManager::CurrentLanguage();
    // English uses the definition's own name and never asks the platform.
    if (language == "en") return _countryName;
    std::string local = Text::CountryName(_countryCode, language);
    // The platform may have no name for this code or language; the English one then stands in.
    return local.empty() ? _countryName : local;
}

namespace FlagDataExtensions {

std::vector<Ref<FlagData>> OfContinent(const std::vector<Ref<FlagData>>& entries, FlagData::Continent continent) {
    std::vector<Ref<FlagData>> found;
    for (const Ref<FlagData>& entry : entries)
        if (entry && entry->FlagContinent() == continent) found.push_back(entry);
    return found;
}

Ref<FlagData> Get(const std::vector<Ref<FlagData>>& entries, const std::string& countryCode) {
    // Only the argument is converted: "fr" finds an entry stored as "FR", but an entry stored as
    // "fr" would not match.
    const std::string code = Text::ToUpper(countryCode);
    for (const Ref<FlagData>& entry : entries)
        if (entry && entry->Code() == code) return entry;
    return nullptr;
}

} // namespace FlagDataExtensions
