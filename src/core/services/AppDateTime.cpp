/*
 * Keeps a clock made of the device's time plus a measured offset, and freezes it at the last valid
 * time while that offset is in doubt. Start-up restores a stored offset if the boot moment still
 * matches, then asks both network clocks unless a match server supplies the time. OnFrame polls
 * for their answers and hands the first to TakeMeasurement, which stores the offset along with the
 * boot moment. CheckTime later compares that moment and withdraws the validation if it has moved.
 */
#include "core/services/AppDateTime.h"

#include "base/Fields.h"
#include "core/services/DateChangedDetector.h"
#include "core/utils/Dates.h"
#include "core/utils/PreferenceFlags.h"
#include "platform/backend/BackendFolder.h"

namespace Preferences = Engine::Preferences;

namespace Vexlo {
namespace {

constexpr std::string_view OffsetKey = "AppDateTimeServerOffset";
constexpr std::string_view LatestValidTimeKey = "AppDateTime_LatestValidTime";
constexpr std::string_view EnabledKey = "AppDateTime_IsEnabled";
constexpr TimeSpan LastValidTimeThreshold = TimeSpan::FromTicks(10 * TimeSpan::TicksPerMinute);

} // namespace

DESCRIBE(ClockData, FIELDS(ntpServers, ntpPort, timeEndpoint))
DESCRIBE(AppDateTime, ADDED_BY_CODE)

void AppDateTime::OnCreated() {
    AutoCreateManager::OnCreated();
    const auto offset = TimeSpan::TryParse(Preferences::GetText(OffsetKey));
    if (!offset || !DateChangedDetector::IsDateSameSinceLastValidation()) return;
    _serverOffset = *offset;
    SetValidated(true);
    SaveLastValidTime();
}

void AppDateTime::OnStarted() {
    CheckTime();
    SyncClock();
}

void AppDateTime::OnFrame() {
    // The first measurement clears `_waitingClock`, so a second clock that is ready in the same
    // frame is passed over.
    if (_waitingClock && _ntpClock.Ready()) TakeMeasurement(_ntpClock.ServerTime());
    if (_waitingClock && _httpClock.Ready()) TakeMeasurement(_httpClock.ServerTime());
    // Limits the writing to about once in ten minutes of valid time.
    if (_validated && GetUtcNow() - LastValidTime() > LastValidTimeThreshold) SaveLastValidTime();
}

void AppDateTime::OnPaused(bool paused) {
    if (!paused) {
        if (!_validated) SyncClock();
        CheckTime();
    }
    SaveLastValidTime();
}

void AppDateTime::SetIsEnabled(bool enabled) {
    Utils::PreferencesSetBool(EnabledKey, enabled);
}

bool AppDateTime::IsEnabledInternal() {
    return Utils::PreferencesGetBool(EnabledKey);
}

DateTime AppDateTime::GetUtcNow() {
    return _validated ? Clock::UtcNow() + _serverOffset : LastValidTime();
}

void AppDateTime::SyncClock() {
    if (timeFromMatchServersDoor) return;
    const ClockData& sources = Modules::ModuleData::Held<ClockData>();
    _waitingClock = true;
    _ntpClock.Sync(sources.ntpServers, sources.ntpPort);
    StartRoutine(_httpClock.Sync(Platform::BackendFolder::Resolve(sources.timeEndpoint)));
}

void AppDateTime::CheckTime() {
    if (_validated && !DateChangedDetector::IsDateSameSinceLastValidation()) SetValidated(false);
}

void AppDateTime::TakeMeasurement(DateTime serverTime) {
    // With the server at 12:00:30 and the device at 12:00:00 the offset is 30 seconds; when the
    // device later shows 12:05:00, GetUtcNow gives 12:05:30.
    _serverOffset = serverTime - Clock::UtcNow();
    _waitingClock = false;
    SetValidated(true);
    DateChangedDetector::ValidateDate();
    Preferences::SetText(OffsetKey, _serverOffset.ToString());
    // Must follow SetValidated(true), because saving does nothing while the clock is not
    // validated.
    SaveLastValidTime();
    Preferences::Save();
}

void AppDateTime::SetValidated(bool validated) {
    if (validated != _validated) OnValidationChanged.Raise(validated);
    _validated = validated;
}

DateTime AppDateTime::LastValidTime() {
    // Without a readable stored time, the device's time at the first call is taken and then stays
    // fixed in the cache.
    if (!_latestValidTimeCache)
        _latestValidTimeCache =
            Utils::TryParseDateTimeUTC(Preferences::GetText(LatestValidTimeKey)).value_or(Clock::UtcNow());
    return *_latestValidTimeCache;
}

void AppDateTime::SaveLastValidTime() {
    if (!_validated) return;
    _latestValidTimeCache = GetUtcNow();
    Preferences::SetText(LatestValidTimeKey, Utils::SerializeToDateTimeUTC(*_latestValidTimeCache));
}

} // namespace Vexlo
