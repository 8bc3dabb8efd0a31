#pragma once
#include <string>
#include <string_view>

namespace Text {

/// The name of a country or region, by its two-letter code, in a language ("pt", "en"): empty when the platform's
/// locale data has no name for it.
std::string CountryName(std::string_view regionCode, std::string_view language);

} // namespace Text
