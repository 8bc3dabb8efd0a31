/*
 * Turns calls from the match rules into calls on the in-game screens. Each function looks its
 * screen up anew and keeps no reference, so it copes with a HUD that appears or goes away during a
 * match. Feedback messages and points take another path: they go straight to the feedback messages
 * without that lookup.
 */
#include "match/MatchHud.h"

#include "hud/FeedbackMessages.h"
#include "hud/Hud.h"
#include "hud/InGameScreens.h"
#include "hud/Prematch.h"
#include "hud/chat/InGameChat.h"

namespace MatchHud {

namespace {

// The HUD's own instance is asked only when there is no screens object at all. If there is one,
// its answer stands, even when it is null.
Ref<Hud> TheHud() {
    return InGameScreens::Instance() ? InGameScreens::Instance()->GetScreen<Hud>() : Hud::Instance();
}

} // namespace

void SetObjective(Ref<GameModeController> controller) {
    if (const Ref<Hud> hud = TheHud()) hud->SetObjective(controller);
}

void ShowPrematch() {
    if (const auto screens = InGameScreens::Instance()) {
        screens->ShowScreen<Hud>();
        screens->ShowScreen<Prematch>();
    }
}

void CountDownStart(int seconds) {
    if (const auto screens = InGameScreens::Instance())
        if (const Ref<Prematch> prematch = screens->GetScreen<Prematch>()) {
            // A prematch panel that is already showing still gets a count of 0 or less; only a
            // hidden one is skipped, so that it does not appear for a countdown that is over.
            if (!prematch->GetObject().ActiveSelf() && seconds <= 0) {
                screens->ShowScreen<Hud>();
                return;
            }
            prematch->GetObject().SetActive(true);
            prematch->CountDownStart(seconds);
        }
}

void TurnOnOverTime() {
    if (const Ref<Hud> hud = TheHud()) hud->TurnOnOverTime();
}

void SetFlags(bool localPlayerTeam, bool atHome, bool carriesEnemyFlag) {
    if (const Ref<Hud> hud = TheHud()) hud->SetFlags(localPlayerTeam, atHome, carriesEnemyFlag);
}

void ShowMessage(FeedbackMessage message, FeedbackAnimation animation) {
    FeedbackMessages::ShowMessage(message, animation);
}

void EarnPoints(FeedbackMessage message, int points) {
    FeedbackMessages::EarnPoints(message, points);
}

void ShowChatMessage(const std::string& playerName, int messageIndex) {
    if (const Ref<Hud> hud = TheHud())
        if (const Ref<InGameChat> chat = hud->GetInGameChat()) chat->SetHistoryMessage(playerName, messageIndex);
}

} // namespace MatchHud
