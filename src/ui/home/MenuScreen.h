#pragma once
#include "base/OrderedMap.h"
#include "presentation/shell/InfoPopupData.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

class BaseItem;
class ChestDataItem;
class LeagueBadgeController;
class MixLevels;
class PopupDialog;

/// The main-menu bar: the buttons to the menu's screens, the trophies and league, and the marks that draw the eye to
/// new or upgradable items and to the store.
class MenuScreen final : public WindowBase {
    ENGINE_COMPONENT(MenuScreen)

public:
    void OpenHome() { Open(AppState::Home); }
    void OpenCharacters() { Open(AppState::Characters); }
    void OpenWeapons() { Open(AppState::Weapons); }
    void OpenPacks() { Open(AppState::Packs); }
    void OpenRanking() { Open(AppState::Ranking); }
    void OpenLeague() { Open(AppState::League); }
    void OpenClan() { Open(AppState::Clan); }
    void OpenSettings();
    void Escape();
    void SetupMenu(AppState) {}

    /// Badges stay hidden until the first battles and the weapon tutorial are behind the player.
    static bool HideMenuNewAlert();

    void OnFrame() override;

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void ProcessLeaveState(AppState currentState, AppState nextState, StateParameter parameter) override;
    void RefreshState() override;

private:
    /// What one navigation button is drawn with.
    struct NavigationButton {
        Ref<Engine::SceneObject> highlight;
        Ref<Engine::Label> label;
        Ref<Engine::Image> icon, alertIcon;
        Ref<Engine::Label> alertLabel;
    };

    void Open(AppState state);
    void OnItemAmountChanged(BaseItem&) { _pendingRefresh = true; }
    void OnItemIsNewChanged(BaseItem&) { _pendingRefresh = true; }
    void OnLeagueChanged(int, const std::string&, int, const std::vector<std::shared_ptr<ChestDataItem>>&) {
        _pendingRefresh = true;
    }
    void OnTrophiesChanged(int) { _pendingRefresh = true; }
    void ShowCounts(const NavigationButton& button, bool hide, int upgrades, int fresh) const;
    void UpdateStoreAlert();
    void CheckTutorialIndicator();

    Ref<Engine::LayoutRect> _menuPanel;
    /// The mark on each screen's button, shown while that screen is up.
    OrderedMap<AppState, Ref<Engine::SceneObject>> _currentMarks;
    InfoPopupData _confirmExit;
    Ref<MixLevels> _soundMixLevels;
    Ref<Engine::Label> _trophiesLabel, _leagueLabel;
    Ref<Engine::Image> _leagueIcon;
    Ref<Engine::SceneObject> _leagueBadgeAnchor, _leagueBadgeTemplate;
    Ref<Engine::SceneObject> _mercenariesButtonHighlight;
    Ref<Engine::Label> _mercenariesButtonLabel;
    Ref<Engine::Image> _mercenariesIcon, _mercenariesAlertIcon;
    Ref<Engine::Label> _mercenariesAlertLabel;
    Ref<Engine::SceneObject> _armoryButtonHighlight;
    Ref<Engine::Label> _armoryButtonLabel;
    Ref<Engine::Image> _armoryIcon, _armoryAlertIcon;
    Ref<Engine::Label> _armoryAlertLabel;
    Ref<Engine::SceneObject> _storeButtonHighlight, _storeButtonFreeChestHighlight;
    Ref<Engine::Label> _storeButtonLabel;
    Ref<Engine::Image> _storeIcon, _storeAlertIcon;
    Ref<Engine::SceneObject> _clanButtonHighlight, _clanButtonLabel, _clanIcon;
    Color _highlightIconColor = Color::White;
    Ref<Engine::SceneObject> _tutorialHandWeapons, _tutorialHandCharacters;
    Ref<Engine::SceneObject> _tutorialBlock, _tutorialBlockOpeningChar, _tutorialBlockOpeningWpn;
    Ref<LeagueBadgeController> _leagueBadgeController;
    bool _pendingRefresh = false;
};

/// Marks the menu's 3D stage, which screens that need the whole view switch off while they are shown.
class MenuScene final : public Engine::Component {
    ENGINE_COMPONENT(MenuScene)

public:
    /// The menu's own stage; empty outside the menu.
    static Ref<MenuScene> Current() { return _current; }
    /// Where a hero stands to be shown.
    Ref<Engine::SceneObject> PreviewSlot() const { return _previewSlot; }

    void OnCreated() override { _current = *this; }

private:
    static inline Ref<MenuScene> _current;

    Ref<Engine::SceneObject> _previewSlot;
    Ref<Engine::SceneObject> _findButton, _findingButton;
    Ref<PopupDialog> _errorPopup;
    bool _requestCanceled = false;
};
