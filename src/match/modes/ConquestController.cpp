/*
 * Decides who owns an area by one signed timer. On the authority, StepRules moves the timer by the
 * difference in players inside, then runs the step for a neutral or an owned area, which changes
 * the owner and pays the points. Clients move the same timer as a prediction and take timer and
 * owner from the sync state. OnFrame only shows the owner in team colours.
 */
#include "match/modes/ConquestController.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"
#include "match/MatchEvents.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchManager.h"
#include "match/markers/DominationBase.h"
#include "player/controller/PlayerController.h"

using namespace Engine;

DESCRIBE(ConquestController, FIELDS(_scoreFillRate, _conquestTime, _blueTeam, _redTeam, _flagTemplate),
         PROPERTIES(ConqueredByTeam, ConquestTimer, IslocalPlayerInsideArea))

namespace {

// For each player inside.
constexpr int ContestPoints = 50;
constexpr int ConquestPoints = 100;

} // namespace

void ConquestController::OnStarted() {
    AreaModeController::OnStarted();
    _dominationBase = Instantiate(_flagTemplate, GetObject().Position(), Quaternion());
}

void ConquestController::WriteSyncState(NetworkWriter& writer, bool initial) {
    // ReadSyncState must read these in the same order, ahead of the base class's part.
    writer.Write(_conquestTimer, _conqueredByTeam);
    AreaModeController::WriteSyncState(writer, initial);
}

void ConquestController::ReadSyncState(NetworkReader& reader, bool initial) {
    reader.Read(_conquestTimer, _conqueredByTeam);
    // A received value that is no known team counts as neutral.
    if (!IsDefined(_conqueredByTeam)) _conqueredByTeam = Team::None;
    AreaModeController::ReadSyncState(reader, initial);
}

Team ConquestController::TeamConquering() const {
    return _conquerTeamFactor > 0 ? Team::A : _conquerTeamFactor < 0 ? Team::B : Team::None;
}

void ConquestController::StepView() {
    const Ref<PlayerController> player = MatchManager::Instance()->LocalPlayer();
    const bool inside = player && IsInside(*player);
    // The exchange stores the new value and compares the old one, so one crossing of the border
    // gives one report.
    if (std::exchange(_isLocalPlayerInsideArea, inside) != inside) {
        const auto report = inside ? Analytics::PlayerEnteredConquestArea : Analytics::PlayerLeftConquestArea;
        report(ElapsedMatchTime(), _conqueredByTeam, ScoreTeamA(), ScoreTeamB());
    }
    // A prediction, which the server's next state overwrites.
    if (IsClient()) StepTimer();
}

void ConquestController::StepTimer() {
    _conquerTeamFactor = CountInside(Team::A) - CountInside(Team::B);
    const float advance = Time::PhysicsStepLength * static_cast<float>(_conquerTeamFactor);
    // Three of team A against one of team B add two seconds of timer a second, so a
    // `_conquestTime` of 5 is reached in 2.5 seconds. The clamp keeps an owner from piling up more
    // lead than that, however long they stay.
    _conquestTimer = Math::Clamp(_conquestTimer + advance, -_conquestTime, _conquestTime);
}

bool ConquestController::StepRules() {
    if (FreezeTime()) return false;
    // Comes first, because both steps below judge the new timer and StepNeutralArea also reads
    // `_conquerTeamFactor`.
    StepTimer();
    if (_conqueredByTeam == Team::None)
        StepNeutralArea();
    else
        StepOwnedArea();
    return true;
}

void ConquestController::StepOwnedArea() {
    const Team owner = _conqueredByTeam;
    // The timer does not drift in an owned area: with equal numbers, or nobody inside, it stays
    // and the owner goes on scoring. At exactly zero the area is lost.
    const bool held = owner == Team::A ? _conquestTimer > 0 : _conquestTimer < 0;
    if (held) return AddScore(owner, _scoreFillRate * Time::PhysicsStepLength);

    _conqueredByTeam = Team::None;
    for (const Ref<PlayerController> player : PlayersInside(TeamUtils::GetEnemy(owner)))
        AwardPoints(*player, FeedbackMessage::CON_Contest, ContestPoints);
}

void ConquestController::StepNeutralArea() {
    if (std::abs(_conquestTimer) >= _conquestTime) {
        _conqueredByTeam = _conquestTimer > 0 ? Team::A : Team::B;
        for (const Ref<PlayerController> player : PlayersInside(_conqueredByTeam))
            AwardPoints(*player, FeedbackMessage::CON_Conquest, ConquestPoints);
    } else if (_conquerTeamFactor == 0) {
        // Equal numbers undo a started conquest by a second a second: a timer of 3 is back at 0
        // after three seconds.
        _conquestTimer = Math::MoveTowards(_conquestTimer, 0, Time::PhysicsStepLength);
    }
}

/// Never while the team that is behind owns the area.
bool ConquestController::EndMatchCondition() const {
    const Team trailing = ScoreTeamA() > ScoreTeamB() ? Team::B : Team::A;
    return _conqueredByTeam != trailing && AreaModeController::EndMatchCondition();
}

void ConquestController::OnFrame() {
    if (IsServer()) return;
    _dominationBase->SetColors(_conqueredByTeam, LocalPlayerTeam());
    SetGroundColor(_conqueredByTeam == Team::None          ? Color::White
                   : _conqueredByTeam == LocalPlayerTeam() ? _blueTeam
                                                           : _redTeam);
}
