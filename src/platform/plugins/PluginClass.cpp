#include "platform/plugins/PluginClass.h"

#include "platform/plugins/StandIn.h"

namespace Platform {

PluginValue CurrentActivity() {
    return "activity";
}

PluginClass::PluginClass(std::string className) : _className(std::move(className)) {
    StandIn::Named(_className);
}

PluginValue PluginClass::Invoke(const std::string& method, const Json& arguments) const {
    return StandIn::Named(_className).Invoke(method, arguments);
}

} // namespace Platform
