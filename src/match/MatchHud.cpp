#include "match/MatchHud.h"

#include "base/NotBuilt.h"

namespace MatchHud {

void SetObjective(Ref<GameModeController>) {
    NOT_BUILT("Hud::SetObjective");
}

void ShowPrematch() {
    NOT_BUILT("InGameScreens::ShowScreen<Prematch>");
}

void CountDownStart(int) {
    NOT_BUILT("Prematch::CountDownStart");
}

void TurnOnOverTime() {
    NOT_BUILT("Hud::TurnOnOverTime");
}

void SetFlags(bool, bool, bool) {
    NOT_BUILT("Hud::SetFlags");
}

void ShowMessage(FeedbackMessage, FeedbackAnimation) {
    NOT_BUILT("FeedbackMessages::ShowMessage");
}

void EarnPoints(FeedbackMessage, int) {
    NOT_BUILT("FeedbackMessages::EarnPoints");
}

void ShowChatMessage(const std::string&, int) {
    NOT_BUILT("InGameChat::SetHistoryMessage");
}

} // namespace MatchHud
