#include "app/App.h"

#include "app/services/Loading.h"
#include "app/shell/AppUI.h"
#include "core/AppStateManager.h"
#include "core/assets/AssetManager.h"
#include "core/services/GameMonitor.h"
#include "core/tasks/RoutineTask.h"
#include "data/MapSceneData.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/net/NetworkServer.h"
#include "engine/render/Mesh.h"
#include "engine/render/PaintedTextures.h"
#include "engine/render/Shader.h"
#include "match/manager/MatchBotSettings.h"
#include "match/manager/MatchManager.h"
#include "match/network/NetworkUserProfile.h"
#include "presentation/quality/QualityDataConfig.h"

// Loading the scenes of a match, and starting one against bots.

namespace {

/// The loading screen stays this long after the map scene, to cover the scenes that are added to it.
constexpr float FadeInDelaySeconds = 2;

/// Frames that a painted picture goes undrawn in a match before its device memory is given back.
constexpr int MenuPictureIdleFrames = 30;
/// Frames that the menus' pictures and programs go undrawn once the arena has replaced them, before their device
/// memory is given back.
constexpr int ReplacedMenuIdleFrames = 5;

bool WantsBackground(const MapSceneData& map) {
    return Ombrial::GFX::QualityDataConfig::GetQualityParameterBool("Use3DBackgroundScene", "", false) &&
           !map.BackgroundScene().IsEmpty();
}

} // namespace

Framework::TaskPtrOf<bool> App::LoadArena(Ref<MapSceneData> map, GameMode mode) {
    AssetSystem::AssetManager::SetAllowBackgroundDownloads(false);
    return Framework::StartTask(*Instance(), Instance()->LoadArenaProcess(map, mode));
}

RoutineOf<bool> App::LoadArenaProcess(Ref<MapSceneData> map, GameMode mode) {
    if (_isLoading) co_return false;
    GetAppStateManager()->GoToState(Constants::AppState::Battle);
    _loading->SetupLoading(map, mode, FadeInDelaySeconds);

    if (co_await LoadArenaScenes(map)) {
        Vexlo::Modules::GameMonitor::SetIsGameplay(true);
        StartRoutine(ReleaseMenuPictures());
        co_return true;
    }
    Log::Error("The map {} could not be loaded", map->Name());
    if (_userPrivateProfile) LoadMenu();
    co_return false;
}

RoutineOf<bool> App::LoadArenaScenes(Ref<MapSceneData> map) {
    _isLoading = true;
    const ScopeExit done{[this] { _isLoading = false; }};

    // Nobody looks at a server's scenes.
    const bool serving = Engine::NetworkServer::Main().IsRunning();
    const auto onLoaded = [this] { _loading->LoadedScene(); };
    if (!co_await ChangeScene({.scene = map->MapScene(), .loaded = onLoaded, .fadeOutDelay = FadeInDelaySeconds}))
        co_return false;
    if (!serving) StartRoutine(ReleaseReplacedMenus());
    if (!serving && WantsBackground(*map)) co_await AddScene(map->BackgroundScene()); // a match can do without it
    if (!co_await AddScene(map->ColliderScene())) co_return false;
    co_return serving || map->HudScene().IsEmpty() || co_await AddScene(map->HudScene());
}

/// The arena loads into the room that the menus' pictures and programs leave, so they go as soon as the arena's scene
/// has replaced the menus' and they have not been drawn for a few frames; the loading screen keeps what it shows.
Routine App::ReleaseReplacedMenus() {
    for (int frame = 0; frame < ReplacedMenuIdleFrames; ++frame) co_await NextFrame{};
    if (!GetAppStateManager()->IsOnBattleState()) co_return;
    Engine::PaintedTexture::ReleaseIdle(ReplacedMenuIdleFrames);
    Engine::Shader::ReleaseIdle(ReplacedMenuIdleFrames);
}

/// The menus' pictures (arena postcards, store previews, portraits) stay painted in device memory that a match does
/// without, and so do the models drawn into them and the programs that painted them or served only the menus and the
/// loading. Once the loading screen, which shows the arena's, has gone, those no draw uses are given back, with the
/// models; the menus paint, upload and compile them again on the way back, and the match does so for any it shows
/// later.
Routine App::ReleaseMenuPictures() {
    co_await Until{[this] { return !_loading || !_loading->GetObject().ActiveInHierarchy(); }};
    for (int frame = 0; frame < MenuPictureIdleFrames; ++frame) co_await NextFrame{};
    if (!GetAppStateManager()->IsOnBattleState()) co_return;
    Engine::PaintedTexture::ReleaseIdle(MenuPictureIdleFrames);
    Engine::Shader::ReleaseIdle(MenuPictureIdleFrames);
    Engine::Mesh::ReleaseIdle(MenuPictureIdleFrames);
}

void App::PlaySingleplayerMatch(Ref<MapSceneData> map, GameMode mode, const CustomMatchConfig& customMatch) {
    MatchManager& matches = *Get<MatchManager>();
    const std::shared_ptr<User::PublicProfile> player = Require(PrivateUser()).CreatePublicVersion();
    std::erase_if(player->loadouts, [](const auto& loadout) { return !loadout || !loadout->IsValid(); });

    const auto profile =
        std::make_shared<NetworkUserProfile>(player->nickname, Team::A, ++matches.MatchGlobalPlayerCounter, "", "", 0,
                                             0, player->trueElo, false, UniqueId::Empty);
    profile->publicProfile = player;
    const auto bots = std::make_shared<MatchBotSettings>(player->trophies, player->rank);
    const std::string matchId = "TutorialMatch" + UniqueId::Generate().ToString();

    Instance()->_appUI->Loading().SetActive(false);
    Framework::StartTask(*Instance(), matches.LoadMatchClient(profile, map, matchId, mode, bots, true, customMatch));
}

void App::ShowSearchForBattle(GameMode mode, bool ranked) {
    Instance()->SetShowLoadingIndicator(true);
    Instance()->_loading->SetupFindingMatch(mode, ranked);
}

void App::ShowDownloadingMap(Ref<MapSceneData> map) {
    Instance()->SetShowLoadingIndicator(true);
    Instance()->_loading->SetupDownloadingMap(map);
}

void App::UpdateProgress(int64_t downloadedBytes, int64_t totalBytes) {
    Instance()->_loading->UpdateProgress(downloadedBytes, totalBytes);
}

void App::HideSearchForBattle() {
    Instance()->SetShowLoadingIndicator(false);
}
