#pragma once
#include <cstdlib>
#include <string>

/// Where a match server runs when its cluster does not say.
inline constexpr const char* DefaultServerRegion = "eu";

/// The region in which this match server runs.
inline std::string ServerRegion() {
    const char* region = std::getenv("TORVANE_QUILLIT_CLUSTER_INFO_REGION");
    return region && *region ? region : DefaultServerRegion;
}

/// Call it before any thread starts.
inline void SetServerRegion(const std::string& region) {
    setenv("TORVANE_QUILLIT_CLUSTER_INFO_REGION", region.c_str(), 1);
}
