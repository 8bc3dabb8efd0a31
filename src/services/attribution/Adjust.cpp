/*
 * Forwards the start and the events to the attribution plug-in class, looked up by name for each
 * call.
 */
#include "services/attribution/Adjust.h"

#include "base/Fields.h"
#include "platform/plugins/AttributionStandIn.h"

namespace Vexlo::Modules::AdjustModule {

DESCRIBE(AdjustData, FIELDS(iOSToken, AndroidToken))

void Adjust::Initialize() {
    // Token() gives the Android token, so that is the one passed here.
    Platform::PluginClass(Platform::AttributionStandIn::ClassName)
        .Call("start", AdjustData::Token(), "production", "suppress");
}

void Adjust::LogEvent(const std::string& eventId) {
    Platform::PluginClass(Platform::AttributionStandIn::ClassName).Call("trackEvent", eventId);
}

} // namespace Vexlo::Modules::AdjustModule
