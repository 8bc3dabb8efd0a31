/*
 * Turns parameters into the JSON map of texts that plug-ins take, and reaches the running
 * application through the activity class, from which it reads the package name.
 */
#include "core/services/AndroidUtils.h"

namespace Vexlo::AndroidUtils {

Platform::PluginValue HashMapFromDictionary(const Parameters& parameters) {
    Json map = Json::Object();
    for (const auto& [key, value] : parameters) {
        if (!key.empty() && !value.ToString().empty()) map.Set(key, value.ToString());
    }
    return map;
}

Platform::PluginClass Activity() {
    return Platform::PluginClass("android.app.Activity");
}

std::string PackageName() {
    return Activity().Call<std::string>("getPackageName");
}

} // namespace Vexlo::AndroidUtils
