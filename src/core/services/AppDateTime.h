#pragma once
#include "core/Singleton.h"
#include "core/services/ModuleData.h"
#include "core/services/NetworkClocks.h"

namespace Vexlo {

/// Where the trusted clock asks for the time.
class ClockData final : public Modules::ModuleData {
    DESCRIBED(ClockData)

public:
    std::vector<std::string> ntpServers;
    int ntpPort = 123;
    /// Answers a GET with Unix seconds.
    std::string timeEndpoint;
};

/// The trusted clock: the device's, corrected by an offset measured against the network. While no offset can be trusted
/// it stands still at the last time that was known to be valid.
class AppDateTime final : public AutoCreateManager<AppDateTime> {
    ENGINE_COMPONENT(AppDateTime)

public:
    /// Raised with the new value, before `Validated` has it.
    static inline Event<bool> OnValidationChanged;

    /// The application object starts the clock. Without it, `UtcNow` is the device's time.
    static void Initialize() { Create(); }
    static DateTime UtcNow() { return IsValid() ? Instance()->GetUtcNow() : Clock::UtcNow(); }
    static bool Validated() { return IsValid() && Instance()->_validated; }
    static bool Invalid() { return !Validated(); }

    /// The clock is always on. The switch is only stored.
    static bool IsEnabled() { return true; }
    static void SetIsEnabled(bool enabled);
    static bool IsEnabledInternal();

    /// A match server learns the back end's time over its own connection there, on each connection, instead of from
    /// the web door: it then sends no HTTP request, and never loads the HTTP library.
    static void TakeTimeFromMatchServersDoor() { timeFromMatchServersDoor = true; }
    static bool TimeFromMatchServersDoor() { return timeFromMatchServersDoor; }

    DateTime GetUtcNow();
    /// Asks both clocks; the first answer is taken.
    void SyncClock();
    /// The trusted time, as a server has just told it.
    void Measured(DateTime serverTime) { TakeMeasurement(serverTime); }
    /// Stops trusting the offset if the device's clock has been set.
    void CheckTime();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnPaused(bool paused) override;

private:
    void TakeMeasurement(DateTime serverTime);
    void SetValidated(bool validated);
    DateTime LastValidTime();
    void SaveLastValidTime();

    static inline bool timeFromMatchServersDoor = false;

    Core::Ntp::NtpClock _ntpClock;
    Core::Ntp::HTTPClock _httpClock;
    /// The trusted time less the device's.
    TimeSpan _serverOffset;
    bool _waitingClock = false;
    bool _validated = false;
    std::optional<DateTime> _latestValidTimeCache;
};

} // namespace Vexlo
