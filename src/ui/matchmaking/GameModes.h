#pragma once
#include "base/DateTime.h"
#include "core/GameMode.h"
#include "presentation/shell/UiTypes.h"

#include <optional>

class GameModeData;

/// Which casual mode the rotation gives at a moment, and when it gives the next.
struct CasualRotation {
    GameMode mode = GameMode::Domination;
    /// Empty when the mode does not rotate.
    std::optional<DateTime> changeDate;

    /// While the start mode is forced, or the rotation is empty or has no period, the start mode holds.
    static CasualRotation At(double unixSeconds, const std::vector<GameMode>& rotation, int periodSeconds,
                             bool canRotate, GameMode startMode);
};

/// Ranked or casual play: ranked opens after a number of matches; casual takes its mode from a rotation on the
/// trusted clock. A squad's leader tells the server which the squad plays.
class GameModes final : public Engine::Component {
    ENGINE_COMPONENT(GameModes)

public:
    /// Empty before the first choice.
    Ref<GameModeData> SelectedMode() const { return _selectedMode; }
    void Refresh();
    /// No lock is checked and nothing is sent.
    void SetMode(GameType type);
    void RankedSelected();
    void CasualSelected();

    bool RankedActive() const;
    bool CasualCanRotate() const;

    void OnStarted() override { Refresh(); }
    void OnEnabled() override;
    void OnFrame() override;

private:
    void UpdateCasualMode();
    void ShowChoice(bool ranked) const;
    void SendSquadMatchType(GameType type) const;
    Routine FlashUnlocked();

    bool _hasUI = true;
    Ref<Engine::Label> _rankedModeTitle;
    Ref<Engine::SceneObject> _rankedSelected, _rankedNotSelected;
    Ref<Engine::Label> _rankedDescription;
    Ref<Engine::SceneObject> _leagueBadge;
    Ref<Engine::Label> _trohpiesCountLabel;
    Ref<Engine::Image> _casualThumb;
    Ref<Engine::Label> _casualModeTitle, _timeForNextMode;
    Ref<Engine::SceneObject> _casualSelected, _casualNotSelected;
    Ref<LocalizationKey> _nextModeIn;
    Ref<Engine::SceneObject> _nextModeInObject;
    Ref<Engine::Label> _casualDescription;
    Ref<LocalizationKey> _rankedLockedLocalization;
    /// The same for the last match to play.
    Ref<LocalizationKey> _rankedLockedOneLocalization;
    Ref<Engine::SceneObject> _rankedLocked;
    Ref<Engine::Label> _rankedLockedLabel;
    Ref<Engine::SceneObject> _rankedUnlockedFlash;

    Ref<GameModeData> _casualMode, _rankedMode, _selectedMode;
    /// Empty while the mode does not rotate.
    std::optional<DateTime> _modeChangeDate = DateTime::MinValue();
};
