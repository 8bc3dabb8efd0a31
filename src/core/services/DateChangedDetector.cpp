/*
 * Stores the moment of boot in the preferences and later compares the present one with it. A shift
 * of less than ten seconds either way counts as unchanged; a stored text that does not parse
 * counts as changed.
 */
#include "core/services/DateChangedDetector.h"

#include "core/services/DeviceInfo.h"
#include "engine/assets/Preferences.h"

namespace DateChangedDetector {
namespace {

constexpr std::string_view BootTimeKey = "AppDateTimeBoot";
constexpr double ThresholdSeconds = 10;

} // namespace

void ValidateDate() {
    Engine::Preferences::SetText(BootTimeKey, BootTimePlugin::GetUtcBootTime().ToIso());
}

bool IsDateSameSinceLastValidation() {
    const auto trusted = DateTime::TryParseIso(Engine::Preferences::GetText(BootTimeKey));
    return trusted && std::abs((BootTimePlugin::GetUtcBootTime() - *trusted).TotalSeconds()) < ThresholdSeconds;
}

} // namespace DateChangedDetector
