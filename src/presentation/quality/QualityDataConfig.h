#pragma once
#include "base/Event.h"
#include "base/TypeInfo.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"

namespace Ombrial::GFX {

using QualityEvent = Event<>;

/// Decides how much graphics work the device does. A listing gives each named parameter one value for each tier, tier 0
/// being the cheapest; systems read theirs whenever `OnQualityUpdate` is raised.
class QualityDataConfig final : public Engine::DataAsset {
    DESCRIBED(QualityDataConfig)

public:
    /// Empty when the package has none.
    static Ref<QualityDataConfig> Data();
    /// The resource named after `T`.
    template <class T> static Ref<T> Load() { return Engine::Resources::Load<T>(RecordType<T>().name); }
    static std::optional<std::string> GetBuiltInQualitySettingsJson();

    /// Loads the packaged listing and applies the chosen tier, or else the device's.
    static void StartRestartQualitySystem();
    /// Changes nothing unless the whole listing is accepted. It applies no tier.
    static bool LoadQualitySettings(const std::optional<std::string>& qualitySettingsFileContent);
    static int EstimateDeviceQualityTier();
    static void ApplyQualityTier();

    static int GetMaxQualityTier();
    static int GetDeviceQualityTier();
    static int GetCurrentQualityTier();

    /// Applies a tier up to the device's; without one, the device's.
    static void ChangeQuality(std::optional<int> tier);
    /// The same, up to the highest of the listing.
    static void ChangeQualityUnsafe(std::optional<int> tier);
    /// Notes the user's stored tier for the start, without applying it.
    static void PreloadDeiredTier(std::optional<int> tier);

    /// `systemIdentifier` names the reader in the log when the current tier lacks the parameter.
    static bool GetQualityParameterBool(std::string_view parameterName, std::string_view systemIdentifier,
                                        bool defaultValue);
    static int GetQualityParameterInt(std::string_view parameterName, std::string_view systemIdentifier,
                                      int defaultValue);
    static float GetQualityParameterFloat(std::string_view parameterName, std::string_view systemIdentifier,
                                          float defaultValue);
    /// Changes whenever the parameters may have, so that what asks every frame can keep what it read until then.
    /// Never 0.
    static uint64_t ParametersVersion();

    static inline QualityEvent OnQualityUpdate;

    Ref<Engine::TextAsset> localQualityListing;
    /// Kept in the asset; nothing reads it.
    int emulationQualityTier = 0;
};

} // namespace Ombrial::GFX
