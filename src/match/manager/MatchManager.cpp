#include "match/manager/MatchManager.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/NotBuilt.h"

DESCRIBE(MatchManager)

std::vector<Ref<MapSceneData>> MatchManager::AllMaps() const {
    NOT_BUILT("MatchManager::AllMaps");
    return {};
}

Ref<MapSceneData> MatchManager::GetMap(UniqueId) const {
    NOT_BUILT("MatchManager::GetMap");
    return nullptr;
}

Ref<MapSceneData> MatchManager::GetMap(int) const {
    NOT_BUILT("MatchManager::GetMap");
    return nullptr;
}

Ref<GameModeData> MatchManager::GetMode(GameMode) const {
    NOT_BUILT("MatchManager::GetMode");
    return nullptr;
}

std::vector<CustomMatchConfig> MatchManager::CustomMatchsConfigs() const {
    NOT_BUILT("MatchManager::CustomMatchsConfigs");
    return {{}};
}

void MatchManager::EnableTutorialIntroScript(bool) {
    NOT_BUILT("MatchManager::EnableTutorialIntroScript");
}

Routine MatchManager::LoadMatchClient(std::shared_ptr<NetworkUserProfile>, Ref<MapSceneData>, std::string, GameMode,
                                      std::shared_ptr<MatchBotSettings>, bool, CustomMatchConfig) {
    NOT_BUILT("MatchManager::LoadMatchClient");
    co_return App::LoadMenu();
}

void MatchManager::Reset() {
    NOT_BUILT("MatchManager::Reset");
}
