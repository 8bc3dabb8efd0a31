#pragma once
#include "core/services/ModuleData.h"

namespace Vexlo::Modules::DRAVOModule {

/// The configuration of the player-id module.
class DRAVOData final : public ModuleData {
    DESCRIBED(DRAVOData)

public:
    static DRAVOData& Data() { return Held<DRAVOData>(); }

    int iOSLogLevel = 3;
};

} // namespace Vexlo::Modules::DRAVOModule
