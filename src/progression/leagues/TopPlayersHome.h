#pragma once
#include "presentation/shell/UiTypes.h"
#include "server/api/Responses.h"

/// On the home screen, in turn: the three best players of the world and of the region, then the three best clans of
/// each. It stays hidden until the first tutorial steps are done.
class TopPlayersHome final : public Engine::Component {
    ENGINE_COMPONENT(TopPlayersHome)

public:
    using Player = HandlerResponses::TopPlayersResponse::Player;
    using Clan = HandlerResponses::TopClansResponse::Clan;

    void Setup();
    bool ShouldHide() const;
    void SetupTopPlayersList(const std::string& title, const std::vector<Player>& players);
    void SetupTopClansList(const std::string& title, const std::vector<Clan>& clans);
    void GoToNextState();
    void ExecuteState();
    void GoToRankingScreen();
    int State() const { return _state; }

    void OnFrame() override;

private:
    Routine SetupRoutine();
    Routine ShowGlobalPlayersRoutine();
    Routine ShowLocalPlayersRoutine();
    Routine ShowGlobalClansRoutine();
    Routine ShowLocalClansRoutine();
    template <class Entry> void ShowRows(const std::string& title, const std::vector<Entry>& entries);
    void Slide();
    std::string ShownName(const std::string& name) const;
    /// Drops the lists of a season that has given way to another since they came.
    void ForgetAnotherSeason();

    Ref<Engine::SceneObject> _oldContainer, _newContainer;
    std::vector<Ref<Engine::Label>> _newPlayersNames, _newPlayersElo, _oldPlayersNames, _oldPlayersElo;
    Ref<Engine::Label> _titleOld, _titleNew;
    float _transitionTime = 5;
    Ref<Engine::Button> _goToRankingButton;
    Ref<LocalizationKey> _globalPlayersKey, _localPlayersKey, _globalClansKey, _localClansKey, _unnamedKey;
    /// Says why a list has no rows.
    Ref<Engine::Label> _oldEmpty, _newEmpty;

    std::optional<std::vector<Player>> _globalPlayers, _localPlayers;
    std::optional<std::vector<Clan>> _globalClans, _localClans;
    /// When the season of the cached lists ends: a new season has other standings.
    std::optional<DateTime> _seasonEnd;
    std::vector<Player> _tempPlayers;
    std::vector<Clan> _tempClans;
    Ref<Engine::Tweener> _oldAnimator, _newAnimator;
    bool _initialized = false;
    int _state = 0;
    float time = 0;
};
