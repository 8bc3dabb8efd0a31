/*
 * Chooses a quality tier for the device and serves that tier's parameter values to other systems.
 * LoadQualitySettings parses a listing and estimates the device's tier from it; ApplyQualityTier
 * then settles the current tier, copies its values into three flat tables and raises
 * OnQualityUpdate, upon which listeners can read them through the GetQualityParameter functions.
 * Loading alone changes no table, so an apply has to follow. The functions work on one shared
 * state, which an engine reset empties along with the listeners.
 */
#include "presentation/quality/QualityDataConfig.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/FrameLoop.h"
#include "platform/plugins/DeviceStandIns.h"
#include "presentation/quality/QualityListing.h"

#include <set>

namespace Ombrial::GFX {

DESCRIBE(QualityDataConfig, OPTIONAL(localQualityListing), FIELDS(emulationQualityTier))

namespace {

template <class T> using Table = QualityListing::Table<T>;

struct State {
    QualityListing listing;
    Table<bool> qualityParametersBool;
    Table<int> qualityParametersInt;
    Table<float> qualityParametersFloat;
    int deviceTier = 0;
    int currentTier = 0;
    // Empty means that the device's own tier applies.
    std::optional<int> desiredTier;
    Ref<QualityDataConfig> m_data;
    /// The parameters asked for without a value, logged once for each system: some ask every frame, and a match
    /// server, which draws nothing, has no listing.
    std::set<std::string, std::less<>> undefinedReported;
} state;

/// Not part of the state, so that it never comes back to a number that a reader kept from before a reset.
uint64_t parametersVersion = 1;

ENGINE_ON_RESET([] {
    state = {};
    ++parametersVersion;
    QualityDataConfig::OnQualityUpdate.Clear();
})

/// Every desktop is one model to the listing, except that those without a graphics processor are another.
std::string DeviceModel() {
    if (std::string model = Platform::DeviceInfoStandIn::OverriddenModel(); !model.empty()) return model;
    const Engine::RenderDevice& device = Engine::RenderDevice::Current();
    const bool isAccelerated = device.Draws() && !device.IsSoftware();
    return std::string(Platform::DeviceInfoStandIn::Model) + (isAccelerated ? "" : " (software renderer)");
}

int ClampToListing(int tier) {
    return std::clamp(tier, 0, QualityDataConfig::GetMaxQualityTier());
}

template <class T> Table<T> ValuesAt(const Table<std::vector<T>>& all, int tier) {
    Table<T> values;
    // `at` throws if a parameter lists fewer values than the tier needs. With values 30, 60 and
    // tier 1, the table gets 60.
    for (const auto& [name, perTier] : all) values[name] = perTier.at(tier);
    return values;
}

template <class T>
T Parameter(const Table<T>& table, std::string_view kind, std::string_view name, std::string_view system, T fallback) {
    if (const auto found = table.find(name); found != table.end()) return found->second;
    // Some ask every frame: the key is built in place.
    static std::string key;
    // The key leaves out `kind`, so a name missing both as boolean and as integer is logged once
    // for a system. The buffer is static, so calls must not run concurrently.
    key.assign(system).append("/").append(name);
    if (state.undefinedReported.insert(key).second)
        Log::Info("System \"{}\" trying to access undefined {} quality parameter \"{}\" ", system, kind, name);
    return fallback;
}

} // namespace

Ref<QualityDataConfig> QualityDataConfig::Data() {
    // A load that yields nothing is tried again at the next call.
    if (!state.m_data) state.m_data = Load<QualityDataConfig>();
    return state.m_data;
}

std::optional<std::string> QualityDataConfig::GetBuiltInQualitySettingsJson() {
    if (!Data() || !Data()->localQualityListing) return std::nullopt;
    return Data()->localQualityListing->text;
}

void QualityDataConfig::StartRestartQualitySystem() {
    const std::optional<std::string> text = GetBuiltInQualitySettingsJson();
    if (!text) return Log::Error("Error starting quality manager. Quality settings could not be loaded.");
    LoadQualitySettings(text);
    Log::Info("Quality selected {}", GetDeviceQualityTier());
    ApplyQualityTier();
}

bool QualityDataConfig::LoadQualitySettings(const std::optional<std::string>& qualitySettingsFileContent) {
    if (!qualitySettingsFileContent) return false;
    std::optional<QualityListing> listing = QualityListing::Parse(*qualitySettingsFileContent);
    // Nothing has been changed yet, so text that fails to parse leaves the previous listing in
    // force.
    if (!listing) return false;
    state.listing = std::move(*listing);
    // Has to follow the move above, because the estimate reads the exceptions and the tier count
    // from `state.listing`.
    state.deviceTier = EstimateDeviceQualityTier();
    state.currentTier = 0;
    return true;
}

int QualityDataConfig::EstimateDeviceQualityTier() {
    const std::string model = DeviceModel(), gpu = Engine::RenderDevice::Current().Name();
    Log::Info("Checking quality for {} / {}", model, gpu);
    // A model exception beats one for the graphics processor, and a device in neither list gets
    // tier 0. An exception beyond the listing is clamped: 5 with three tiers becomes 2.
    if (state.listing.perDeviceQualityExceptions.contains(model)) {
        Log::Info("select quality device exception{} / {}", model, gpu);
        return ClampToListing(state.listing.perDeviceQualityExceptions.at(model));
    }
    if (state.listing.perGpuQualityExceptions.contains(gpu)) {
        Log::Info("select quality gpu exception{} / {}", model, gpu);
        return ClampToListing(state.listing.perGpuQualityExceptions.at(gpu));
    }
    Log::Info("select quality default unknow device{} / {}", model, gpu);
    return 0;
}

void QualityDataConfig::ApplyQualityTier() {
    // A stored tier may come from a listing that had more of them.
    state.currentTier = ClampToListing(state.desiredTier.value_or(state.deviceTier));
    state.qualityParametersBool = ValuesAt(state.listing.qualityParametersBoolAll, state.currentTier);
    state.qualityParametersInt = ValuesAt(state.listing.qualityParametersIntAll, state.currentTier);
    state.qualityParametersFloat = ValuesAt(state.listing.qualityParametersFloatAll, state.currentTier);
    // Tables and version are complete before listeners run, so what they read belongs to the new
    // tier.
    ++parametersVersion;
    OnQualityUpdate.Raise();
}

int QualityDataConfig::GetMaxQualityTier() {
    // Stays at 0 for an empty listing, which keeps the range in ClampToListing valid.
    return std::max(0, state.listing.qualityTierCount - 1);
}

int QualityDataConfig::GetDeviceQualityTier() {
    return state.deviceTier;
}

int QualityDataConfig::GetCurrentQualityTier() {
    return state.currentTier;
}

void QualityDataConfig::ChangeQuality(std::optional<int> tier) {
    // Caps the request at the device's tier: 3 on a tier 1 device becomes 1. No value clears the
    // wish and returns to the device's tier.
    ChangeQualityUnsafe(tier ? std::optional(std::min(*tier, state.deviceTier)) : std::nullopt);
}

void QualityDataConfig::ChangeQualityUnsafe(std::optional<int> tier) {
    // Only the listing limits this one, so a tier above the device's is possible.
    state.desiredTier = tier ? std::optional(ClampToListing(*tier)) : std::nullopt;
    ApplyQualityTier();
}

void QualityDataConfig::PreloadDeiredTier(std::optional<int> tier) {
    // Stored as given and not applied, so it can be set before a listing is loaded;
    // ApplyQualityTier clamps it.
    state.desiredTier = tier;
}

bool QualityDataConfig::GetQualityParameterBool(std::string_view parameterName, std::string_view systemIdentifier,
                                                bool defaultValue) {
    return Parameter(state.qualityParametersBool, "boolean", parameterName, systemIdentifier, defaultValue);
}

int QualityDataConfig::GetQualityParameterInt(std::string_view parameterName, std::string_view systemIdentifier,
                                              int defaultValue) {
    return Parameter(state.qualityParametersInt, "integer", parameterName, systemIdentifier, defaultValue);
}

uint64_t QualityDataConfig::ParametersVersion() {
    // Rises at each apply and reset, so a reader can keep a parameter and ask again only when this
    // number differs.
    return parametersVersion;
}

float QualityDataConfig::GetQualityParameterFloat(std::string_view parameterName, std::string_view systemIdentifier,
                                                  float defaultValue) {
    return Parameter(state.qualityParametersFloat, "float", parameterName, systemIdentifier, defaultValue);
}

} // namespace Ombrial::GFX
