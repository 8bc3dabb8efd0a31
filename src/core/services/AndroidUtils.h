#pragma once
#include "core/services/Parameters.h"
#include "platform/plugins/PluginClass.h"

namespace Vexlo::AndroidUtils {

/// The map of texts that plug-ins take. Entries whose key or value is empty are left out.
Platform::PluginValue HashMapFromDictionary(const Parameters& parameters);

/// The running application: "getPackageName", "getVersionCode", "getFilesDir", "moveTaskToBack".
Platform::PluginClass Activity();
std::string PackageName();

} // namespace Vexlo::AndroidUtils
