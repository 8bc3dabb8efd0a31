#pragma once
#include "core/services/Parameters.h"

namespace Vexlo::Modules {

/// A named channel of technical events.
class Monitor {
public:
    explicit Monitor(std::string id, Parameters defaultParameters = {})
        : Id(std::move(id)), DefaultParameters(std::move(defaultParameters)) {}

    /// Sends "Id.eventId" with the default parameters, which `parameters` add to and override.
    void LogEvent(const std::string& eventId, const Parameters& parameters = {}) const;

    std::string Id;
    Parameters DefaultParameters;
};

namespace MonitoringModule::MonitoringAndroidBinding {

/// The first event starts the plug-in, and throws if that fails.
void LogEvent(const std::string& eventName, const Parameters& parameters);

} // namespace MonitoringModule::MonitoringAndroidBinding
} // namespace Vexlo::Modules
