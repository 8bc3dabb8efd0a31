#pragma once
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

class LeagueBadgeController;
class LeagueData;

/// Watches for the end of a league season. Whoever has trophies to lose, or a season chest to take, gets the
/// season-reset popup once the menus are idle; anyone else accepts the new season silently.
class SeasonResetManager final : public Engine::Component {
    ENGINE_COMPONENT(SeasonResetManager)

public:
    void Init();
    /// What `Init` does once the client is connected: one silent routine, whatever ran before.
    void Arm();
    void ResyncSeasonRest() { Init(); }
    void Reset();
    void CheckIfSeasonReset();
    bool CheckIfSeasonEndedAndPlayerWasNotReset() const;
    bool CheckIfSeasonEndedAndPlayerWasReset() const;
    float NextRetryDelay();
    bool IsSilentRoutineRunning() const { return _silentRoutine.IsRunning(); }
    int RunningSilentRoutines() const { return _runningSilentRoutines; }

    void OnStarted() override;
    void OnDestroyed() override;
    void OnFrame() override { CheckIfSeasonReset(); }

    bool playerCanBeReset = false;
    bool acceptedSeasonEnded = false;

private:
    Routine CheckIfSeasonEndedAndPlayerWasNotResetRoutine();
    Routine AcceptSeasonResetChestTask();

    double _lastConnectionTime = 0;
    int _lastRetryWait = 0;
    RoutineHandle _silentRoutine;
    int _runningSilentRoutines = 0;
};

/// The end of a season: last season's trophies and the new season's, with their badges, the trophy count-down, the
/// season chest, and the button that accepts.
class SeasonResetPopUp final : public PopupWindow {
    ENGINE_COMPONENT(SeasonResetPopUp)

public:
    void Setup(int lastSeasonTrophies, int currentSeasonTrophies, int maxEloLastSeason);
    static Ref<LeagueData> FindLeagueByTrophy(int trophies, int& leagueIndex);
    void PlayAnimation();
    void StopAnimation();
    void PlayRewardAnimation();
    void OpenSeasonResetChest();

    int SeasonChestLeague() const;
    int CurrentSeasonTrophies() const { return _currentSeasonTrophies; }

protected:
    void OnShow() override;

private:
    Routine TrophyAnimationRoutine();
    Routine OpenSeasonResetChestTask();
    Routine Intro();

    Ref<Engine::Label> _trophiesCurrentSeason, _trophiesLastSeason;
    Ref<LeagueBadgeController> _currentSeaonLeague, _lastSeaonLeague;
    Ref<Engine::Image> _seasonChestThumb;
    Ref<Engine::SceneObject> _acceptButton, _originTransform, _targetTransform;
    /// Its entrance, after which the trophies count down.
    float _introSeconds = 0.6f;

    Ref<LeagueData> _seasonFinishLeagueData;
    int _currentSeasonTrophies = 0;
    bool _animating = false;
    bool _accepting = false;
};
