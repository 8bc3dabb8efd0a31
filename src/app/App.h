#pragma once
#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "core/UniqueId.h"
#include "core/scenes/AppBase.h"
#include "core/tasks/Task.h"

// Much of the game includes this header, so it declares the types that it serves and includes none of them.
class AddressProvider;
class AppStateManager;
class AppUI;
class BotData;
class CharacterData;
class ChestData;
class ClanManager;
class CollectibleItemData;
class ConsumableData;
class DedicatedServerHandlerClient;
class EloManager;
class EventHub;
class GameData;
class Loading;
class MapSceneData;
class MetagameHandlerClient;
class MetagameServerSync;
class OfferManager;
class QuestData;
class Store;
class StoreData;
class StorePackData;
class WeaponData;
struct CustomMatchConfig;
enum class GameMode;
namespace Engine {
class TextAsset;
}
namespace HandlerResponses {
struct Chat;
struct CurrentMatch;
struct UserProfileResponse;
} // namespace HandlerResponses
namespace User {
class PrivateProfile;
}

/// The application object. It starts the game, logs in, loads the menu and the arenas, and serves the signed-in player
/// and the managers on its object (content/app/app.yaml) to everyone else. There is one for the whole run, made on
/// first use; code that may run while the program quits asks `App::IsValid()` first.
class App final : public Framework::AppBase<App> {
    ENGINE_COMPONENT(App)

public:
    template <class T> using Table = OrderedMap<UniqueId, Ref<T>>;

    /// What the start leads to.
    enum class Entry {
        /// The login, then the tutorial, a running match or the menu.
        Player,
        /// The login, or offline play without a back end; the first scene stays, unless a match is running.
        Developer,
        MatchServer,
    };

    /// Before the application object is made.
    static void SetEntry(Entry entry) { _entry = entry; }
    static bool IsMatchServer() { return _entry == Entry::MatchServer; }

    // ---- The player ----

    /// Replaced at every login. Null before the first, on the match server, and while there is no application object.
    static std::shared_ptr<User::PrivateProfile> PrivateUser();
    /// Empty before the first login. The private one is the login secret: never log or show it.
    static std::string UserPublicRemoteId();
    static std::string UserPrivateRemoteId();
    static std::shared_ptr<HandlerResponses::Chat> ChatHostInfo() { return Instance()->_chatHostInfo; }
    static bool IsPlayerAuthenticated() { return IsValid() && Instance()->_isPlayerAuthenticated; }
    static bool IsMetagameConnected();
    static bool IsOfflinePlay() { return Instance()->_offlinePlay; }
    /// The trusted time, for every rule that depends on the date.
    static DateTime UtcNow();

    /// The character that the character screen showed last.
    static inline Ref<CharacterData> LastViewedCharacter;

    // ---- The managers on its object. One that the template lacks is empty. ----

    static Ref<MetagameHandlerClient> MetagameClient() { return Instance()->_metagameClient; }
    /// The match server's own connection to the game server.
    static Ref<DedicatedServerHandlerClient> MetagameServer();
    static Ref<MetagameServerSync> GetMetagameServerSync();
    static Ref<AppStateManager> GetAppStateManager();
    static Ref<EventHub> GetEventHub();
    static Ref<Store> GetStore();
    static Ref<OfferManager> GetOfferManager();
    static Ref<ClanManager> GetClanManager();
    static Ref<EloManager> GetEloManager();
    /// Any other, such as the `MatchManager` or the `TutorialMetagameHelper`.
    template <class T> static Ref<T> Get() { return Instance()->template GetComponent<T>(); }

    // ---- Definitions. `GameCatalog::Get()` has these and the rest: leagues, packs, prizes, levels and ranks. ----

    static GameData& GetGameData();
    static BotData& GetBotData();
    static const Table<WeaponData>& GetAllWeaponsData();
    static const Table<CharacterData>& GetAllCharactersData();
    static const Table<ConsumableData>& GetAllConsumablesData();
    static const Table<ChestData>& GetAllChestsData();
    static const Table<QuestData>& GetAllQuestsData();
    static const Table<StorePackData>& GetAllStorePacksData();
    static Ref<CollectibleItemData> FindCollectible(UniqueId id);

    static int HighestQualityIndex() { return Instance()->_highestQualityIndex; }
    static bool UsePistolInTutorial();

    // ---- Scenes. One load runs at a time: a request made meanwhile is dropped. ----

    static bool IsLoading() { return Instance()->_isLoading; }
    static void LoadMenu(std::function<void()> onLoaded = nullptr);
    /// Builds the menu anew, as after a change of language.
    static void RefreshMenu() { LoadMenu(); }
    /// Loads a map's scenes behind the loading screen. False when it could not; a client then returns to the menu.
    static Framework::TaskPtrOf<bool> LoadArena(Ref<MapSceneData> map, GameMode mode);
    /// A match against bots on this device.
    static void PlaySingleplayerMatch(Ref<MapSceneData> map, GameMode mode, const CustomMatchConfig& customMatch);
    /// Tries to get back into a running match, and falls back to the menu.
    static void LoadCurrentMatch(const HandlerResponses::CurrentMatch& match);

    // The loading screen, on the way to an online match.
    static void ShowSearchForBattle(GameMode mode, bool ranked);
    static void ShowDownloadingMap(Ref<MapSceneData> map);
    static void UpdateProgress(int64_t downloadedBytes, int64_t totalBytes);
    static void HideSearchForBattle();

    // ---- The session ----

    /// Outside a match this leads to a new login.
    static void DisconnectFromMetagame();
    /// Logs in as the owner of that token; the empty id asks for a new account.
    static void SwitchUser(UniqueId accessToken);
    /// Plays with a local profile and no server. The stored login is left alone.
    void StartOfflineFlow();
    void StartServerFlow();
    /// Forgets the login, the preferences and the downloads, and quits.
    void ClearData();
    void SkipAllTutorial();

    /// The overlay of the start-up and of connection trouble.
    Ref<AppUI> Overlay() const { return _appUI; }

    void OnCreated() override;
    void OnStarted() override { StartRoutine(StartUp()); }
    void OnPaused(bool paused) override;
    void OnQuitting() override;
    void OnDestroyed() override;

private:
    using Profile = std::shared_ptr<User::PrivateProfile>;
    using LoginAnswer = HandlerResponses::UserProfileResponse;

    // App.cpp
    static void SetupLocalizationLanguage();
    Routine StartUp();
    Routine SwitchToPackagedAssets();

    // AppConnection.cpp
    Routine ClientConnect();
    Routine ConnectToGameServer();
    Routine InjectMetagame(bool builtinOnly);
    Routine CompleteLogin(UniqueId accessToken, std::shared_ptr<LoginAnswer> answer);
    static bool LeadsToMenu(const LoginAnswer& answer);
    Routine ReadMenuAhead();
    void OnLoginRefused(const Framework::Task& request);
    void InitializeUserPrivateProfile(UniqueId accessToken, LoginAnswer& answer);
    float NextRetryDelay();
    /// The player's access token, kept on the device between runs.
    static void SaveKeychain(const std::string& text);
    static std::string GetKeychain();
    Routine TryReconnectDelay(float seconds);
    void OnGoUpdate();
    void OnMetagameDisconnectedEvent(std::string_view reason, bool isProcessing);
    void UpdateConnectionProgress(float progress, bool finish = false);
    void DisplayConnectionStateUI();
    void OnServerRequestFail() { DisplayConnectionStateUI(); }
    void OnDataMismatch();
    Routine FadeAndLogInAgain();

    // AppFlow.cpp
    void StartClientFlow(const HandlerResponses::CurrentMatch* currentMatch, const Profile& previous);
    void EnterGame(const HandlerResponses::CurrentMatch* currentMatch);
    Routine Rejoin(HandlerResponses::CurrentMatch match);
    Routine LoadMenuProcess(std::function<void()> onLoaded = nullptr);

    // AppServer.cpp
    Routine ServerConnect();
    Routine ConnectMatchServer();

    // AppArena.cpp
    RoutineOf<bool> LoadArenaProcess(Ref<MapSceneData> map, GameMode mode);
    RoutineOf<bool> LoadArenaScenes(Ref<MapSceneData> map);
    Routine ReleaseMenuPictures();
    Routine ReleaseReplacedMenus();

    static inline Entry _entry = Entry::Player;

    Ref<AddressProvider> _assetsAdressProvider;
    int _highestQualityIndex = 0;
    AssetSystem::SceneAssetId _menuScene;
    Ref<Loading> _loading;
    Ref<AppUI> _appUITemplate;
    Ref<Engine::TextAsset> _defaultGameSettings;

    Ref<AppUI> _appUI;
    Ref<MetagameHandlerClient> _metagameClient;
    Profile _userPrivateProfile;
    std::shared_ptr<HandlerResponses::Chat> _chatHostInfo;
    /// Real seconds since the start, of the last connection attempt and of the last pause.
    std::optional<double> _lastConnectionTime;
    double _pauseTime = 0;
    /// Retries since the calibration data last arrived.
    int _retries = 0;
    bool _isLoading = false;
    bool _isConnectingMatchServer = false;
    bool _offlinePlay = false;
    bool _isPlayerAuthenticated = false;
    RoutineHandle _loadCurrentMatchRoutine;
};
