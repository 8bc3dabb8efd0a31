/*
 * Follows each player from entering to leaving, and turns a death in between into points for the
 * other team through the base class's ScoreDeath.
 */
#include "match/modes/DeathMatchController.h"

#include "base/Fields.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"

DESCRIBE(DeathMatchController, FIELDS(_scorePerKill))

void DeathMatchController::OnStarted() {
    GameModeController::OnStarted();
    MatchManager::Instance()->OnPlayerEntered.Add(this, &DeathMatchController::PlayerEntered);
    MatchManager::Instance()->OnPlayerLeft.Add(this, &DeathMatchController::PlayerLeft);
}

void DeathMatchController::PlayerEntered(Ref<PlayerController> player) {
    player->OnDied.Add(this, &DeathMatchController::PlayerKilled);
}

void DeathMatchController::PlayerLeft(Ref<PlayerController> player) {
    player->OnDied.Remove(this, &DeathMatchController::PlayerKilled);
}

void DeathMatchController::PlayerKilled(Ref<PlayerController> player) {
    // A dead player without a team has no enemy team to score, and deaths in frozen time or after
    // the end change nothing.
    if (FreezeTime() || MatchManager::HasMatchEnded() || player->GetTeam() == Team::None) return;
    ScoreDeath(player, _scorePerKill);
}
