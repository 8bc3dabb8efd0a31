#include "core/services/RemoteConfig.h"

#include "base/JsonMapping.h"
#include "base/Log.h"
#include "core/networking/SecureNetworking.h"
#include "core/services/AndroidUtils.h"
#include "core/services/AppDateTime.h"
#include "core/services/BuildInfo.h"
#include "core/services/DeviceInfo.h"
#include "core/services/Monitor.h"
#include "core/services/Region.h"
#include "core/services/RemoteConfigData.h"
#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "engine/system/Application.h"
#include "platform/backend/BackendFolder.h"
#include "services/analytics/AnalyticsModule.h"

#include <algorithm>

namespace Vexlo::Modules {
namespace {

constexpr const char* CacheKey = "RemoteConfig.CacheData";
constexpr float ExpireSeconds = 660;
constexpr int StatusNotModified = 304;

const Monitor monitor("RemoteConfig");

ENGINE_ON_RESET([] {
    using Self = RemoteConfig;
    Self::Initialized = false;
    for (Event<>* event : {&Self::DownloadStarted, &Self::DownloadFinished, &Self::DownloadFailed, &Self::Changed,
                           &Self::ConfigUnchanged}) {
        event->Clear();
    }
})

std::string StoredDocument() {
    return Engine::Preferences::GetText(CacheKey);
}

void SecureGet(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
               const RemoteConfig::Completion& callback, const Platform::NameValues& query) {
    const auto answered = [callback](const SecureNetworking::Response* response) {
        if (!response) return callback(false, {});
        callback(response->IsSuccess(), response->StatusCode == StatusNotModified ? "" : response->DataAsText());
    };
    try {
        SecureNetworking::Get(url, path, login, password, answered, query);
    } catch (const Error& error) {
        Log::Error("{}", error.what());
        callback(false, {});
    }
}

/// Null when the document has no such section, or it does not fit.
std::shared_ptr<void> FindConfigRoot(const std::string& document, const std::string& rootElement, const TypeInfo& type,
                                     const void* defaultValue) {
    try {
        const Json root = Json::Parse(document);
        if (root[rootElement].IsNull()) return nullptr;
        // Through JSON, so that the copy shares no nested record with the default.
        const std::shared_ptr<void> section = type.MakeValue();
        JsonReader().Read(type, section.get(), ToJson(type, defaultValue));
        JsonReader().Read(type, section.get(), root[rootElement]);
        return section;
    } catch (const std::exception&) {
        monitor.LogEvent("failToDeserializeResponse", {{"response", document}});
        return nullptr;
    }
}

} // namespace

DESCRIBE(RemoteConfig, ADDED_BY_CODE)

void RemoteConfig::Initialize(HTTPClientGet clientGet) {
    if (Initialized) return Log::Info("RemoteConfig lib is already initialized");
    if (clientGet) {
        if (IsValid()) Reset();
        Instance()->_httpClientGet = std::move(clientGet);
    }
    Instance();
    Initialized = true;
}

void RemoteConfig::ForceUpdate() {
    RemoteConfig& self = *Instance();
    if (self._downloading) self._downloadAgain = true;
    self.StoreDocument({});
    self.Download();
}

void RemoteConfig::AddCustomParameters(const std::shared_ptr<const Platform::NameValues>& collection) {
    auto& list = Instance()->_customParametersList;
    if (collection && !collection->empty() && std::ranges::count(list, collection) == 0) list.push_back(collection);
}

void RemoteConfig::OnCreated() {
    AutoCreateManager::OnCreated();
    _httpClientGet = &SecureGet;
    if (Engine::Application::IsEditor()) return;
    Analytics::Initialize();
    _androidRemoteConfig.emplace("com.vexlo.libs.remoteconfig.engine.RemoteConfigWrapper");
    _androidRemoteConfig->Call("Init", Platform::CurrentActivity());
}

void RemoteConfig::OnStarted() {
    Download();
    if (!StoredDocument().empty()) RemoteConfigUpdateData();
}

void RemoteConfig::OnPaused(bool paused) {
    if (!paused && Engine::Time::RealNow() - _downloadTime > ExpireSeconds) Download();
}

std::shared_ptr<void> RemoteConfig::InstanceGet(const std::string& rootElement, const TypeInfo& type,
                                                std::shared_ptr<void> defaultValue) {
    const auto cached = _objectCache.find(rootElement);
    if (cached != _objectCache.end() && cached->second.type == &type) return cached->second.value;
    const std::string document = StoredDocument();
    if (document.empty()) return defaultValue;

    std::shared_ptr<void> section = FindConfigRoot(document, rootElement, type, defaultValue.get());
    if (!section) section = defaultValue;
    _objectCache[rootElement] = {&type, section};
    return section;
}

void RemoteConfig::Download() {
    if (_downloading) return;
    _downloading = true;
    _downloadTime = Engine::Time::RealNow();
    const DateTime startedAt = AppDateTime::UtcNow();
    const Platform::NameValues query = GetQueryParameters();
    DownloadStarted.Raise();

    const auto completion = [self = Ref(this), startedAt](bool success, const std::string& response) {
        if (self) self->OnDownloaded(success, response, startedAt);
    };
    const auto& access = RemoteConfigModule::RemoteConfigData::Data().Access;
    _httpClientGet(Platform::BackendFolder::Resolve(access.productionUrl), "/config", access.productionUserName,
                   access.productionPassword, completion, query);
}

void RemoteConfig::OnDownloaded(bool success, const std::string& response, DateTime startedAt) {
    _downloading = false;
    if (std::exchange(_downloadAgain, false)) {
        Download();
    } else if (success) {
        UpdateLocalConfig(response);
        DownloadFinished.Raise();
    } else {
        DownloadFailed.Raise();
    }

    Parameters report{{"success", success}};
    if (!success) report.Set("response", response);
    report.Set("duration", static_cast<int64_t>((AppDateTime::UtcNow() - startedAt).TotalMilliseconds()));
    monitor.LogEvent("download", report);
}

Platform::NameValues RemoteConfig::GetQueryParameters() const {
    Platform::NameValues query = {
        {"region", Region::Id()},
        {"language", Region::Locale()},
        {"os_v", DeviceInfo::SystemVersion()},
        {"device_type", DeviceInfo::Model()},
        {"adid", Analytics::AdId()},
        {"activation_date", Analytics::ActivationDate()},
        {"fiu", Analytics::FirstInstallId()},
        {"fresh_install", ToText(Analytics::IsFirstSession())},
        {"platform", "android"},
        {"build_n", Core::BuildInfo::BuildNumber()},
        {"lib_v", ApiVersion},
        {"game_v", Core::BuildInfo::AppVersion()},
        {"bundle_id", AndroidUtils::PackageName()},
    };
    for (const auto& custom : _customParametersList) query.insert(query.end(), custom->begin(), custom->end());
    return query;
}

void RemoteConfig::UpdateLocalConfig(const std::string& newConfig) {
    // An empty answer brings no document, so the stored one stands.
    if (newConfig.empty() || newConfig == StoredDocument()) return ConfigUnchanged.Raise();
    StoreDocument(newConfig);
    RemoteConfigUpdateData();
    Changed.Raise();
}

void RemoteConfig::StoreDocument(const std::string& document) {
    Engine::Preferences::SetText(CacheKey, document);
    Engine::Preferences::Save();
    _objectCache.clear();
}

void RemoteConfig::RemoteConfigUpdateData() const {
    if (_androidRemoteConfig) _androidRemoteConfig->Call("SetData", StoredDocument());
}

} // namespace Vexlo::Modules
