/*
 * Sends the tutorial's events, with times counted from two moments kept in the shared analytics
 * state. StartTutorial sets the first and TutorialMatchIntro the second, so they have to run
 * before the events that measure from them. Plain steps go through SendStep, which is silent on a
 * server. The menu steps go through SendRemembered, which keeps a marker in the preferences to
 * tell a first time from a repeat.
 */
#include "services/analytics/TutorialEvents.h"

#include "base/Text.h"
#include "core/services/AppDateTime.h"
#include "engine/assets/Preferences.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsState.h"

namespace Analytics {

using Vexlo::AppDateTime;

namespace {

namespace Preferences = Engine::Preferences;

/// The tutorial's own step counter, kept by the tutorial itself.
constexpr const char* TutorialStepKey = "TutorialStep";

// Both ends come from AppDateTime, so the difference is taken on one clock.
double SecondsSince(DateTime start) {
    return (AppDateTime::UtcNow() - start).TotalSeconds();
}

Parameters TimeStamp() {
    return {{"TimeStamp", SecondsSince(GetState().tutorialStart)}};
}

// For a tutorial begun at 10:00:00 and a match intro at 10:01:00, an event at 10:01:30 gets
// TimeStamp 90 and MatchTimeStamp 30.
Parameters MatchTimeStamps() {
    Parameters parameters = TimeStamp();
    parameters.Set("MatchTimeStamp", SecondsSince(GetState().tutorialMatchStartTime));
    return parameters;
}

void SendStep(const std::string& eventId) {
    if (!isServer()) SendEvent(eventId, TimeStamp());
}

// The step becomes part of the event's name: at step 3 "TutorialMatchFind" turns into
// "TutorialMatchFind3". With no step stored yet the suffix is 0.
std::string WithTutorialStep(const std::string& eventId) {
    return eventId + ToText(Preferences::GetInt(TutorialStepKey, 0));
}

/// The first time sends `eventId`; later times, across restarts, send `repeatId`.
void SendRemembered(const char* markerKey, const std::string& eventId, const std::string& repeatId,
                    const Parameters& parameters = {}) {
    // Any value but 0 counts as already sent, and a missing marker reads as 0.
    if (Preferences::GetInt(markerKey, 0) != 0) return SendEvent(repeatId, parameters);
    SendEvent(eventId, parameters);
    // The marker is written after the first event and saved right away, so that a restart does not
    // make the next one look like a first time.
    Preferences::SetInt(markerKey, 1);
    Preferences::Save();
}

} // namespace

void StartTutorial() {
    // The start is stored before the event goes out, and later steps take their "TimeStamp" from
    // it.
    GetState().tutorialStart = AppDateTime::UtcNow();
    SendEvent("StartTutorial");
}

void TutorialPart1End() {
    SendStep("TutorialPart1");
}
void TutorialPart2End() {
    SendStep("TutorialPart2");
}
void TutorialPart2p1End() {
    SendStep("TutorialPart2.1");
}
void TutorialPart2p2End() {
    SendStep("TutorialPart2.2");
}
void TutorialPart2p3End() {
    SendStep("TutorialPart2.3");
}
void TutorialPart3End() {
    SendStep("TutorialPart3");
}
void TutorialPart3p1End() {
    SendStep("TutorialPart3.1");
}
void TutorialPart3p2End() {
    SendStep("TutorialPart3.2");
}
void TutorialPart3p3End() {
    SendStep("TutorialPart3.3");
}
void TutorialPart4End() {
    SendStep("TutorialPart4");
}
void TutorialPart5End() {
    SendStep("TutorialPart5");
}
void EndTutorial() {
    SendStep("EndTutorial");
}

void TutorialMatchFind() {
    SendStep(WithTutorialStep("TutorialMatchFind"));
}

void TutorialMatchIntro() {
    // Restarts the match clock, so a second tutorial match does not count its seconds from the
    // first.
    GetState().tutorialMatchStartTime = AppDateTime::UtcNow();
    SendStep("TutorialMatchIntro");
}

void TutorialMatchStart() {
    SendStep(WithTutorialStep("TutorialMatchStart"));
    // This runs on a server too, where SendStep sends nothing.
    SetMatchRunning(true);
}

void TutorialMatchEnteredObjective() {
    SendStep("TutorialMatchEnteredObjective");
}
void TutorialMatchPart2() {
    SendStep("TutorialMatchPart2");
}

void TutorialMatchLeftObjective(int count) {
    // The check is made here because this event has its own parameters and does not pass through
    // SendStep.
    if (isServer()) return;
    Parameters parameters = MatchTimeStamps();
    parameters.Set("Count", count);
    SendEvent("TutorialMatchLeftObjective", parameters);
}

void TutorialDied(int count) {
    if (isServer()) return;
    Parameters parameters = MatchTimeStamps();
    parameters.Set("Count", count);
    SendEvent("TutorialDied", parameters);
}

void TutorialMatchEnd(bool enteredObjective, bool winner) {
    Parameters parameters = MatchTimeStamps();
    parameters.Set("EnteredObjective", enteredObjective);
    parameters.Set("Winner", winner);
    // The two outcomes are separate keys, so a match can be reported as lost although the
    // objective was entered.
    SendEvent(WithTutorialStep("TutorialMatchEnd"), parameters);
}

void TutorialGotoUpgrade() {
    SendRemembered("TutorialGotoUpgrade", "TutorialGotoUpgrade", "TutorialGotoUpgradeRep");
}

void TutorialUpgradeClicked(const std::string& card) {
    SendRemembered("TutorialUpgradeClicked", "TutorialUpgradeClicked", "TutorialUpgradeClickedRep", {{"Card", card}});
}

void TutorialUpgradeDone(const std::string& card) {
    SendRemembered("TutorialUpgradeDone", "TutorialUpgradeDone", "TutorialUpgradeDoneRep", {{"Card", card}});
}

void TutorialGotoEquipSecondary() {
    // The marker key differs from the event's name here. Changing the key would make players who
    // already have the marker send the first-time event again.
    SendRemembered("TutorialGotoEquip", "TutorialGotoEquipSecondary", "TutorialGotoEquipSecondaryRep");
}

void TutorialEquipClicked(const std::string& card) {
    SendRemembered("TutorialEquipClicked", "TutorialEquipClicked", "TutorialEquipClickedRe", {{"Card", card}});
}

void ChangeNickname(bool tutorial, const std::string& newName, const std::string& oldName) {
    Parameters parameters{{"NewName", newName}};
    // An empty old name leaves the key out instead of sending an empty text.
    if (!oldName.empty()) parameters.Set("OldName", oldName);
    // In the tutorial one choice of name sends two events, FirstSetName and then ChangeName, and
    // both carry the tutorial step. Elsewhere only ChangeName goes out, without the step.
    if (tutorial) {
        parameters.Set("TutorialStep", Preferences::GetInt(TutorialStepKey, 0));
        SendEvent("FirstSetName", parameters);
    }
    SendEvent("ChangeName", parameters);
}

} // namespace Analytics
