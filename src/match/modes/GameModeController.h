#pragma once
#include "core/Team.h"
#include "engine/net/NetworkedComponent.h"
#include "match/FeedbackMessage.h"

#include <optional>

class ArenaPropsTint;
class PlayerController;
struct MatchEndInfoMessage;
struct NetworkUserProfile;

/// The rules of one match: its clock with one overtime, the teams' scores, its end and the ranking. Each mode adds its
/// scoring. The match server decides, or the device in an offline match; a client only runs the clock between updates.
class GameModeController : public Engine::NetworkedComponent {
    ENGINE_COMPONENT(GameModeController)

public:
    /// The match manager fills in the local player's part.
    Event<MatchEndInfoMessage&> MatchEnded;

    float ScoreTeamA() const { return _scoreTeamA; }
    float ScoreTeamB() const { return _scoreTeamB; }
    void SetScoreTeamA(float score) { _scoreTeamA = score; }
    void SetScoreTeamB(float score) { _scoreTeamB = score; }
    float ScoreOf(Team team) const { return team == Team::A ? _scoreTeamA : _scoreTeamB; }
    int TargetScore() const { return _targetScore; }
    /// None while the scores are equal.
    Team WinningTeam() const;
    void WinTeamA() { _scoreTeamA = 100; }
    void WinTeamB() { _scoreTeamB = 100; }

    /// Seconds left of regular time, or of overtime, which is as long.
    float CurrentMatchTime() const { return _currentMatchTime; }
    float MatchTotalTime() const { return static_cast<float>(_matchTime); }
    /// It starts again with overtime.
    float ElapsedMatchTime() const { return MatchTotalTime() - _currentMatchTime; }
    bool IsOverTime() const { return _isOverTime; }
    /// Before the match starts.
    void SetMatchTime(int seconds);
    /// Sets what is left, and not the length.
    void OverrideMatchTime(float time) { _currentMatchTime = time; }

    /// Keeps a team's score at `most` or under, as the tutorial's battles do for team B. A death that such a score
    /// leaves out is no kill of the match: the killer is not credited and the kill feed does not show it.
    void HoldScoreAt(Team team, float most);
    /// A death scores for the enemies of whoever died, unless their score is held where it stands; false then.
    bool ScoreDeath(const Ref<PlayerController>& dead, float points);
    /// False while the last death of that player is one that a held score left out.
    bool CountsDeathOf(const Ref<PlayerController>& dead) const { return !dead || dead != _uncountedDeath; }
    /// The same for the running match's mode; true outside a match. Such a death is neither a kill nor a death of
    /// the match, so that its scoreboard tells what its score does.
    static bool MatchCountsDeathOf(const Ref<PlayerController>& dead);

    /// For the tutorial: these stop the clock and the scoring, and keep the match from ending.
    bool FreezeTime() const { return _freezeTime; }
    void SetFreezeTime(bool freeze) { _freezeTime = freeze; }
    bool DontEndMatch() const { return _dontEndMatch; }
    void SetDontEndMatch(bool dontEnd) { _dontEndMatch = dontEnd; }

    bool MatchRunning() const { return _matchRunning; }
    void SetMatchRunning(bool running);
    void OnStartCountdown();
    /// Once, where the match is decided, before the controller is spawned.
    virtual void Initialize() {}
    /// Makes the teams score faster or slower, in the modes that allow it.
    virtual void ApplyScoreFillRate(float /*rate*/) {}

    void OnCreated() override { _currentMatchTime = MatchTotalTime(); }
    void OnStarted() override;
    void OnPhysicsStep() override;
    void WriteSyncState(Engine::NetworkWriter& writer, bool initial) override;
    void ReadSyncState(Engine::NetworkReader& reader, bool initial) override;
    float SyncInterval() const override { return 0.5f; }

protected:
    bool IsOffline() const { return !IsServer() && !IsClient(); }
    /// This copy decides the match.
    bool IsAuthority() const { return !IsClient(); }
    Team LocalPlayerTeam() const { return _localPlayerTeam; }
    void AddScore(Team team, float points) { (team == Team::A ? _scoreTeamA : _scoreTeamB) += points; }

    // A mode's share of a physics step.
    /// On a device while the match runs.
    virtual void StepView() {}
    /// Where the match is decided, while it runs. False ends the step without an end test or a state update.
    virtual bool StepRules() { return !_freezeTime; }
    /// The team whose colour the map's props take; without a value they are left alone.
    virtual std::optional<Team> PropsTeam() const { return WinningTeam(); }
    /// Whether the match must end now, with a winner.
    virtual bool EndMatchCondition() const;

    /// Adds to the player's own score, and shows that player why.
    void AwardPoints(PlayerController& player, FeedbackMessage reason, int points);
    void Feedback_ShowMessage(FeedbackMessage message, FeedbackAnimation animationType, PlayerController& player);

private:
    using Profiles = std::vector<std::shared_ptr<NetworkUserProfile>>;

    void UpdateMatchTime();
    void EndMatch();
    void EndMatchWithTie();
    void StopScoring();
    void SubmitMatchEnd(const Profiles& victoriousPlayers, const Profiles& defeatedPlayers, Team victorious);

    /// Runs the call on the clients, or here in an offline match.
    template <auto Call, class... Arguments> void Announce(const Arguments&... arguments);
    void RpcMatchCountdown();
    void PerformMatchCountdown();
    void RpcMatchStarted();
    void PerformMatchStarted();
    void RpcStartOverTime();
    void RpcMatchEnded(MatchEndInfoMessage message);
    void RpcFeedback_EarnPoints(FeedbackMessage message, int quantity, uint32_t playerId);
    void RpcFeedback_ShowMessage(FeedbackMessage message, FeedbackAnimation animationType, uint32_t playerId);

    /// Seconds.
    int _matchTime = 240;
    int _targetScore = 100;

    bool _matchRunning = false;
    float _scoreTeamA = 0, _scoreTeamB = 0;
    float _currentMatchTime = 0;
    bool _isOverTime = false, _freezeTime = false, _dontEndMatch = false;
    std::optional<float> _heldScoreA, _heldScoreB;
    Ref<PlayerController> _uncountedDeath;
    Team _localPlayerTeam = Team::None;
    Ref<ArenaPropsTint> _arenaProps;
};
