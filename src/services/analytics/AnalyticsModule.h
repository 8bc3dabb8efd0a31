#pragma once
#include "base/DateTime.h"
#include "core/Singleton.h"
#include "services/analytics/AnalyticsLoggers.h"

#include <typeindex>
#include <unordered_set>

namespace Vexlo::Modules {

/// The one place through which analytics events leave the process: it hands each to all of its loggers.
/// Game code sends through the facade, services/analytics/Analytics.h.
class Analytics final : public AutoCreateManager<Analytics> {
    ENGINE_COMPONENT(Analytics)

public:
    static inline bool Initialized = false;

    /// Creates the loggers that `AnalyticsData` names. A service logger given here takes the place of the named one.
    static void Initialize(std::shared_ptr<AnalyticsModule::IZircal> zircal = nullptr);
    /// The application-load step's start of the module.
    static void InitializeOnLoadMethod() { Initialize(); }
    /// Ignored when a logger of its class is registered.
    static void AddLogger(std::shared_ptr<AnalyticsModule::IAnalyticsLogger> logger);

    /// A logger that throws ends the delivery.
    static void LogEvent(const std::string& eventId, const Parameters& parameters = {}, bool oneTime = false);
    static void SetHeaderModifier(const std::string& key, const ParameterValue& value);
    static void LogMonitorEvent(const std::string& eventId, const Parameters& parameters = {});
    static bool IsEnabled() { return true; }

    // The service logger's facts; empty without one.
    static std::string AdId() { return Fact(&IZircal::AdId); }
    static std::string ActivationDate() { return Fact(&IZircal::ActivationDate); }
    static std::string FirstInstallId() { return Fact(&IZircal::FirstInstallId); }
    static std::string FirstInstallAppVersion() { return Fact(&IZircal::FirstInstallAppVersion); }
    static bool IsFirstSession() { return Fact(&IZircal::IsFirstSession); }
    static bool IsReinstall() { return Fact(&IZircal::IsReinstall); }
    static int SessionCount() { return Fact(&IZircal::NumSessions); }

    /// When the application last went to the background; now, if it never did.
    static DateTime LastSession();
    static void SetLastSession(DateTime date);

    void OnCreated() override;
    void OnStarted() override;
    void OnPaused(bool paused) override;

private:
    using IZircal = AnalyticsModule::IZircal;

    template <class T> static T Fact(T (IZircal::*getter)() const) {
        const Ref<Analytics> self = Instance();
        return self && self->_zircal ? (*self->_zircal.*getter)() : T{};
    }

    void CreateLoggers();
    void Register(std::shared_ptr<AnalyticsModule::IAnalyticsLogger> logger);
    void UpdatePlayerId();
    void ReportAppUpdate();

    std::vector<std::shared_ptr<AnalyticsModule::IAnalyticsLogger>> _loggers;
    /// The classes of `_loggers`: one logger a class.
    std::unordered_set<std::type_index> _loggersTypes;
    std::shared_ptr<IZircal> _zircal;
};

} // namespace Vexlo::Modules
