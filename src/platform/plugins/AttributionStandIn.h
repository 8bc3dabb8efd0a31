#pragma once
#include "platform/plugins/StandIn.h"

namespace Platform {

/// Writes install-attribution events to its journal.
class AttributionStandIn final : public StandIn {
public:
    static constexpr const char* ClassName = "attribution.Sdk";
    AttributionStandIn();
};

} // namespace Platform
