#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Ombrial::GFX {

/// Every quality parameter with one value for each tier, and the tiers of known devices.
struct QualityListing {
    template <class T> using Table = std::map<std::string, T, std::less<>>;

    /// Logs why, and gives nothing, when the text is no whole listing.
    static std::optional<QualityListing> Parse(std::string_view text);

    std::string qualityVersionID;
    std::string qualityGameID;
    /// -1 for a listing without parameters.
    int qualityTierCount = 0;
    Table<std::vector<bool>> qualityParametersBoolAll;
    Table<std::vector<int>> qualityParametersIntAll;
    Table<std::vector<float>> qualityParametersFloatAll;
    Table<int> perDeviceQualityExceptions;
    Table<int> perGpuQualityExceptions;
};

} // namespace Ombrial::GFX
