/*
 * Builds the set of loggers, delivers events to them and keeps the session time and the last seen
 * build in the preferences. Creating the instance runs `OnCreated`, which registers a given
 * service logger, then the configured ones, and starts the service. `OnStarted` follows with the
 * player id header and the update event. The static calls go through `Instance()`, so the first of
 * them may trigger this start.
 */
#include "services/analytics/AnalyticsModule.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "core/services/AppDateTime.h"
#include "core/services/BuildInfo.h"
#include "core/services/Monitor.h"
#include "core/services/PlayerProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"
#include "services/analytics/AnalyticsData.h"

namespace Vexlo::Modules {
using namespace AnalyticsModule;
namespace {

// The preference keys hold values between runs; a renamed key loses what was stored under the old
// one.
constexpr const char* LastSessionKey = "analytics-lastsessiontime";
constexpr const char* InstallVersionKey = "AnalyticsInstallVersion";
constexpr const char* PlayerIdHeader = "VexloPlayerId";

/// Hands a service logger given to `Initialize` to the instance that is being created.
std::shared_ptr<IZircal> givenZircal;

// The flag is static and outlives the instance; left true, it would make the next `Initialize`
// return early.
ENGINE_ON_RESET([] { Analytics::Initialized = false; })

std::shared_ptr<IAnalyticsLogger> CreateLogger(const std::string& name) {
    // The whole name must match, namespace included where the class has one.
    if (name == "Vexlo.Modules.AnalyticsModule.ZircalAnalyticsLogger") return std::make_shared<ZircalAnalyticsLogger>();
    if (name == "Vexlo.Modules.AnalyticsModule.ConsoleAnalyticsLogger")
        return std::make_shared<ConsoleAnalyticsLogger>();
    if (name == "CrashReportAnalyticsLogger") return std::make_shared<CrashReportAnalyticsLogger>();
    // `CreateLoggers` catches this, so one unknown name costs that entry and not the rest.
    throw Error(ErrorKind::KeyNotFound, "There is no logger class " + name);
}

} // namespace

DESCRIBE(Analytics, ADDED_BY_CODE)

void Analytics::Initialize(std::shared_ptr<IZircal> zircal) {
    if (Initialized) return Log::Info("Analytics lib is already initialized");
    // Creating the instance does the work, so that any first use finds the module initialised.
    if (IsValid()) Reset();
    // Must be set before `Instance()`, since `OnCreated` picks it up during the creation.
    givenZircal = std::move(zircal);
    Instance();
}

void Analytics::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    Instance()->Register(std::move(logger));
}

void Analytics::LogEvent(const std::string& eventId, const Parameters& parameters, bool oneTime) {
    const Ref<Analytics> self = Instance();
    if (!self) return; // the application is quitting
    // Runs over a copy, so a logger that adds another one during delivery does not upset the loop.
    // The added logger gets the next event.
    for (const auto& logger : std::vector(self->_loggers)) logger->LogEvent(eventId, parameters, oneTime);
}

void Analytics::SetHeaderModifier(const std::string& key, const ParameterValue& value) {
    const Ref<Analytics> self = Instance();
    if (self && self->_zircal) self->_zircal->SetHeaderModifier(key, value.ToString());
}

void Analytics::LogMonitorEvent(const std::string& eventId, const Parameters& parameters) {
    Monitor("Analytics").LogEvent(eventId, parameters);
}

DateTime Analytics::LastSession() {
    // A stored text that does not parse counts as now.
    return DateTime::TryParseIso(Engine::Preferences::GetText(LastSessionKey)).value_or(AppDateTime::UtcNow());
}

void Analytics::SetLastSession(DateTime date) {
    Engine::Preferences::SetText(LastSessionKey, date.ToIso());
}

void Analytics::OnCreated() {
    AutoCreateManager::OnCreated();
    // Emptied as it is taken, so that a later instance does not inherit this logger.
    _zircal = std::exchange(givenZircal, nullptr);
    // Registered ahead of the configured loggers, so it gets events first, and a configured entry
    // of the same class is then turned away.
    if (_zircal) Register(_zircal);
    CreateLoggers();
    Initialized = true;
}

void Analytics::OnStarted() {
    // The header comes first, so that the update event below can already carry the player id.
    UpdatePlayerId();
    PlayerProfile::PlayerIdChanged().Add(this, &Analytics::UpdatePlayerId);
    ReportAppUpdate();
}

void Analytics::OnPaused(bool paused) {
    if (paused) SetLastSession(AppDateTime::UtcNow());
    // Saved on resume as well, though the session time changes only on a pause.
    Engine::Preferences::Save();
}

void Analytics::CreateLoggers() {
    for (const AnalyticsData::AnalyticsLogger& entry : AnalyticsData::Data().AvailableAnalyticsLoggers) {
        if (!entry.Enable) continue;
        try {
            const std::shared_ptr<IAnalyticsLogger> logger = CreateLogger(entry.Logger);
            Register(logger);
            // The first service logger wins; a later one of another class still receives events
            // but does not answer for the facts.
            if (!_zircal) _zircal = std::dynamic_pointer_cast<IZircal>(logger);
        } catch (const Error& error) {
            Log::Error("CreateLoggers exception: {}", error.what());
            LogMonitorEvent("faildToInstantiate", {{"logger", entry.Logger}});
        }
    }

    if (Engine::Application::IsEditor()) return;
    // A given logger may have been started by its owner, and is then not started twice.
    if (_zircal && !_zircal->Initialized()) _zircal->Initialize();
    if (_zircal && _zircal->Initialized()) return;
    Log::Error("Analytics: Zircal could not be instantiated. This may cause a series of problems. "
               "Please enable zircal in AnalyticsData");
}

void Analytics::Register(std::shared_ptr<IAnalyticsLogger> logger) {
    const IAnalyticsLogger& any = *logger;
    // `typeid` of the reference yields the object's real class, not the interface. The set decides
    // first, so a second logger of a class never reaches the list, whose order is the delivery
    // order.
    if (_loggersTypes.insert(typeid(any)).second) _loggers.push_back(std::move(logger));
}

void Analytics::UpdatePlayerId() {
    const std::string playerId = PlayerProfile::PlayerId();
    // With no id yet, the header is left as it was; the change event calls this again.
    if (!playerId.empty()) SetHeaderModifier(PlayerIdHeader, playerId);
}

void Analytics::ReportAppUpdate() {
    const std::string oldVersion = Engine::Preferences::GetText(InstallVersionKey);
    const std::string version = Core::BuildInfo::BuildNumber();
    // With "41" stored and build "42" running, the event reports "41" and "42" is stored, so the
    // next start of that build sends nothing. Any difference counts, a downgrade too.
    if (oldVersion != version) LogEvent("AppUpdate", {{"OldVersion", oldVersion}});
    // Stored after the event: if a logger throws, the old version stays and the next start reports
    // the update again.
    Engine::Preferences::SetText(InstallVersionKey, version);
    Engine::Preferences::Save();
}

} // namespace Vexlo::Modules
