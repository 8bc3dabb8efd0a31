#pragma once
#include "base/Enum.h"
#include "engine/assets/DataAsset.h"

/// One server address: "host:port", or the base of a download.
class AddressProvider final : public Engine::DataAsset {
    DESCRIBED(AddressProvider)

public:
    enum class Config { Staging = 0, Production = 1, Development = 2, Local = 3 };

    /// Whatever the environment. A leading "{name}" is replaced by that address of the joined back end.
    std::string Address() const;

private:
    Config _connectTo = Config::Local;
    std::string _production;
};
ENUM_NAMES(AddressProvider::Config, Staging, Production, Development, Local)
