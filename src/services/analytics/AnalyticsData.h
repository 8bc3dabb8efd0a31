#pragma once
#include "core/services/ModuleData.h"

#include <vector>

namespace Vexlo::Modules::AnalyticsModule {

class AnalyticsData final : public ModuleData {
    DESCRIBED(AnalyticsData)

public:
    struct AnalyticsLogger {
        DESCRIBED(AnalyticsLogger)
        /// The full class name, with dots.
        std::string Logger;
        bool Enable = false;
    };

    static AnalyticsData& Data() { return Held<AnalyticsData>(); }
    const std::string& Key() const { return AndroidKey; }

    std::string AndroidKey;
    std::string iOSKey;
    /// Events reach them in this order.
    std::vector<AnalyticsLogger> AvailableAnalyticsLoggers;
    int iOSLogLevel = 3;
};

} // namespace Vexlo::Modules::AnalyticsModule
