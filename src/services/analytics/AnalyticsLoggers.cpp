/*
 * Carries events to three outputs: the crash-report plugin, the debug log and the analytics
 * service. The first two send one shared text, while the service logger passes the event id and a
 * converted parameter map through its plugin wrapper. That wrapper exists only after `Initialize`
 * has succeeded outside the editor, and the service logger's other methods test for it first.
 */
#include "services/analytics/AnalyticsLoggers.h"

#include "base/Log.h"
#include "core/services/AndroidUtils.h"
#include "core/services/GDPRHelper.h"
#include "engine/system/Application.h"
#include "services/analytics/AnalyticsData.h"

namespace {

constexpr bool IsDebugBuild = false;

// `separator` stands only between the head and "Params: "; each parameter still ends in a line
// break, so the crash-report text can span lines too.
std::string Describe(const std::string& eventId, const Vexlo::Parameters& parameters, bool timed, char separator) {
    std::string text = fmt::format("Event: {} - Timed: {}{}Params: ", eventId, ToText(timed), separator);
    for (const auto& [key, value] : parameters) text += key + ": " + value.ToString() + "\n";
    return text;
}

} // namespace

void CrashReportAnalyticsLogger::LogEvent(const std::string& eventId, const Vexlo::Parameters& parameters, bool timed) {
    Platform::PluginClass("CrashReport").Call("Log", Describe(eventId, parameters, timed, ' '));
}

namespace Vexlo::Modules::AnalyticsModule {

void ConsoleAnalyticsLogger::LogEvent(const std::string& eventId, const Parameters& parameters, bool timed) {
    Log::Debug("{}", Describe(eventId, parameters, timed, '\n'));
}

void ZircalAnalyticsLogger::Initialize() {
    if (Initialized()) return;
    const std::string& key = AnalyticsData::Data().Key();
    // An empty key is logged but does not stop the start: `Init` still receives it.
    if (key.empty()) Log::Error("Analytics: No service Key provided!");
    if (Engine::Application::IsEditor()) return;

    GDPRHelper::Initialize();
    const Platform::PluginClass wrapper("com.vexlo.libs.analytics.engine.AnalyticsWrapper");
    wrapper.Call("Init", Platform::CurrentActivity(), key, IsDebugBuild);
    // Stored last, so if `Init` throws, `Initialized` stays false and a later call tries again.
    _zircal = wrapper;
}

std::string ZircalAnalyticsLogger::AdId() const {
    // Tested here because the id comes from a separate retriever class, which `Ask` does not
    // cover.
    if (!_zircal) return {};
    const Platform::PluginClass retriever("com.vexlo.libs.analytics.AnalyticsInfoRetriever");
    return retriever.Call<std::string>("getAdvertisingId", Platform::CurrentActivity());
}

std::string ZircalAnalyticsLogger::FirstInstallAppVersion() const {
    // Without the test, the zero that `Ask<int>` falls back to would be reported as a version.
    return _zircal ? ToText(Ask<int>("GetFirstInstallAppVersion")) : "";
}

void ZircalAnalyticsLogger::SetHeaderModifier(const std::string& key, const std::string& value) {
    // A header set before initialisation is dropped, not kept for later.
    if (!_zircal || key.empty()) return;
    _headerModifier.Set(key, value);
    _zircal->Call("SetHeader", AndroidUtils::HashMapFromDictionary(_headerModifier));
}

void ZircalAnalyticsLogger::LogEvent(const std::string& eventId, const Parameters& parameters, bool timed) {
    if (_zircal) _zircal->Call("LogEvent", eventId, AndroidUtils::HashMapFromDictionary(parameters), timed);
}

} // namespace Vexlo::Modules::AnalyticsModule
