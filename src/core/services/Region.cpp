#include "core/services/Region.h"

#include "base/Fields.h"
#include "platform/plugins/PluginClass.h"

namespace Vexlo {

DESCRIBE(Region, ADDED_BY_CODE)

void Region::Read() {
    const Platform::PluginClass device("com.vexlo.libs.core.DeviceInfoRetriever");
    _id = device.Call<std::string>("getRegionCode");
    _locale = device.Call<std::string>("getLanguageCode");
    _timeZone = device.Call<std::string>("getRegionTimezone");
}

} // namespace Vexlo
