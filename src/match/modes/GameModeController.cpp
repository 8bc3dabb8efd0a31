/*
 * Runs the clock, the scores and the end of a match for the modes built on it. On the authority a
 * physics step moves the clock, lets the mode apply StepRules and then checks for the end. Clients
 * predict the clock and receive time and scores in the sync state. Both ways of ending go through
 * StopScoring and SubmitMatchEnd, which submits the result, tells the clients and raises
 * MatchEnded.
 */
#include "match/modes/GameModeController.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "match/MatchHud.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/manager/MatchManager.h"
#include "match/markers/ArenaPropsTint.h"
#include "match/network/MultiplayerManager.h"
#include "player/controller/PlayerController.h"
#include "services/analytics/Analytics.h"

using namespace Engine;

DESCRIBE(GameModeController, FIELDS(_matchTime, _targetScore),
         PROPERTIES(ScoreTeamA, ScoreTeamB, CurrentMatchTime, IsOverTime, FreezeTime, DontEndMatch),
         METHODS(WinTeamA, WinTeamB, OverrideMatchTime))

namespace {

using Profiles = std::vector<NetworkUserProfilePtr>;

constexpr int CountdownSeconds = 5;

Profiles ProfilesOf(const MatchManager::Players& players) {
    Profiles profiles;
    for (const Ref<PlayerController> player : players)
        if (player) profiles.push_back(player->UserProfile());
    return profiles;
}

/// A bot that stands in for a player who left carries that player's private id, and the result is theirs.
void RestoreLeavers(Profiles& profiles) {
    for (const NetworkUserProfilePtr& leaver : MatchManager::GetDisconnectedPlayersDuringMatch()) {
        const auto standIn =
            std::ranges::find(profiles, leaver->UserPrivateRemoteId(), &NetworkUserProfile::UserPrivateRemoteId);
        // A leaver without an id would otherwise match the first profile that has none and take
        // its place.
        if (standIn != profiles.end() && !leaver->UserPrivateRemoteId().empty()) *standIn = leaver;
    }
}

Profiles RankTeam(Team team, bool won) {
    Profiles profiles = ProfilesOf(MatchManager::GetPlayersByTeamList(team));
    RestoreLeavers(profiles);
    for (const NetworkUserProfilePtr& profile : profiles) profile->winner = won;
    // Highest score first, then most kills: 300 points with 4 kills rank above 300 with 2. Full
    // ties keep their order.
    std::ranges::stable_sort(profiles, std::greater{},
                             [](const auto& profile) { return std::pair(profile->score, profile->kills); });
    return profiles;
}

bool IsLocalHuman(uint32_t playerId) {
    const Ref<PlayerController> player = MatchManager::GetPlayerById(playerId);
    return player && player->IsLocalHuman();
}

} // namespace

// Calls the function here in an offline match, and on the clients in an online one. State that the
// authority itself needs must therefore be set by the caller, as UpdateMatchTime does with
// `_isOverTime`.
template <auto Call, class... Arguments> void GameModeController::Announce(const Arguments&... arguments) {
    if (IsOffline())
        (this->*Call)(arguments...);
    else
        CallClients<Call>(arguments...);
}

void GameModeController::OnStarted() {
    const MatchManager& matches = *MatchManager::Instance();
    // Without a local profile there is nobody to show the match to. `_arenaProps` then stays
    // unset, which OnPhysicsStep allows for.
    if (!matches.LocalProfile()) return;
    _localPlayerTeam = matches.LocalPlayerTeam();
    MatchManager::SetObjective(this);
    // For a copy that starts during overtime, after RpcStartOverTime went out.
    if (_isOverTime) MatchHud::TurnOnOverTime();
    _arenaProps = Scenes::FindComponent<ArenaPropsTint>();
}

void GameModeController::WriteSyncState(NetworkWriter& writer, bool initial) {
    // Sent once only: a later change to overtime reaches clients through RpcStartOverTime.
    if (initial) writer.Write(_matchTime, _isOverTime);
    writer.Write(_scoreTeamA, _scoreTeamB, _currentMatchTime);
}

void GameModeController::ReadSyncState(NetworkReader& reader, bool initial) {
    if (initial) reader.Read(_matchTime, _isOverTime);
    reader.Read(_scoreTeamA, _scoreTeamB, _currentMatchTime);
}

// ---- The start ----

void GameModeController::SetMatchTime(int seconds) {
    _matchTime = seconds;
    _currentMatchTime = MatchTotalTime();
}

void GameModeController::OnStartCountdown() {
    Announce<&GameModeController::RpcMatchCountdown>();
}

void GameModeController::RpcMatchCountdown() {
    PerformMatchCountdown();
}

void GameModeController::PerformMatchCountdown() {
    MatchManager::SetState(MatchState::Countdown);
    MatchHud::CountDownStart(CountdownSeconds);
}

void GameModeController::SetMatchRunning(bool running) {
    // Lets the authority's clock and rules run. The MatchState, which the view depends on, is set
    // separately by RpcMatchStarted.
    _matchRunning = running;
    if (running) Announce<&GameModeController::RpcMatchStarted>();
}

void GameModeController::RpcMatchStarted() {
    PerformMatchStarted();
}

void GameModeController::PerformMatchStarted() {
    MatchManager::SetState(MatchState::Running);
}

// ---- Play ----

void GameModeController::OnPhysicsStep() {
    if (!IsServer() && MatchManager::MatchRunning()) {
        // Clients only, since an offline match moves its clock as the authority below, and a
        // second call would run it at double speed.
        if (IsClient()) UpdateMatchTime();
        StepView();
    }
    if (const std::optional<Team> team = PropsTeam(); team && _arenaProps) _arenaProps->SetToTeam(*team);
    if (!IsAuthority() || !_matchRunning) return;

    UpdateMatchTime();
    // The clock may just have ended it in a tie.
    if (!_matchRunning || !StepRules()) return;
    // Checked after the rules, so that points from this very step can decide the match. When
    // StepRules returns false, neither this check nor the sync follows.
    if (EndMatchCondition()) EndMatch();
    MarkDirty();
}

void GameModeController::UpdateMatchTime() {
    if (_freezeTime) return;
    _currentMatchTime -= Time::PhysicsStepLength;
    // The first time the clock runs out, it is refilled for overtime. If the whole points already
    // differ, EndMatchCondition sees `_isOverTime` in the same step and can end the match at once,
    // so overtime is played only when they are level.
    if (_currentMatchTime < 0 && !_isOverTime) {
        _isOverTime = true;
        _currentMatchTime = MatchTotalTime();
        Announce<&GameModeController::RpcStartOverTime>();
    } else if (_currentMatchTime < 0) {
        // Overtime has run out too. The clock rests at zero on a client, which leaves the ending
        // to the authority.
        _currentMatchTime = 0;
        if (IsAuthority() && MatchManager::MatchRunning()) EndMatchWithTie();
    }
    Analytics::PlayerMatchHistory(ElapsedMatchTime(), _scoreTeamA, _scoreTeamB);
}

void GameModeController::RpcStartOverTime() {
    _isOverTime = true;
    MatchHud::TurnOnOverTime();
}

// Sets a ceiling for a team's score and cuts the score down to it at once. ScoreDeath respects it
// from then on.
void GameModeController::HoldScoreAt(Team team, float most) {
    (team == Team::A ? _heldScoreA : _heldScoreB) = most;
    float& score = team == Team::A ? _scoreTeamA : _scoreTeamB;
    score = std::min(score, most);
}

bool GameModeController::MatchCountsDeathOf(const Ref<PlayerController>& dead) {
    // With no match or no mode to ask, a death counts.
    if (!dead || !MatchManager::IsValid()) return true;
    const Ref<GameModeController> mode = MatchManager::Instance()->GetObjective();
    return !mode || mode->CountsDeathOf(dead);
}

bool GameModeController::ScoreDeath(const Ref<PlayerController>& dead, float points) {
    const Team scorer = TeamUtils::GetEnemy(dead->GetTeam());
    const std::optional<float>& most = scorer == Team::A ? _heldScoreA : _heldScoreB;
    // With a ceiling of 10, a death at 9.5 still counts and its point is cut to 10. The next
    // death, at 10, does not count and is kept in `_uncountedDeath` until another death is scored
    // or refused.
    const bool counts = !most || ScoreOf(scorer) < *most;
    _uncountedDeath = counts ? nullptr : dead;
    if (!counts) return false;
    AddScore(scorer, points);
    // `most` refers to the field that HoldScoreAt writes; this is sound because the value is
    // passed as a copy.
    if (most) HoldScoreAt(scorer, *most);
    return true;
}

Team GameModeController::WinningTeam() const {
    return _scoreTeamA > _scoreTeamB ? Team::A : _scoreTeamA < _scoreTeamB ? Team::B : Team::None;
}

void GameModeController::AwardPoints(PlayerController& player, FeedbackMessage reason, int points) {
    // The points are booked here, on the profile. The announcement only shows them, on the device
    // of the player who earned them.
    player.UserProfile()->score += points;
    Announce<&GameModeController::RpcFeedback_EarnPoints>(reason, points, player.NetworkObjectId());
}

void GameModeController::Feedback_ShowMessage(FeedbackMessage message, FeedbackAnimation animationType,
                                              PlayerController& player) {
    Announce<&GameModeController::RpcFeedback_ShowMessage>(message, animationType, player.NetworkObjectId());
}

void GameModeController::RpcFeedback_EarnPoints(FeedbackMessage message, int quantity, uint32_t playerId) {
    if (IsLocalHuman(playerId) && IsDefined(message)) MatchHud::EarnPoints(message, quantity);
}

void GameModeController::RpcFeedback_ShowMessage(FeedbackMessage message, FeedbackAnimation animationType,
                                                 uint32_t playerId) {
    // The values come from the network, so unknown ones are dropped and not shown.
    if (IsLocalHuman(playerId) && IsDefined(message) && IsDefined(animationType))
        MatchHud::ShowMessage(message, animationType);
}

// ---- The end ----

bool GameModeController::EndMatchCondition() const {
    if (_dontEndMatch) return false;
    if (std::max(_scoreTeamA, _scoreTeamB) >= static_cast<float>(_targetScore)) return true;
    // Only whole points decide: 41.9 to 41.2 is still level, while 42.0 to 41.9 ends the match.
    return (_currentMatchTime <= 0 || _isOverTime) && std::trunc(_scoreTeamA) != std::trunc(_scoreTeamB);
}

void GameModeController::StopScoring() {
    // Ends the rules on the authority. OnPhysicsStep checks it again right after the clock, so a
    // tie there skips the rest of the step.
    _matchRunning = false;
    // A last step can overshoot: with a target of 100, a score of 100.4 is reported as 100.
    _scoreTeamA = Math::Clamp(_scoreTeamA, 0.0f, static_cast<float>(_targetScore));
    _scoreTeamB = Math::Clamp(_scoreTeamB, 0.0f, static_cast<float>(_targetScore));
    MarkDirty();
}

void GameModeController::EndMatch() {
    StopScoring();
    const Team victorious = _scoreTeamA > _scoreTeamB ? Team::A : Team::B;
    // RankTeam also marks each profile as winner or not, which has to happen before the result is
    // submitted.
    SubmitMatchEnd(RankTeam(victorious, true), RankTeam(TeamUtils::GetEnemy(victorious), false), victorious);
}

void GameModeController::EndMatchWithTie() {
    if (_dontEndMatch) return;
    StopScoring();
    Profiles everyone = ProfilesOf(MatchManager::GetAllPlayers());
    std::ranges::stable_sort(everyone, std::greater{}, &NetworkUserProfile::score);
    RestoreLeavers(everyone);
    for (const NetworkUserProfilePtr& profile : everyone) {
        profile->winner = false;
        Log::Info("Tie: {}", profile->UserPublicRemoteId());
    }
    Log::Info("Tie: 0 {} {} {} {} {}", everyone.size(), TeamUtils::GetCode(Team::None), _scoreTeamA, _scoreTeamB,
              everyone.size());
    // A tie has no winners, so everyone goes into the second list, and Team::None marks it as a
    // tie.
    SubmitMatchEnd({}, everyone, Team::None);
}

void GameModeController::SubmitMatchEnd(const Profiles& victoriousPlayers, const Profiles& defeatedPlayers,
                                        Team victorious) {
    Log::Info("The match is over: {} to {}, won by {}", _scoreTeamA, _scoreTeamB, TeamUtils::GetCode(victorious));
    MatchManager::Instance()->ApplyAndSubmitMatchResult(victoriousPlayers, defeatedPlayers, victorious == Team::None);

    Profiles ranking = victoriousPlayers;
    ranking.insert(ranking.end(), defeatedPlayers.begin(), defeatedPlayers.end());
    // The message names scores by result, not by team. If B wins 30 to 20, it carries 30 as the
    // victorious score and 20 as the defeated one. In a tie team A goes first, and RpcMatchEnded
    // relies on the same rule to give the scores back.
    const Team first = victorious == Team::B ? Team::B : Team::A;
    MatchEndInfoMessage message(victorious, ScoreOf(first), ScoreOf(TeamUtils::GetEnemy(first)), ranking);
    CallClients<&GameModeController::RpcMatchEnded>(message);
    // The remote call serves the clients; this one serves listeners on the authority.
    MatchEnded.Raise(message);
    // Comes last, after the result is submitted, the clients are told and the listeners have run.
    if (IsServer()) MultiplayerManager::Instance()->RestartServer();
}

void GameModeController::RpcMatchEnded(MatchEndInfoMessage message) {
    // The last state may still be waiting for its turn.
    const bool wonByB = message.victoriousTeam == Team::B;
    _scoreTeamA = wonByB ? message.defeatedTeamScore : message.victoriousTeamScore;
    _scoreTeamB = wonByB ? message.victoriousTeamScore : message.defeatedTeamScore;
    MatchEnded.Raise(message);
}
