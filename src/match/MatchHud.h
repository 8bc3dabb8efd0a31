#pragma once
#include "base/Ref.h"
#include "match/FeedbackMessage.h"

class GameModeController;

/// All that the rules of a match ask of the HUD. Where there is none, as on the match server, nothing happens.
namespace MatchHud {

void SetObjective(Ref<GameModeController> controller);
void ShowPrematch();
/// From 0, it shows the HUD at once.
void CountDownStart(int seconds);
void TurnOnOverTime();
/// One side's flag icons: whether its own flag is at home, and whether it carries the other's.
void SetFlags(bool localPlayerTeam, bool atHome, bool carriesEnemyFlag);
void ShowMessage(FeedbackMessage message, FeedbackAnimation animation);
void EarnPoints(FeedbackMessage message, int points);
/// `playerName` has markup.
void ShowChatMessage(const std::string& playerName, int messageIndex);

} // namespace MatchHud
