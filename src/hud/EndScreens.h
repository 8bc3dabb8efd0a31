#pragma once
#include "base/Event.h"
#include "presentation/shell/UiTypes.h"

class ClanBadge;
class PlayerController;
class PlayerModel;
struct MatchEndInfoMessage;
namespace Engine {
class Animator;
} // namespace Engine

/// One row of a team table.
class PlayerRankingMatchItem final : public Engine::Component {
    ENGINE_COMPONENT(PlayerRankingMatchItem)

public:
    void UpdateUI(Ref<PlayerController> player, int rankingPos, bool isFinalScreen, bool isRanked);
    void SetPlayerAliveState(bool alive);
    Ref<PlayerController> Player() const { return _player; }

    void OnDestroyed() override;

private:
    void OnDied(Ref<PlayerController>) { SetPlayerAliveState(false); }
    void OnRespawn() { SetPlayerAliveState(true); }
    void Follow(Ref<PlayerController> player);
    bool IsLocal() const;

    Ref<Engine::SceneObject> _bg, _deadBg, _localPlayerBg;
    Ref<ClanBadge> _clanFlag;
    Ref<Engine::Image> _rankThumb;
    Ref<Engine::SceneObject> _trophyDeltaObj;
    Ref<Engine::Label> _trophyDelta, _name, _clanName;
    Ref<LocalizationKey> _noClan;
    /// What a player who has chosen no name is called: the local one, and any other.
    Ref<LocalizationKey> _youKey, _unnamedKey;
    Ref<Engine::Label> _kd, _score;
    std::vector<Ref<Engine::Label>> _textsToColor;
    Color _localPlayerColor, _defaultColor, _deadColor;
    Ref<Engine::SceneObject> _revengeIcon;

    Ref<PlayerController> _player;
    int _rankingPos = 0;
    bool _isFinalScreen = false, _isRanked = false;
};

/// The team table: the scoreboard during the match, or the final ranking with the local player's rewards.
class GameRanking final : public Engine::Component {
    ENGINE_COMPONENT(GameRanking)

public:
    void Refresh();
    void FillMatchEnd(const MatchEndInfoMessage& matchEndInfo);
    void GoToMenu();
    void CreatePlayerRankingItems(int playersPerTeam);
    void Create4PlayerTeams() { CreatePlayerRankingItems(4); }
    void GetPositions() { _initializedPositions = true; }
    int AllyScore() const { return _scoreTeamA; }
    int EnemyScore() const { return _scoreTeamB; }
    /// The first of the players that a result's user id names: by the whole id, else by its public part, which
    /// stays when a player comes back. A bot's id has no public part, so it is known only by the whole id.
    static Ref<PlayerController> FindRanked(const std::vector<Ref<PlayerController>>& players,
                                            const std::string& userId);

    void OnCreated() override;
    void OnFrame() override;

private:
    void EnsureRows();

    Ref<Engine::SceneObject> _victoryPanel, _defeatPanel, _tiePanel;
    Ref<Engine::SceneObject> _playerRankingAlly, _playerRankingEnemy;
    Ref<Engine::SceneObject> _allyPanel, _enemyPanel;
    Ref<Engine::Label> _allyScore, _enemyScore;
    Ref<Engine::Label> _playerTrophyCount, _playerScore, _playerSoft;
    Ref<Engine::SceneObject> _trophiesReward, _trophiesRewardDefeat, _trophyLabelAlly, _trophyLabelEnemy;
    Ref<Engine::Label> _playerScoreDefeat, _playerTrophiesDefeat, _playerScoreTie;
    Ref<Engine::SceneObject> _hasChestGroup, _noChestGroup, _hasCurrencyGroup, _noCurrencyGroup, _vipDoubleSoft,
        _softDoubleRewardText;
    Ref<Engine::Image> _chestIcon;
    Ref<Engine::Label> _chestName;
    /// Only the final ranking fills itself from the result; the scoreboard follows the live match.
    bool _isFinal = false;

    std::vector<Ref<PlayerRankingMatchItem>> _allies, _enemies;
    int _scoreTeamA = 0, _scoreTeamB = 0;
    bool _initializedPositions = false;
};

/// The podium after a match: a banner of the result and the winning team's best four.
class VictoryScreen final : public Engine::Component {
    ENGINE_COMPONENT(VictoryScreen)

public:
    struct RankedPlayer {
        DESCRIBED(RankedPlayer)
        Ref<Engine::SceneObject> sceneObject, characterTemplateSlot;
        Ref<ClanBadge> clanBadge;
        Ref<Engine::Label> playerName, clanName, score;
    };

    /// Raised when the podium's animation ends.
    Event<> AnimationEnded;

    void Setup(bool victory, bool tie);
    void SetPlayer(int teamRank, Ref<PlayerController> player, int score);
    /// A victory that no match result brings: the banner and the empty steps, for the caller to place its winners.
    void PlayTutorialVictory();
    void AnimationFinished() { AnimationEnded.Raise(); }
    void DisableAnimator();

private:
    Routine DisableAnimatorLater();
    /// The player's hero with its primary weapon, standing on the place.
    void PoseHero(const RankedPlayer& place, const PlayerController& player);

    Ref<Engine::Animator> _animator;
    std::vector<RankedPlayer> rankedPlayers;
    Ref<LocalizationKey> _playerKey, _noClanKey;
    /// What another player who has chosen no name is called.
    Ref<LocalizationKey> _unnamedKey;
    Ref<Engine::Canvas> _canvasBanner, _canvasPlayers;
    /// The banners of the three results, and the fanfare that ends by calling `AnimationFinished`.
    Ref<Engine::SceneObject> _victoryBanner, _defeatBanner, _tieBanner;
    Ref<Engine::Tweener> _fanfare;
    /// The steps with their camera and lights.
    Ref<Engine::SceneObject> _stage;
    /// The last hero posed, whose animator stops once the pose is struck.
    Ref<PlayerModel> _model;
};
