#pragma once
#include "core/Team.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <functional>

class BotController;
class GameModeController;
class PlayerController;

namespace TutorialBattleRules {

/// Seconds at the end of play during which the clock stands still while team B leads, so that a tutorial battle is
/// not lost on time.
inline constexpr float FrozenEndSeconds = 2;

/// Whether the clock stands still, with `remaining` seconds of play left.
bool FreezeClock(Team winning, float remaining);
/// Holds team B's score below the target by `margin`; the deaths that it keeps from counting are no kills.
void HoldTeamBShort(GameModeController& objective, int margin);
/// The opponents' score relative to the team's own; 1 while the team has none.
float ScoreFactor(float own, float opponents);
/// A frozen deathmatch counts no deaths; while the clock is held, `director` scores them, so that team A can still
/// catch up and end the match. It follows the players already in the match and those who join, while it lasts.
void ScoreDeathsWhileFrozen(const Tracked* director);

} // namespace TutorialBattleRules

/// The first battle against bots. The player cannot die before the first kill, nor again after each death until the
/// next kill; team B never comes close to winning; the step is done ten seconds in.
class TutorialDirectorFirstBattle final : public Engine::Component {
    ENGINE_COMPONENT(TutorialDirectorFirstBattle)

public:
    void OnStarted() override;
    void PlayersInvincible(Team team);
    void PlayersVulnerable(Team team);
    void SetCanDie(Ref<Engine::SceneObject> whoDied);
    void SetCantDie(Ref<Engine::SceneObject> whoDid, Ref<class CollectibleItemData> data);
    /// Whether `team`'s score is above team A's: never for team A itself.
    static bool CheckScoreFactor(const GameModeController& mode, Team team);

private:
    /// Calls back once a conquest area belongs to `team`.
    Routine WaitForDominate(Team team, std::function<void()> callback);
    /// Calls back when the local player has stayed out of a conquest area for `timeout` seconds while it is not
    /// `team`'s.
    Routine WaitForEnterAreaTimeout(float timeout, Team team, std::function<void()> timeoutCallback);
    void CacheBots();
    void SetBotsDificultDummy() {}
    void CompleteTutorial();
    Routine TutorialProcess();
    Routine KeepTeamWinning(Team team);

    std::vector<Ref<BotController>> _bots;
    std::vector<Ref<PlayerController>> _controllers;
    Ref<PlayerController> _player;
};

/// The battle that teaches the ultimate: it charges fast, and the step is done once it is ready. The bots of the
/// leading side leave the objectives when the score gets too close for the player's team.
class TutorialDirectorSecondBattle final : public Engine::Component {
    ENGINE_COMPONENT(TutorialDirectorSecondBattle)

public:
    void OnStarted() override;
    /// The opponents' score relative to `team`'s own.
    static float CheckScoreFactor(const GameModeController& mode, Team team);

private:
    void CacheBots();
    void SetBotsDificultDummy() {}
    void CompleteTutorial();
    void BotsModeOutOfArea(Team team);
    void BotsMoveIn(Team team);
    void BotsCanDominate(Team team);
    Routine TutorialProcess();
    Routine KeepTeamWinning(Team team);

    std::vector<Ref<BotController>> _bots;
    std::vector<Ref<PlayerController>> _controllers;
};
