#pragma once
#include "base/Ref.h"
#include "core/GameMode.h"
#include "core/Team.h"
#include "core/UniqueId.h"
#include "services/analytics/Analytics.h"

class CollectibleItemData;
class ConsumableDataItem;
class PlayerController;
class WeaponDataItem;
struct NetworkUserProfile;
namespace Engine {
class SceneObject;
}

// The events of a running match. Those that describe it are not sent without a local profile and a match id.
namespace Analytics {

/// How a match ended for the local player.
struct MatchSummary {
    std::string matchId;
    /// "Win", "Lose" or "Tie".
    std::string battleResult;
    UniqueId mapId;
    float matchTime = 0;
    bool isTimeOut = false;
    /// In the final ranking, from 0.
    int position = 0;
    int score = 0, kills = 0, deaths = 0;
    GameMode gameMode{};
    Team team{};
    float userTeamScore = 0, opponentTeamScore = 0;
    int oldTrophies = 0, earnedTrophies = 0;
};

struct IngameOptions {
    float sensivity = 0;
    bool autoAim = false, autoCenter = false, invertY = false;
};

void MatchStart(const std::string& matchId, UniqueId mapId, const NetworkUserProfile* networkUserProfile);
void MatchEnd(const MatchSummary& match);

/// Sent only when the killer is the local player. `dataId` is the text of the id of the item that killed.
void MatchKill(Ref<PlayerController> killer, Ref<PlayerController> killed, std::string_view dataId);
/// The local player was killed.
void MatchDeath(Ref<Engine::SceneObject> whoKilled, Ref<CollectibleItemData> whatKilled);

void PlayerEnteredConquestArea(float elapsedMatchTime, Team conqueredByTeam, float scoreTeamA, float scoreTeamB);
void PlayerLeftConquestArea(float elapsedMatchTime, Team conqueredByTeam, float scoreTeamA, float scoreTeamB);

void DeployBattle(const std::string& matchId, int selectedLoadout);
void Respawn(const std::string& matchId, int selectedLoadout);
void UsedUltimate(const PlayerController& playerController);
void SwitchWeapon();
/// Not sent for a full clip.
void ReloadWeapon(const WeaponDataItem& weapon, int currentAmmo);
void ConsumableUsed(const ConsumableDataItem& consumable);

void OpenOptionsIngame();
void CloseOptionsIngame(const IngameOptions& now, const IngameOptions& before);

} // namespace Analytics
