/*
 * Turns rankings of players and of clans into one common row record, so that one list source, one
 * row cell and one screen can show either kind. The screen keeps a separate provider for each
 * list, next to the tab and the region chosen at present. The row, the provider and the screen's
 * `OpenItemWindow` all use the same pair for a click, an id and a clan flag, so a click can be
 * passed outwards unchanged. Tabs, region switch and the strip for last season are components of
 * their own.
 */
#pragma once
#include "core/UniqueId.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/TabButton.h"
#include "presentation/shell/UiTypes.h"
#include "presentation/shell/WindowBase.h"
#include "server/api/Responses.h"

class ClanBadge;
namespace Framework {
// Declared by name only. It is used here just inside `std::shared_ptr`, which accepts an
// incomplete type; a source file that awaits or reads the task needs the full definition.
template <class T> class TaskOf;
}
class LeagueBadgeController;
class RankingScreen;

/// One row of a ranking: a player or a clan.
class RankingListItem final : public Engine::ListCell {
    ENGINE_COMPONENT(RankingListItem)

public:
    // One flat record for both kinds of row. Whatever a kind does not fill keeps its zero, empty
    // or null default, so readers have to look at `_isClan` before they give a meaning to the clan
    // fields.
    struct Item {
        std::string _name;
        UniqueId _publicId;
        int _position = 0, _elo = 0, _league = 0, _rank = 0, _deltaPosition = 0;
        // Shared, so copying an item copies the pointer and not the icon: all copies of a row show
        // the same badge object.
        std::shared_ptr<Clan::Icon> _badge;
        bool _isClan = false;
        int _membershipCount = 0;
        std::string _clanName;

        // The two overloads are told apart by the element type alone, so code that is generic over
        // the answer can call `Item::Of` for players and clans alike.
        static Item Of(const HandlerResponses::TopPlayersResponse::Player& player);
        static Item Of(const HandlerResponses::TopClansResponse::Clan& clan);
    };

    Event<UniqueId, bool> EventItemClicked;

    // The highlight is passed beside the item because the item has no field for it.
    void Setup(const Item& item, bool highLight);
    void MessageClicked();
    // The reference points into `_current`, so it is good only while this cell lives and keeps its
    // item. Copy the name if it has to outlast a reuse of the cell.
    const std::string& Name() const override { return _current._name; }
    bool Highlighted() const;
    bool RankShown() const;

private:
    Ref<Engine::Label> _position, _name, _clanName, _elo, _deltaPosition;
    Ref<Engine::Image> _rank;
    Ref<LeagueBadgeController> _league;
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::SceneObject> _arrowUp, _arrowDown, _itemHighlight, _bg;
    Color _positiveDeltaColor, _negativeDeltaColor;
    Ref<LocalizationKey> _noClanKey, _unnamedKey;
    Item _current;
};

/// Feeds one ranking to the recycling list.
class RankingDataProvider final : public Tracked, public Engine::IListSource {
public:
    using Item = RankingListItem::Item;

    // Both the rows and the player are taken by value and moved in, so the provider owns its data
    // and a caller that hands over temporaries pays for no copy. `player` may be absent, so
    // `_player` must be tested before it is read.
    RankingDataProvider(std::vector<Item> ranking, std::optional<Item> player, Ref<RankingListItem> item)
        : _ranking(std::move(ranking)), _player(std::move(player)), _item(item) {}

    Event<UniqueId, bool> EventItemClicked;

    int GetNumberOfCells(Engine::RecyclingList& list) override;
    float GetCellViewSize(Engine::RecyclingList& list, int dataIndex) override;
    Ref<Engine::ListCell> GetCellView(Engine::RecyclingList& list, int dataIndex, int cellIndex) override;
    // Raises a row's click again as the provider's own event, so a listener can subscribe once
    // here instead of to each recycled cell.
    void ItemClicked(UniqueId id, bool isClan) { EventItemClicked.Raise(id, isClan); }
    // Hands out the provider's own vector, not a copy. Hold the provider's `shared_ptr` for as
    // long as the reference is in use.
    const std::vector<Item>& Ranking() const { return _ranking; }

private:
    std::vector<Item> _ranking;
    std::optional<Item> _player;
    Ref<RankingListItem> _item;
};

/// The two-way switch between the world and the player's region.
class RankSwitch final : public Engine::Component {
    ENGINE_COMPONENT(RankSwitch)

public:
    // `None` means that no region is chosen yet. `RankingScreen` starts with it while the switch
    // starts on `Global`, so the two differ until the screen takes a region over.
    enum class Region { None, Local, Global };

    void Setup();
    void SetRegion();
    void SetValue(Region region);
    void Toggle();
    Region Value() const { return _currentCategory; }

private:
    Ref<Engine::SceneObject> _globalObject, _localObject;
    Region _currentCategory = Region::Global;
};

/// The best three of last season, above the list, with the time left in this one.
class TopPlayersLastSeasonItem final : public Engine::Component {
    ENGINE_COMPONENT(TopPlayersLastSeasonItem)

public:
    // Each state has a scene object of the same name among the fields below.
    enum class States { CurrentSeasonPlayer, LastSeasonPlayer, CurrentSeasonClan };
    struct TopPlayerLastSeasonInfo {
        std::string name;
        int elo = 0;
    };
    using TopPlayersLastSeason = std::vector<TopPlayerLastSeasonInfo>;

    Event<> EventItemClicked;

    // The optional keeps two cases apart: `nullopt` for a top list that is not known, and an empty
    // vector for one that is known to have no players.
    void Setup(const std::optional<TopPlayersLastSeason>& top);
    void SetSeason(States state);
    void OpenLastSeason() { EventItemClicked.Raise(); }
    void OnFrame() override;

private:
    Ref<Engine::SceneObject> _currentSeasonPlayer, _lastSeasonPlayer, _currentSeasonClan;
    std::vector<Ref<Engine::Label>> _playersNames, _playersElo;
    Ref<Engine::Label> _endsIn;
    /// For a player who chose no name.
    Ref<LocalizationKey> _unnamedKey;
    std::optional<TopPlayersLastSeason> _topPlayersLastSeason;
};

/// The rankings: the top players and clans of the world and of the player's region, and last season's best.
class RankingScreen final : public WindowBase {
    ENGINE_COMPONENT(RankingScreen)

public:
    enum class RankingCategory { Players, Clans };
    using RankingRegion = RankSwitch::Region;
    using Provider = std::shared_ptr<RankingDataProvider>;

    void Refresh();
    void SelectTab(RankingCategory tab);
    void SelectRegion(RankingRegion region);
    void DisplayList(const Provider& provider);
    void ShowLoading(bool active);
    void ScrollToTop();
    void ShowTopPlayersLastSeason();
    void BackToTopPlayers();
    void SetTop3Players(const HandlerResponses::TopPlayersResponse& answer);
    void SetTop3PlayersOnPlayerPrefs();
    void SetupTop3();
    bool GetTop3FromPlayerPrefs() const { return false; }
    void OpenItemWindow(UniqueId id, bool isClan);
    void OpenClanWindow(UniqueId id);
    void OpenProfileWindow(UniqueId id);

    // Asks the routine itself instead of a separate flag, so no exit from the loading code has to
    // remember to reset anything.
    bool IsLoading() const { return _loadingRoutine.IsRunning(); }
    int ShownRows() const;

protected:
    void Show() override;
    void RefreshState() override;

private:
    Routine LoadTopPlayers();
    Routine GetFromServer();
    // `task` is taken by value, so the coroutine's frame keeps it alive while it is suspended.
    // `into` stays a reference, so it must name something that outlives the wait, such as one of
    // the screen's own provider fields.
    template <class Answer> Routine Fetch(std::shared_ptr<Framework::TaskOf<std::shared_ptr<Answer>>> task,
                                          Provider& into);
    Provider ProviderOf(const HandlerResponses::TopPlayersResponse& answer);
    Provider ProviderOf(const HandlerResponses::TopClansResponse& answer);
    void Link(const Provider& provider);
    void Unlink(const Provider& provider);
    void ShowHeader(TopPlayersLastSeasonItem::States state);

    Ref<RankingListItem> _item;
    Ref<Engine::RecyclingList> _list;
    Ref<Engine::LayoutRect> _contentPanel;
    Ref<RankSwitch> _rankSwitch;
    Ref<Engine::SceneObject> _loading, _tryAgainLater;
    Ref<TopPlayersLastSeasonItem> _topPlayersLastSeasonItem;
    std::vector<Ref<Engine::Component>> _listTabs;

    // Since the pointers are shared, `_shown` can hold the same provider as one of the other
    // slots, and clearing that slot leaves the displayed rows alive. A null slot has no list.
    Provider _globalPlayers, _lastSeasonPlayers, _localPlayers, _globalClans, _localClans, _shown;
    RankingCategory _currentTab = RankingCategory::Players;
    RankingRegion _currentRegion = RankingRegion::None;
    std::optional<TopPlayersLastSeasonItem::TopPlayersLastSeason> _top3PlayersLastSeason;
    std::string _lastSeasonKey;
    RoutineHandle _loadingRoutine;
};
// The names are listed by hand, so a new enumerator has to be added here as well.
ENUM_NAMES(RankSwitch::Region, None, Local, Global)
ENUM_NAMES(RankingScreen::RankingCategory, Players, Clans)

/// A tab of the rankings: players or clans. `RankTabButton` hides itself while its tab is chosen, `RankTabItem` shows
/// itself only then.
class RankingTabButton : public Engine::Component {
    ENGINE_COMPONENT(RankingTabButton)

public:
    void SetTab();
    // `RankTabButton` and `RankTabItem` override this without calling the base, so nothing done
    // here, such as colouring, reaches them.
    virtual void Selected(bool selected);
    RankingScreen::RankingCategory Tab() const { return _tab; }

protected:
    RankingScreen::RankingCategory _tab = RankingScreen::RankingCategory::Players;
    Ref<Engine::Image> _background;
    Color _selectedColor, _normalColor;
};

/// A tab over one of the rankings' regions, for a listener of regions among its parents. The rankings screen takes
/// its region from `RankSwitch` instead, so it has no such tabs.
class RankingRegionTabButton final : public TabButton<RankSwitch::Region> {
    ENGINE_COMPONENT(RankingRegionTabButton)
};

class RankTabButton final : public RankingTabButton {
    ENGINE_COMPONENT(RankTabButton)

public:
    // Used as a pair for one tab, this and `RankTabItem` swap places: `selected` true leaves only
    // the item active, false only the button.
    void Selected(bool selected) override { GetObject().SetActive(!selected); }
};

class RankTabItem final : public RankingTabButton {
    ENGINE_COMPONENT(RankTabItem)

public:
    void Selected(bool selected) override { GetObject().SetActive(selected); }
};
