/*
 * Reports the device's hardware and graphics limits, and the outcome of loading content. The load
 * handlers choose an event name by whether the content was downloaded, add their own id or name,
 * and pass on to one helper that appends the statistics, so these events share the same
 * measurement keys. No state is kept between calls.
 */
#include "services/analytics/DeviceEvents.h"

#include "core/services/DeviceInfo.h"
#include "engine/render/DeviceFacts.h"
#include "engine/render/RenderDevice.h"
#include "platform/SystemInfo.h"
#include "services/analytics/Analytics.h"

namespace Analytics {
namespace {

// Takes the parameters by value, so the caller's list can be extended here without a copy at each
// call.
void SendLoadEvent(const std::string& eventId, Parameters parameters, const AssetLoadStats& stats) {
    parameters.Add("StatusCode", stats.StatusCode);
    // Ticks are divided down, so the event carries milliseconds.
    parameters.Add("Duration", stats.Duration.Ticks() / TimeSpan::TicksPerMillisecond);
    parameters.Add("DownloadedBytes", stats.DownloadedBytes);
    parameters.Add("IsBackground", stats.IsBackground);
    SendEvent(eventId, parameters);
}

} // namespace

// Reads the current render device and its facts, so the graphics values are those of the moment of
// the call.
void LogDeviceSettings() {
    namespace SystemInfo = Platform::SystemInfo;
    const Engine::RenderDevice& device = Engine::RenderDevice::Current();
    const Engine::DeviceFacts& graphics = Engine::DeviceFacts::Current();
    // What OpenGL ES 3.0 guarantees is there whenever anything draws; what it lacks is never used.
    const bool draws = device.Draws();
    // Several values are constants and not measurements: the graphics memory is sent as 0, and
    // multithreading and compute shaders as false. The closing `true` is the one-time flag.
    SendEvent("DeviceSettings",
              {{"deviceModel", Vexlo::DeviceInfo::Model()},
               {"operatingSystem", SystemInfo::OperatingSystem()},
               {"systemMemorySize", SystemInfo::MemoryMegabytes()},
               {"processorCount", SystemInfo::ProcessorCount()},
               {"processorFrequency", SystemInfo::ProcessorMegahertz()},
               {"processorType", SystemInfo::ProcessorName()},
               {"supportsInstancing", draws},
               {"supportsShadows", draws},
               {"graphicsDeviceName", device.Name()},
               {"graphicsDeviceType", graphics.api},
               {"graphicsDeviceVendor", graphics.vendor},
               {"graphicsDeviceVersion", graphics.version},
               {"graphicsMemorySize", 0},
               {"graphicsMultiThreaded", false},
               {"graphicsShaderLevel", graphics.shaderLevel},
               {"maxTextureSize", graphics.maxTextureSize},
               {"maxCubemapSize", graphics.maxCubeSize},
               {"supports2DArrayTextures", draws},
               {"supports3DRenderTextures", draws},
               {"supports3DTextures", draws},
               {"supportedRenderTargetCount", graphics.maxTargets},
               {"supportsComputeShaders", false},
               {"supportsCubemapArrayTextures", false},
               {"supportsSeparatedRenderTargetsBlend", false}},
              true);
}

void OnAssetsDataLoaded(const AssetSystem::AssetsDataId& id, const AssetLoadStats& stats) {
    // Unlike bundles, data is reported from either source; only the event name tells a download
    // from a local load.
    SendLoadEvent(stats.IsDownload ? "AssetsDataDownloaded" : "AssetsDataLoaded", {{"Id", id}}, stats);
}

void OnAssetsDataLoadError(const AssetSystem::AssetsDataId& id, const AssetLoadStats& stats,
                           const std::exception_ptr& failure) {
    // The exception travels as its message text, beside the same statistics as a success.
    SendLoadEvent(stats.IsDownload ? "AssetsDataDownloadError" : "AssetsDataLoadError",
                  {{"Id", id}, {"Error", MessageOf(failure)}}, stats);
}

void OnAssetBundleLoaded(const std::string& name, const AssetLoadStats& stats) {
    // The test is on success only; `OnAssetBundleLoadError` reports a failure from the cache too.
    if (stats.IsDownload) SendLoadEvent("AssetBundleDownloaded", {{"Name", name}}, stats);
}

void OnAssetBundleLoadError(const std::string& name, const AssetLoadStats& stats, const std::exception_ptr& failure) {
    // A failed download and a failed local load get separate names, so they can be counted apart.
    SendLoadEvent(stats.IsDownload ? "AssetBundleDownloadError" : "AssetBundleLoadError",
                  {{"Name", name}, {"Error", MessageOf(failure)}}, stats);
}

} // namespace Analytics
