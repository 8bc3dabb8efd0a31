#include "platform/plugins/DeviceStandIns.h"

#include "base/Text.h"
#include "engine/system/Application.h"
#include "engine/system/UserFolders.h"

#include <ctime>
#include <sys/utsname.h>

namespace Platform {
namespace {

constexpr int SdkLevel = 28;

std::string Environment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (const char* value = std::getenv(name); value && *value) return value;
    }
    return {};
}

std::string TimeZoneName() {
    const time_t now = std::time(nullptr);
    tm local{};
    return localtime_r(&now, &local) ? local.tm_zone : "UTC";
}

std::string SystemVersion() {
    utsname system{};
    return uname(&system) == 0 ? system.release : "";
}

} // namespace

std::string DeviceInfoStandIn::OverriddenModel() {
    return Environment({ModelOverride});
}

DeviceInfoStandIn::DeviceInfoStandIn() : StandIn("device") {
    const std::string locale = Environment({"LC_ALL", "LC_MESSAGES", "LANG"}); // such as "pt_BR.UTF-8"
    const std::vector<std::string> parts = Text::Split(locale.substr(0, locale.find_first_of(".@")), '_');
    if (parts.size() == 2) std::tie(language, region) = std::tie(parts[0], parts[1]);

    On("getRegionCode", [this] { return region; });
    On("getLanguageCode", [this] { return language; });
    On("getRegionTimezone", &TimeZoneName);
    On("getDeviceModel", [] { return Model; });
    On("getSystemVersion", &SystemVersion);
    On("getSystemSdkInt", [] { return SdkLevel; });
    On("isSmart", [] { return false; });
    On("getSystemBootTime", &Engine::Application::BootTimeMilliseconds);
}

SystemStandIn::SystemStandIn() : StandIn("system") {
    std::string proxy = Text::Replace(Environment({"http_proxy"}), "http://", "");
    proxy = proxy.substr(0, proxy.find('/'));
    const std::vector<std::string> hostAndPort = Text::Split(proxy, ':');
    if (hostAndPort.size() <= 2) properties["http.proxyHost"] = hostAndPort.front();
    if (hostAndPort.size() == 2) properties["http.proxyPort"] = hostAndPort.back();

    On("getProperty", [this](const Json& arguments) { return properties[arguments.At(0).AsText()]; });
}

ActivityStandIn::ActivityStandIn() : StandIn("activity") {
    On("getPackageName", [] { return PackageName; });
    On("getVersionCode", [] { return VersionCode; });
    On("getFilesDir", [] { return Engine::UserFolders::Data().string(); });
    On("moveTaskToBack", &Engine::Application::Minimize);
}

PLUGIN_STAND_IN(DeviceInfoStandIn)
PLUGIN_STAND_IN(SystemStandIn)
PLUGIN_STAND_IN(ActivityStandIn)

} // namespace Platform
