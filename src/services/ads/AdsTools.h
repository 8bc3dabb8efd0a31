#pragma once
#include "base/Format.h"
#include "core/services/Parameters.h"
#include "engine/routines/Routine.h"
#include "services/ads/AdsTypes.h"

namespace Engine {
class Component;
}

// The ads mediation's small utilities: the one-time executor, the provider blacklist, the ads analytics and the log.

namespace Vexlo::Modules {

/// Seconds of real time, read from the engine's clock, so that tests drive it.
class Stopwatch {
public:
    Stopwatch();
    int64_t ElapsedMilliseconds() const;

private:
    double _start;
};

/// Runs an action at most once: the first of a delayed run, an immediate run or a stop wins.
class OneTimeExecutor : public std::enable_shared_from_this<OneTimeExecutor> {
public:
    explicit OneTimeExecutor(Engine::Component& behaviour);

    /// Waits `delay` seconds of game time on the host, starting at the dispatcher's next step.
    std::shared_ptr<OneTimeExecutor> ExecuteWithDelay(std::function<void()> action, float delay);
    std::shared_ptr<OneTimeExecutor> Execute(const std::function<void()>& action);
    /// True when it had not stopped before.
    bool Stop();

    bool didStop = false;

private:
    /// Waits out the whole delay even once stopped, and then runs the action unless something else won first.
    static Routine WaitRoutine(std::shared_ptr<OneTimeExecutor> executor, std::function<void()> action, float delay);

    Ref<Engine::Component> _behaviour;
};

using Executor = std::shared_ptr<OneTimeExecutor>;

/// Providers asked to cache that have not answered, until a hard timeout.
class ProviderBlacklist {
public:
    static constexpr int DEFAULT_HARD_TIMEOUT = 600;

    void Add(const std::string& providerId, int hardTimeout);
    void Remove(const std::string& providerId) { blacklist.erase(providerId); }
    void Clear() { blacklist.clear(); }
    bool IsBlacklisted(const std::string& providerId, int hardTimeout);

    std::map<std::string, Stopwatch> blacklist;
};

/// Every step of the mediation as an "ads:" analytics event.
namespace AdsAnalytics {

enum class AdEvent {
    CacheRequest,
    CacheSuccess,
    CacheFail,
    Timeout,
    ViewOpportunity,
    ViewRequest,
    ViewError,
    ViewStart,
    ViewClick,
    ViewClose,
    ViewReward,
    ViewNoReward
};

inline constexpr const char* PROVIDER_KEY = "provider";
inline constexpr const char* PROVIDER_PLACEMENT_KEY = "provider_placement";
inline constexpr const char* IN_GAME_LOCATION_KEY = "in_game_location";
inline constexpr const char* TYPE_KEY = "type";
inline constexpr const char* COUNTRY_KEY = "country";
inline constexpr const char* REQUEST_DURATION_KEY = "requestDuration";
inline constexpr const char* VIEW_DURATION_KEY = "viewDuration";
inline constexpr const char* WATERFALL_POSITION_KEY = "waterfallPosition";
inline constexpr const char* WATERFALL_SIZE_KEY = "waterfallSize";
inline constexpr const char* CONFIGURED_TIMEOUT_KEY = "configuredTimeout";

std::string EventCode(AdEvent adEvent);
/// Throws "Ad type not found" for a value outside the types.
std::string AdTypeCode(AdType adType);
/// Throws "Provider not found" for an id that no known network has.
std::string ProviderCode(const std::string& providerId);

void LogEvent(AdEvent adEvent, AdType adType, const AttributedProvider* attrProvider,
              const std::string& analyticsLocation, Parameters customParams = {});
void LogCacheRequest(const AttributedProvider& attrProvider);
void LogCacheSuccess(const AttributedProvider& attrProvider, int64_t requestDuration, int position, int size);
void LogCacheFail(const AttributedProvider& attrProvider, int64_t requestDuration, int position, int size);
void LogTimeout(const AttributedProvider* attrProvider, int64_t configuredTimeout);
void LogViewOpportunity(AdType adType, const std::string& analyticsLocation);
void LogViewRequest(const AttributedProvider& attrProvider, const std::string& analyticsLocation);
void LogViewError(const AttributedProvider& attrProvider, const std::string& location, int64_t viewDuration,
                  int position, int size);
void LogViewStart(const AttributedProvider& attrProvider, const std::string& location, int64_t viewDuration,
                  int position, int size);
void LogViewClick(const AttributedProvider& attrProvider, const std::string& location, int position, int size);
void LogViewClose(const AttributedProvider& attrProvider, const std::string& location, int64_t viewDuration,
                  int position, int size);
void LogViewReward(const AttributedProvider& attrProvider, const std::string& location, int position, int size);
void LogViewNoReward(const AttributedProvider& attrProvider, const std::string& location, int position, int size);

} // namespace AdsAnalytics

/// The ads log: console lines, written only while `Ads::LogsEnabled`.
namespace AdsLogger {

std::string GetLogType(AdType adType);
void Log(const std::string& message);
void Log(AdType adType, const std::string& message);
template <class... Args> void LogFormat(std::string_view format, const Args&... args) {
    Log(Format(format, args...));
}
template <class... Args> void LogFormat(AdType adType, std::string_view format, const Args&... args) {
    Log(adType, Format(format, args...));
}
void Warning(const std::string& message);
template <class... Args> void LogWarningFormat(std::string_view format, const Args&... args) {
    Warning(Format(format, args...));
}
template <class... Args> void LogWarningFormat(AdType adType, std::string_view format, const Args&... args) {
    Warning(GetLogType(adType) + Format(format, args...));
}

} // namespace AdsLogger

} // namespace Vexlo::Modules
