/*
 * Fetches facts about the device from a plug-in class and serves them from a single cached record,
 * while the boot time is asked anew on each call.
 */
#include "core/services/DeviceInfo.h"

#include "engine/system/Application.h"
#include "platform/plugins/PluginClass.h"

namespace {

constexpr const char* RetrieverClass = "com.vexlo.libs.core.DeviceInfoRetriever";

struct Facts {
    std::string model;
    std::string systemVersion;
    bool smart = false;
    int sdkLevel = 0;
};

Facts AskDevice() {
    // No plug-in is called in an editor, so the record keeps its defaults: empty texts, false and
    // 0.
    if (Engine::Application::IsEditor()) return {};
    const Platform::PluginClass device(RetrieverClass);
    return {device.Call<std::string>("getDeviceModel"), device.Call<std::string>("getSystemVersion"),
            device.Call<bool>("isSmart"), device.Call<int>("getSystemSdkInt")};
}

const Facts& Device() {
    // Filled by the first call. If that throws, the static stays uninitialised and the next call
    // asks again.
    static const Facts facts = AskDevice();
    return facts;
}

} // namespace

namespace Vexlo::DeviceInfo {

std::string Model() {
    return Device().model;
}

std::string SystemVersion() {
    return Device().systemVersion;
}

int SystemSdkInt() {
    return Device().sdkLevel;
}

bool Smart() {
    return Device().smart;
}

} // namespace Vexlo::DeviceInfo

DateTime BootTimePlugin::GetUtcBootTime() {
    if (Engine::Application::IsEditor()) return DateTime::UnixEpoch();
    return DateTime::FromUnixMilliseconds(Platform::PluginClass(RetrieverClass).Call<int64_t>("getSystemBootTime"));
}
