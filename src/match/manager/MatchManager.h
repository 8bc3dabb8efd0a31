#pragma once
#include "core/Singleton.h"
#include "core/UniqueId.h"
#include "match/GameMode.h"

class GameModeData;
class MapSceneData;
struct MatchBotSettings;
struct NetworkUserProfile;

/// A preset for a match against bots.
struct CustomMatchConfig {};

/// The maps and modes, and the running match. It is a component of the application object.
class MatchManager final : public Framework::Singleton<MatchManager> {
    ENGINE_COMPONENT(MatchManager)

public:
    using CustomMatchConfig = ::CustomMatchConfig;

    std::vector<Ref<MapSceneData>> AllMaps() const;
    Ref<MapSceneData> GetMap(UniqueId id) const;
    Ref<MapSceneData> GetMap(int index) const;
    Ref<GameModeData> GetMode(GameMode mode) const;
    std::vector<CustomMatchConfig> CustomMatchsConfigs() const;

    void EnableTutorialIntroScript(bool enable);
    Routine LoadMatchClient(std::shared_ptr<NetworkUserProfile> profile, Ref<MapSceneData> map, std::string matchId,
                            GameMode gameMode, std::shared_ptr<MatchBotSettings> botSettings, bool isSinglePlayer,
                            CustomMatchConfig customMatchConfig);
    void Reset();

    uint16_t MatchGlobalPlayerCounter = 0;
};
