#pragma once
#include "base/DateTime.h"
#include "core/Singleton.h"
#include "platform/http/Http.h"
#include "platform/plugins/PluginClass.h"

#include <map>

namespace Vexlo::Modules {

/// Downloads one JSON document of configuration, keeps it for the next run, and serves its sections.
class RemoteConfig final : public AutoCreateManager<RemoteConfig> {
    ENGINE_COMPONENT(RemoteConfig)

public:
    using Completion = std::function<void(bool success, const std::string& response)>;
    using HTTPClientGet =
        std::function<void(const std::string& url, const std::string& path, const std::string& login,
                           const std::string& password, Completion callback, const Platform::NameValues& query)>;

    static constexpr const char* ApiVersion = "2.1.0";

    static inline Event<> DownloadStarted;
    static inline Event<> DownloadFinished;
    static inline Event<> DownloadFailed;
    /// Sections read before this are out of date.
    static inline Event<> Changed;
    static inline Event<> ConfigUnchanged;
    static inline bool Initialized = false;

    /// Without `clientGet` the download is a secure request.
    static void Initialize(HTTPClientGet clientGet = {});

    /// The section under `rootElement`, read over a copy of the default; the default when the section is missing or
    /// does not fit the described record `T`. Never null, and the same object until the document changes.
    template <class T> static std::shared_ptr<T> Get(const std::string& rootElement,
                                                     std::shared_ptr<T> defaultValue = {}) {
        if (!defaultValue) defaultValue = std::make_shared<T>();
        const Ref<RemoteConfig> instance = Instance();
        if (!instance) return defaultValue;
        return std::static_pointer_cast<T>(instance->InstanceGet(rootElement, RecordType<T>(), defaultValue));
    }

    /// Forgets the stored document and downloads it anew.
    static void ForceUpdate();
    /// Every later download carries what the collection holds by then.
    static void AddCustomParameters(const std::shared_ptr<const Platform::NameValues>& collection);

    void OnCreated() override;
    void OnStarted() override;
    void OnPaused(bool paused) override;

private:
    struct Section {
        const TypeInfo* type;
        std::shared_ptr<void> value;
    };

    std::shared_ptr<void> InstanceGet(const std::string& rootElement, const TypeInfo& type,
                                      std::shared_ptr<void> defaultValue);
    void Download();
    void OnDownloaded(bool success, const std::string& response, DateTime startedAt);
    Platform::NameValues GetQueryParameters() const;
    void UpdateLocalConfig(const std::string& newConfig);
    void StoreDocument(const std::string& document);
    void RemoteConfigUpdateData() const;

    bool _downloading = false;
    bool _downloadAgain = false;
    /// The real time at which the last download started.
    double _downloadTime = 0;
    std::vector<std::shared_ptr<const Platform::NameValues>> _customParametersList;
    std::map<std::string, Section> _objectCache;
    HTTPClientGet _httpClientGet;
    std::optional<Platform::PluginClass> _androidRemoteConfig;
};

} // namespace Vexlo::Modules
