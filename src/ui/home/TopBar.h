#pragma once
#include "engine/scene/SceneEvent.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

class GameRewardData;
class ProgressBar;

/// The strip above the menu screens: the two balances, which count up when they grow, the rank's score, and either
/// the menu button or, when there is a screen to go back to, the back button.
class TopBar final : public WindowBase {
    ENGINE_COMPONENT(TopBar)

public:
    static constexpr const char* CachedSoftAmount = "CachedSoftAmount";
    static constexpr const char* CachedHardAmount = "CachedHardAmount";
    static constexpr const char* PendingInboxMessage = "PendingInboxMessage";

    void OnCurrencyChanged(int soft, int hard);

    void ShowChangeNamePopup();
    void OpenPacks();
    void ShowChat();
    void OpenProfile();
    void BackToPreviousState();
    void OpenMenu();
    void ShowLevelRoad();
    void GoToSoftStore();
    void GoToHardStore();

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) override;
    void RefreshState() override { Refresh(); }

private:
    void OnScoreChanged(float oldScore, float newScore, float min, float max);
    void OnRankChanged(int rank, Ref<GameRewardData> reward);
    void OnXpChanged(int previous, int current, int min, int max);
    void OnLevelChanged(int level, Ref<GameRewardData> reward);
    void OnInboxChanged();
    void OnEnterState(AppState from, AppState to, const StateParameter& parameter);

    void Refresh();
    void InitRank();
    void UpdateCurrency();
    void UpdateRank();
    /// The level and its experience, which upgrades bring, on a bar of their own beside the rank's, which battles fill.
    void UpdateLevel();
    void ShowInboxAlert(bool canGoBack);

    /// Shows one balance, counting up from the amount last shown when it grew.
    void ShowBalance(Ref<Engine::Label> label, const char* cacheKey, int amount, RoutineHandle& countUp,
                     Routine (TopBar::*animate)(int, int, float, float));
    Routine AnimateSoft(int from, int to, float delay, float duration) {
        return CountUp(_softCurrency, from, to, delay, duration);
    }
    Routine AnimateHard(int from, int to, float delay, float duration) {
        return CountUp(_hardCurrency, from, to, delay, duration);
    }
    Routine CountUp(Ref<Engine::Label> label, int from, int to, float delay, float duration);

    Ref<Engine::Label> _softCurrency, _hardCurrency;
    Ref<ProgressBar> _scoreBar, _xpBar;
    Ref<Engine::SceneObject> _menuButton, _backButton, _inboxAlertIcon;
    float _currencyAnimationDelayBeforeStart = 1;
    float _currencyAnimationDuration = 1;

    RoutineHandle _softAnimationRoutine, _hardAnimationRoutine;
};

/// One entry of the menu that the top bar's menu button opens.
struct TopBarMenuItemInfo {
    DESCRIBED(TopBarMenuItemInfo)
    Ref<LocalizationKey> itemTitle;
    SceneEvent<> action;
    Ref<Engine::Sprite> icon;
    bool isInbox = false;
};

/// The menu behind the top bar's menu button.
class TopBarMenuPopUp final : public PopupWindow {
    ENGINE_COMPONENT(TopBarMenuPopUp)

public:
    using MenuItemInfo = TopBarMenuItemInfo;

    void OnStarted() override;

    void OpenProfile();
    void OpenLeagues();
    void OpenRankings();
    void OpenSettings();
    void OpenClan();
    void OpenInbox();

private:
    void SpawnMenuItem(const MenuItemInfo& info);

    Ref<Engine::SceneObject> _menuItemTemplate;
    Ref<Engine::LayoutRect> _content;
    std::vector<MenuItemInfo> _menuItems;
};

/// A row of the top bar's menu.
class TopBarMenuItem final : public Engine::Component {
    ENGINE_COMPONENT(TopBarMenuItem)

public:
    void Setup(const TopBarMenuItemInfo& info);
    void ButtonPressed();

    void OnStarted() override;
    void OnDestroyed() override;

private:
    void OnInboxChanged();

    Ref<Engine::Label> _itemTitle;
    Ref<Engine::Image> _itemIcon;
    Ref<Engine::SceneObject> _inboxAlertIcon;
    SceneEvent<> _action;
    bool _isInbox = false;
};
