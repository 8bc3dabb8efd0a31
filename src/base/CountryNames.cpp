/*
 * Looks up a region's display name through ICU and returns it as UTF-8, or an empty string on
 * failure.
 */
#include "base/CountryNames.h"

#include <array>

#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace Text {

std::string CountryName(std::string_view regionCode, std::string_view language) {
    // ICU wants a locale, so the region is joined to the undetermined language: "BR" becomes
    // "und_BR".
    const std::string locale = "und_" + std::string(regionCode), display(language);
    std::array<UChar, 128> name{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayCountry(locale.c_str(), display.c_str(), name.data(),
                                                  static_cast<int32_t>(name.size()), &status);
    // Without a name, the locale data gives the code back.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0) return {};
    // A UTF-16 unit takes at most three bytes in UTF-8, so 128 units need at most 384.
    std::array<char, 512> text{};
    int32_t written = 0;
    u_strToUTF8(text.data(), static_cast<int32_t>(text.size()), &written, name.data(), length, &status);
    if (U_FAILURE(status)) return {};
    std::string result(text.data(), static_cast<size_t>(written));
    return result == regionCode ? std::string() : result;
}

} // namespace Text
