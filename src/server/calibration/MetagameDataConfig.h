#pragma once
#include "engine/assets/DataAsset.h"

class AddressProvider;

/// Where newer calibration files come from, and how they are cached. `Calibration::Files` lists the packaged ones.
class MetagameDataConfig final : public Engine::DataAsset {
    DESCRIBED(MetagameDataConfig)

public:
    static MetagameDataConfig& Data();

    /// A file's address is this and its hash.
    std::string DownloadUrl() const;
    /// Changing it only turns cached files into misses.
    const std::string& CachePassword() const { return _cachePassword; }

    /// The SHA-1 of the bytes, as 40 lower-case hexadecimal digits.
    static std::string GetChecksum(std::string_view file);

private:
    Ref<AddressProvider> _downloadUrlProvider;
    std::string _cachePassword;
};
