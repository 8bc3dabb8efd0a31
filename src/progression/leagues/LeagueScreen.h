/*
 * Declares the window with the road of leagues, the column repeated for each league, and the
 * popups and item cards that go with them. LeagueScreen keeps the columns and runs the promotion,
 * a column opens LeagueInfoPopup for its own league, and the screen opens LeagueSeasonInfoPopup.
 * Both popups show chests through LeagueChestController. Trophies aren't stored in these classes;
 * they are read from the profile or passed in at each setup.
 */
#pragma once
#include "core/StateParameter.h"
#include "data/items/ItemKinds.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"

class ChestDataItem;
class CharacterData;
class LeagueBadgeController;
class WeaponData;
namespace Engine {
class Slider;
}

/// One league on the road: its name, badge, entry trophies, victory reward and what it unlocks.
class LeagueItemController final : public Engine::Component {
    ENGINE_COMPONENT(LeagueItemController)

public:
    int League() const { return _league; }
    // Changes the number alone. The labels, badge and unlocked items stay as they are until Setup
    // runs.
    void SetLeague(int league) { _league = league; }
    // Fills the whole column, unlocked items included, and adds a badge each time it is called.
    void Setup(int league);
    void SetupUnlockedCharacters(int league);
    void LeagueUpAnimation();
    void LeagueInfoButtonClick();

private:
    Ref<Engine::Label> _leagueName, _victoryReward;
    Ref<Engine::SceneObject> _leagueBadgeAnchor;
    Ref<LeagueBadgeController> _leagueBadgeTemplate;
    Ref<Engine::Label> _leagueBaseTrophyAmount, _leagueMiddleTrophyAmount;
    Ref<Engine::SceneObject> _unlockedHeroesPanel, _unlockedRect;
    // Copied once for each unlocked item, under _unlockedRect.
    Ref<Engine::SceneObject> _unlockedItem;
    Ref<Engine::Tweener> _badgeTweener, _heroesTweener;
    // Tells LeagueUp which column to animate, and the info button which league to open.
    int _league = 0;
};

/// The road of leagues: the player's league marked, the trophy bar, and what the season's end will do.
class LeagueScreen final : public WindowBase {
    ENGINE_COMPONENT(LeagueScreen)

public:
    // Passed when entering the screen to play a promotion. PreviousLeague sets where the bar, the
    // count and the road start; the end point comes from the profile, so it must be up to date by
    // then.
    class LeagueUpStateParam final : public Framework::IStateParameter {
    public:
        LeagueUpStateParam(int currentLeague, int previousLeague)
            : CurrentLeague(currentLeague), PreviousLeague(previousLeague) {}
        int CurrentLeague, PreviousLeague;
    };

    // Null places everything at once; a promotion starts the animated run instead. The road must
    // have been built.
    void SetupScreen(const LeagueUpStateParam* promotion);
    void SetupSeasonReset();
    // The argument is ignored: the position is read from the scroll content itself.
    void UpdateSeasonResetPanelPosition(Vector2 position = {});
    void SeasonInfoButtonClick();
    // The value sent with the event isn't used, as the refresh reads trophies and league from the
    // profile again.
    void ProcessLeagueChanged(int) { RefreshState(); }
    void ProcessTrophiesChanged(int) { RefreshState(); }
    float BarValue() const;
    // True while the bar is still running up, which lets a caller wait for the end.
    bool IsLeagueUpRunning() const { return _leagueUp.IsRunning(); }

    void OnFrame() override;

protected:
    void Init() override;
    void Finish() override;
    void ProcessEnterState(AppState previousState, AppState currentState, StateParameter parameter) override;
    void RefreshState() override;

private:
    void BuildRoad();
    Routine LeagueUp(float fromBar, float toBar, int league, int fromTrophies, int toTrophies);
    float TemplateWidth() const;

    // Empty space before and after the road. The left one also offsets the season panel when it is
    // held at the view's edge.
    int _marginLeft = 0, _marginRight = 0;
    Ref<Engine::LayoutRect> _scrollContent, _marginLeftElement, _marginRightElement;
    // Besides being copied for each league, it gives the column width used throughout the screen.
    Ref<LeagueItemController> _leagueTemplate;
    Ref<Engine::LayoutRect> _leaguesContainer;
    Ref<Engine::SceneObject> _leaguesRoot;
    Ref<Engine::Slider> _trophySlider;
    Ref<Engine::Label> _trophyLabel;
    Ref<Engine::LayoutRect> _leagueGradient, _seasonResetGroup;
    Ref<Engine::SceneObject> _seasonResetChestGroup;
    Ref<Engine::Image> _seasonResetChestImage;
    Ref<Engine::Label> _seasonResetEndTime, _seasonResetTrophyAmount;

    std::vector<Ref<LeagueItemController>> _leagues;
    // Set after the road is built; until then refreshes and panel placement return early.
    bool _initialized = false;
    // Kept so that a new promotion can stop the one still running.
    RoutineHandle _leagueUp;
};

/// The chests of one kind that a league can give, and what each holds.
class LeagueChestController final : public Engine::Component {
    ENGINE_COMPONENT(LeagueChestController)

public:
    // The row for one rarity's guaranteed cards. The field shares its name with its type, so the
    // type is written with a leading `::`.
    struct ContentGroup {
        DESCRIBED(ContentGroup)
        ::Rarity Rarity = ::Rarity::common;
        Ref<Engine::SceneObject> GroupRoot;
        Ref<Engine::Label> AmountLabel, RarityLabel;
    };

    void Setup(const std::shared_ptr<ChestDataItem>& item);

private:
    Ref<Engine::Label> _title;
    Ref<Engine::Image> _chestIcon;
    Ref<Engine::SceneObject> _softGroup;
    Ref<Engine::Label> _softLabel;
    Ref<Engine::SceneObject> _cardsGroup;
    Ref<Engine::Label> _cardsLabel;
    Ref<Engine::SceneObject> _containsAtLeastGroup;
    std::vector<ContentGroup> _contentGroups;
};

/// The chests that a league can drop.
class LeagueInfoPopup final : public PopupWindow {
    ENGINE_COMPONENT(LeagueInfoPopup)

public:
    void Setup(int league);

private:
    Ref<Engine::Label> _title;
    Ref<Engine::SceneObject> _leagueBadgeAnchor;
    Ref<LeagueBadgeController> _leagueBadgeTemplate;
    // A fixed set of cards: spare ones are hidden, and chests beyond them aren't shown.
    std::vector<Ref<LeagueChestController>> _leagueChestsController;
    int _league = 0;
    // Null until the first Setup, then reused.
    Ref<LeagueBadgeController> _leagueBadgeController;
};

/// What the season's end will do to the player.
class LeagueSeasonInfoPopup final : public PopupWindow {
    ENGINE_COMPONENT(LeagueSeasonInfoPopup)

public:
    // A null chest shows the explaining text in place of the chest card.
    void Setup(int currentTrophies, int trophiesAfterReset, int seasonStartingTrophies,
               const std::shared_ptr<ChestDataItem>& seasonChest);

private:
    Ref<LeagueChestController> _seasonChestController;
    Ref<Engine::Label> _seasonResetNoRewardsLabel, _seasonResetInfoLabel;
    Ref<LocalizationKey> _seasonResetNoRewardsKey, _seasonResetReachTrophiesKey, _seasonResetInfoLabelKey;
};

/// An item that a league unlocks.
class UnlockedItem final : public Engine::Component {
    ENGINE_COMPONENT(UnlockedItem)

public:
    void Setup(Ref<Engine::Sprite> icon, Rarity rarity);

private:
    Ref<Engine::Image> _icon, _glow, _border, _bgBig, _bgSmall;
};

// A hero's icon alone, without the rarity colours of UnlockedItem.
class UnlockedCharacterItem final : public Engine::Component {
    ENGINE_COMPONENT(UnlockedCharacterItem)

public:
    void Setup(const CharacterData& character);

private:
    Ref<Engine::Image> _icon;
};

// A weapon with its stars, name and category.
class UnlockedWeaponItem final : public Engine::Component {
    ENGINE_COMPONENT(UnlockedWeaponItem)

public:
    void SetupWeapon(const WeaponData& weapon);

private:
    Ref<Engine::Image> _thumb;
    // In order from the lowest; the star at index 0 shows for a tier of 0 or more.
    std::vector<Ref<Engine::Image>> _stars;
    Ref<Engine::Label> _name, _weaponType;
};
