/*
 * On creation, registers the component as the shared instance and, if a match manager exists, sets
 * each configured waypoint object active or inactive by mode.
 */
#include "bots/BotsManager.h"

#include "base/Fields.h"
#include "match/manager/MatchManager.h"

DESCRIBE(BotsManager::GameModeConfig, FIELDS(gameMode, waypoints))
DESCRIBE(BotsManager, FIELDS(_gamemodeConfigs))

void BotsManager::OnCreated() {
    _instance = this;
    if (!MatchManager::IsValid()) return;
    for (const GameModeConfig& config : _gamemodeConfigs)
        config.waypoints->SetActive(config.gameMode == MatchManager::Instance()->CurrentGameMode());
}
