/*
 * Turns the numbers of both teams inside an area into a weight and a score. StepRules, on the
 * authority, sets the weight, scores for the larger team and pays its players inside. The weight
 * reaches clients in the sync state, where OnFrame eases the ground colour towards it. StepView
 * credits the local player from the growth of the team's score.
 */
#include "match/modes/DominationController.h"

#include "base/Fields.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "match/manager/MatchManager.h"
#include "match/markers/FlagController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(DominationController,
         FIELDS(_scoreFillRate, _teamASpeedMultiplier, _scorePerPoints, _ignoreTimeScale, _colorDomination,
                _colorSmoothness),
         PROPERTIES(DominationWeight))

void DominationController::OnStarted() {
    AreaModeController::OnStarted();
    const Ref<SceneObject> pole = IsServer() ? nullptr : Scenes::FindObject("DominationFLAG");
    if (const Ref<FlagController> flag = pole ? pole->GetComponent<FlagController>() : nullptr)
        flag->SetObjective(this, LocalPlayerTeam());
}

void DominationController::WriteSyncState(NetworkWriter& writer, bool initial) {
    writer.WriteFloat(_dominationWeight);
    AreaModeController::WriteSyncState(writer, initial);
}

void DominationController::ReadSyncState(NetworkReader& reader, bool initial) {
    _dominationWeight = reader.ReadFloat();
    AreaModeController::ReadSyncState(reader, initial);
}

void DominationController::StepView() {
    if (!IsClient()) return;
    const MatchManager& matches = *MatchManager::Instance();
    const Ref<PlayerController> player = matches.LocalPlayer();
    const float score = ScoreOf(LocalPlayerTeam());
    _localPlayerDominating = player && player->IsAlive() && IsInside(*player);
    if (_localPlayerDominating && matches.LocalProfile()) matches.LocalProfile()->objectivePoints += score - _lastScore;
    // Kept up to date outside the area too, so that points the team earned meanwhile are not
    // credited on return.
    _lastScore = score;
}

bool DominationController::StepRules() {
    const Players insideA = PlayersInside(Team::A), insideB = PlayersInside(Team::B);
    const auto share = [total = insideA.size() + insideB.size()](const Players& team) {
        // The early zero also avoids a division by zero when nobody is inside.
        return team.empty() ? 0 : static_cast<float>(team.size()) / static_cast<float>(total);
    };
    // One of team A against three of team B gives 0.75 - 0.25 = 0.5. It is set before the freeze
    // check, so the colour follows the players in frozen time too.
    _dominationWeight = share(insideB) - share(insideA);
    if (FreezeTime()) return false;
    // Nobody scores, but true lets the base class still check for the end of the match.
    if (insideA.size() == insideB.size()) return true;

    const bool teamALeads = insideA.size() > insideB.size();
    const Players& leaders = teamALeads ? insideA : insideB;
    // Divided by the time scale, a step at half speed counts double.
    const float step = Time::PhysicsStepLength / (_ignoreTimeScale ? Time::Scale() : 1);
    const float gain = step * _scoreFillRate * share(leaders);
    AddScore(teamALeads ? Team::A : Team::B, teamALeads ? gain * _teamASpeedMultiplier : gain);
    for (const Ref<PlayerController> player : leaders) AwardPersonalPoints(*player, gain * _scorePerPoints);
    return true;
}

void DominationController::AwardPersonalPoints(PlayerController& player, float points) {
    float& earned = _pointFractions[player.NetworkObjectId()];
    earned += points;
    // The profile gets whole points only: 0.7 left over plus 0.6 makes 1.3, of which 1 is paid and
    // 0.3 waits for the next step.
    const int whole = Math::FloorToInt(earned);
    player.UserProfile()->score += whole;
    earned -= static_cast<float>(whole);
}

void DominationController::OnFrame() {
    if (IsServer()) return;
    // Maps the weight from -1..1 to the gradient's 0..1, so a balance lies at 0.5.
    _currentGradient = Math::Lerp(_currentGradient, _dominationWeight * 0.5f + 0.5f, _colorSmoothness * Time::Delta());
    SetGroundColor(_colorDomination.Evaluate(LocalPlayerTeam() == Team::A ? _currentGradient : 1 - _currentGradient));
}
