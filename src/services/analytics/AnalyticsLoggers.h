/*
 * Defines what an event receiver must offer, and the loggers that implement it. The module holds
 * them through the base interface and hands events to `LogEvent`; the service logger adds
 * start-up, headers and questions about the installation. Its facts go through `Ask`, or a test of
 * their own, so they can be read at any time, before start-up included.
 */
#pragma once
#include "core/services/Parameters.h"
#include "platform/plugins/PluginClass.h"

namespace Vexlo::Modules::AnalyticsModule {

class IAnalyticsLogger {
public:
    // Lets an owner destroy a logger through this interface.
    virtual ~IAnalyticsLogger() = default;
    // An implementation that throws keeps the event from the loggers after it.
    virtual void LogEvent(const std::string& eventId, const Parameters& parameters, bool timed) = 0;
};

/// The logger of the analytics service, which also knows the facts of this installation.
class IZircal : public IAnalyticsLogger {
public:
    // The module asks this before and after `Initialize`, so it must turn true only when start-up
    // has worked.
    virtual bool Initialized() const = 0;
    virtual void Initialize() = 0;

    virtual std::string AdId() const = 0;
    virtual bool IsFirstSession() const = 0;
    virtual std::string ActivationDate() const = 0;
    virtual bool IsReinstall() const = 0;
    virtual int NumSessions() const = 0;
    virtual std::string FirstInstallId() const = 0;
    virtual std::string FirstInstallAppVersion() const = 0;
    /// A header goes with every later event.
    virtual void SetHeaderModifier(const std::string& key, const std::string& value) = 0;
};

class ConsoleAnalyticsLogger final : public IAnalyticsLogger {
public:
    void LogEvent(const std::string& eventId, const Parameters& parameters, bool timed) override;
};

/// Until it is initialised it sends nothing, and its facts are empty.
class ZircalAnalyticsLogger final : public IZircal {
public:
    // The wrapper itself is the state, so there is no separate flag that could disagree with it.
    bool Initialized() const override { return _zircal.has_value(); }
    void Initialize() override;

    std::string AdId() const override;
    bool IsFirstSession() const override { return Ask<bool>("IsFirstRun"); }
    std::string ActivationDate() const override { return Ask<std::string>("GetActivationDate"); }
    bool IsReinstall() const override { return Ask<bool>("IsReinstall"); }
    int NumSessions() const override { return Ask<int>("GetSessionCount"); }
    std::string FirstInstallId() const override { return Ask<std::string>("GetFirstInstallId"); }
    std::string FirstInstallAppVersion() const override;
    void SetHeaderModifier(const std::string& key, const std::string& value) override;
    void LogEvent(const std::string& eventId, const Parameters& parameters, bool timed) override;

private:
    // Before start-up this gives false, 0 or an empty text. A false from `IsReinstall` can
    // therefore also mean that the service was not asked.
    template <class Fact> Fact Ask(const char* method) const { return _zircal ? _zircal->Call<Fact>(method) : Fact{}; }

    // Empty until `Initialize` completes, and not cleared afterwards.
    std::optional<Platform::PluginClass> _zircal;
    // Gathers the headers set so far, because the whole map is handed over at each change.
    Parameters _headerModifier;
};

} // namespace Vexlo::Modules::AnalyticsModule

/// Makes every event a breadcrumb of a later crash report.
class CrashReportAnalyticsLogger final : public Vexlo::Modules::AnalyticsModule::IAnalyticsLogger {
public:
    void LogEvent(const std::string& eventId, const Vexlo::Parameters& parameters, bool timed) override;
};
