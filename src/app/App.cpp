/*
 * Brings the application object up in two stages and takes it down again. `OnCreated` installs the
 * shared services, loads the settings and subscribes to the store and the game client. `StartUp`,
 * run from `OnStarted`, then switches the asset data and takes the match server, offline or login
 * path, chosen by the static `_entry`.
 */
#include "app/App.h"

#include "app/services/Loading.h"
#include "app/shell/AppPlayerServices.h"
#include "app/shell/AppUI.h"
#include "app/shell/DeviceLanguage.h"
#include "base/Fields.h"
#include "core/AppStateManager.h"
#include "core/GameSettings.h"
#include "core/localization/LocalizationData.h"
#include "core/localization/LocalizationManager.h"
#include "core/services/AppDateTime.h"
#include "core/services/Region.h"
#include "data/MapSceneData.h"
#include "match/manager/MatchManager.h"
#include "platform/backend/BackendFolder.h"
#include "presentation/quality/QualityDataConfig.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/client/AddressProvider.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/analytics/DeviceEvents.h"
#include "store/Store.h"

using AssetSystem::AssetManager;

DESCRIBE(App,
         FIELDS(_assetsAdressProvider, _highestQualityIndex, _menuScene, _loading, _appUITemplate,
                _defaultGameSettings),
         PROPERTIES(IsPlayerAuthenticated), METHODS(StartOfflineFlow, StartServerFlow, ClearData, SkipAllTutorial))

void App::OnCreated() {
    AppBase::OnCreated();
    SetInstance(this);
    PlayerServices::Install(std::make_shared<AppPlayerServices>());
    Vexlo::AppDateTime::Initialize();

    Analytics::LogDeviceSettings();
    Vexlo::Modules::Analytics::AddLogger(std::make_shared<CrashReportAnalyticsLogger>());
    // The provider is asked whenever the address is wanted, so the address is not fixed at this
    // point.
    AssetManager::SetRepositoryProvider([provider = _assetsAdressProvider] { return provider->Address(); });

    _appUI = Engine::Instantiate(_appUITemplate, GetObject());
    _appUI->OnUpdateClicked.Add(this, &App::OnGoUpdate);
    UpdateConnectionProgress(0);
    if (Engine::Scenes::Active().Name() == "Main") GetAppStateManager()->GoToState(Constants::AppState::Main);

    // The quality tier and the language below are read from these settings, so the load has to
    // come first.
    GameSettings::Load(_defaultGameSettings->text);
    Ombrial::GFX::QualityDataConfig::PreloadDeiredTier(GameSettings::Data()->Quality());
    SetupLocalizationLanguage();

    GetStore()->SyncError.Add(this, [] {
        Log::Info("Store.SyncError");
        DisconnectFromMetagame();
    });
    _metagameClient = GetComponent<MetagameHandlerClient>();
    _metagameClient->EventServerDisconnected.Add(
        this, [this](auto reason, bool isProcessing) { OnMetagameDisconnectedEvent(EnumName(reason), isProcessing); });
    _metagameClient->EventRequestFail.Add(this, &App::OnServerRequestFail);
    _metagameClient->EventDataMismatch.Add(this, &App::OnDataMismatch);
}

void App::OnDestroyed() {
    // An object that is no longer the instance must leave its successor's services in place.
    // `_entry` is static and outlives the object, so it is put back to `Player` by hand; a later
    // start as anything else has to call `SetEntry` again.
    if (IsValid() && Instance() == this) {
        PlayerServices::Install(nullptr);
        _entry = Entry::Player;
    }
    AppBase::OnDestroyed();
}

void App::SetupLocalizationLanguage() {
    using namespace Vexlo::Modules;
    std::string language = GameSettings::Data()->PreferredLanguage();
    // A stored choice wins; without one, locale and region pick among the languages in the
    // localization data. The pick is not written back to the settings here.
    if (language.empty())
        language = ClosestLanguage(LocalizationModule::LocalizationData::Get().Languages, Vexlo::Region::Locale(),
                                   Vexlo::Region::Id());
    LocalizationManager::SetPreferredLanguage(language);
}

Routine App::StartUp() {
    co_await SwitchToPackagedAssets();
    if (IsMatchServer()) co_return co_await ServerConnect();
    // Offline play from here needs both the developer entry and an empty fingerprint; a developer
    // with a back end goes on to the login like a player.
    if (_entry == Entry::Developer && Platform::BackendFolder::Fingerprint().empty()) co_return StartOfflineFlow();

    // Turned off before the queue is filled, so that the maps do not compete with the login for
    // the connection.
    AssetManager::SetAllowBackgroundDownloads(false);
    for (const Ref<MapSceneData> map : Get<MatchManager>()->AllMaps())
        AssetManager::QueueBackgroundDownload(map->SceneToDownload());

    DisplayConnectionStateUI();
    co_await ClientConnect();
    // An arena that the login has begun to load keeps them off.
    if (!GetAppStateManager()->IsOnBattleState()) AssetManager::SetAllowBackgroundDownloads(true);
}

Routine App::SwitchToPackagedAssets() {
    // Subscribed before the load below, so that its own events reach the analytics.
    AssetManager::AssetsDataLoaded.Add(this, std::function(Analytics::OnAssetsDataLoaded));
    AssetManager::AssetsDataLoadError.Add(this, std::function(Analytics::OnAssetsDataLoadError));
    AssetManager::AssetBundleLoaded.Add(this, std::function(Analytics::OnAssetBundleLoaded));
    AssetManager::AssetBundleDownloadError.Add(this, std::function(Analytics::OnAssetBundleLoadError));

    const auto id = AssetSystem::AssetsDataId::LoadFromResources();
    // A missing id ends this routine with a warning, and a faulted load below is logged as well;
    // `StartUp` carries on after either.
    if (id.Hash().empty()) co_return Log::Warning("No assets data id set");
    const Framework::TaskPtr change = AssetManager::LoadAssetsDataTask(id);
    co_await change;
    if (change->IsFaulted()) Log::Warning("AssetData switch failed :{}", Explain(change->Exception()));
}
