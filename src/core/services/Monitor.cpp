/*
 * Sends named technical events to the monitoring plug-in, which is created and initialised on the
 * first event outside an editor.
 */
#include "core/services/Monitor.h"

#include "core/services/AndroidUtils.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"

namespace Vexlo::Modules {
namespace {

std::optional<Platform::PluginClass> monitoringWrapper;

ENGINE_ON_RESET([] { monitoringWrapper.reset(); })

} // namespace

void Monitor::LogEvent(const std::string& eventId, const Parameters& parameters) const {
    // Works on a copy, so the parameters of one event do not leak into the defaults of the next.
    Parameters merged = DefaultParameters;
    for (const auto& [key, value] : parameters) merged.Set(key, value);
    MonitoringModule::MonitoringAndroidBinding::LogEvent(Id + "." + eventId, merged);
}

void MonitoringModule::MonitoringAndroidBinding::LogEvent(const std::string& eventName, const Parameters& parameters) {
    if (Engine::Application::IsEditor()) return;
    if (!monitoringWrapper) {
        monitoringWrapper.emplace("com.vexlo.libs.monitoring.engine.MonitoringWrapper");
        monitoringWrapper->Call("Init", Platform::CurrentActivity());
    }
    // The map leaves out empty values, so overriding a default with an empty text removes that
    // entry from the event.
    monitoringWrapper->Call("send", eventName, AndroidUtils::HashMapFromDictionary(parameters));
}

} // namespace Vexlo::Modules
