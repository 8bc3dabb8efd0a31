/*
 * Fetches the top lists of players and clans, global and local, plus last season's players, and
 * shows one at a time in a recycling list. LoadTopPlayers requests them one after another, and
 * each answer becomes a RankingDataProvider that holds the rows and fills the cells. The tab and
 * the region together choose among the four current lists; a null provider stands for a list that
 * is not there and shows the loading sign. A click travels from cell to provider to screen, which
 * opens the popup, so a provider must be linked when stored and unlinked before it is replaced.
 */
#include "progression/leagues/Rankings.h"

#include "app/App.h"
#include "base/Log.h"
#include "core/AppStateManager.h"
#include "core/utils/TextFormats.h"
#include "data/GameData.h"
#include "data/user/PrivateProfile.h"
#include "data/user/ProfileRecords.h"
#include "engine/assets/Preferences.h"
#include "engine/ui/LayoutRect.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/LeagueBadgeController.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/clans/ProfileAndClanPopUp.h"

using namespace Engine;
using HandlerResponses::TopClansResponse;
using HandlerResponses::TopPlayersResponse;
using Category = RankingScreen::RankingCategory;
using Region = RankSwitch::Region;
using Header = TopPlayersLastSeasonItem::States;

DESCRIBE(RankingListItem,
         FIELDS(_position, _name, _clanName, _elo, _deltaPosition, _rank, _league, _clanBadge, _arrowUp, _arrowDown,
                _itemHighlight, _bg, _positiveDeltaColor, _negativeDeltaColor, _noClanKey, _unnamedKey),
         METHODS(MessageClicked), PROPERTIES(Name, Highlighted, RankShown))
DESCRIBE(RankSwitch, FIELDS(_globalObject, _localObject), METHODS(Toggle), PROPERTIES(Value))
DESCRIBE(TopPlayersLastSeasonItem,
         FIELDS(_currentSeasonPlayer, _lastSeasonPlayer, _currentSeasonClan, _playersNames, _playersElo, _endsIn,
                _unnamedKey),
         METHODS(OpenLastSeason))
DESCRIBE(RankingScreen,
         FIELDS(_item, _list, _contentPanel, _rankSwitch, _loading, _tryAgainLater, _topPlayersLastSeasonItem),
         METHODS(ShowTopPlayersLastSeason, BackToTopPlayers), PROPERTIES(IsLoading, ShownRows))
DESCRIBE(RankingTabButton, FIELDS(_tab, _background, _selectedColor, _normalColor), METHODS(SetTab))
DESCRIBE(RankingRegionTabButton)
DESCRIBE(RankTabButton)
DESCRIBE(RankTabItem)

namespace {

constexpr int PageSize = 100;
constexpr size_t TopCount = 3;
constexpr const char* LastSeasonKey = "TopPlayersLastSeason";
constexpr const char* NameKey = "TopPlayersLastSeasonplayerName";
constexpr const char* EloKey = "TopPlayersLastSeasonplayerElo";

void ButtonSound() {
    if (const auto audio = MenuAudioPlayer::Instance()) audio->ButtonGeneral();
}

// The order matters: the result is read only once the task is known to have neither faulted nor
// been cancelled. An answer that is null counts as a failure too.
template <class T> bool Failed(const std::shared_ptr<Framework::TaskOf<std::shared_ptr<T>>>& task) {
    return task->IsFaulted() || task->IsCancelled() || !task->Result();
}

} // namespace

// ---- A row ----

RankingListItem::Item RankingListItem::Item::Of(const TopPlayersResponse::Player& player) {
    // The values go by position, so they must follow the order of Item's fields. A player's row is
    // marked as no clan and has 0 members.
    return {player.name,          player.publicId, player.position, player.elo, player.league,  player.rank,
            player.deltaPosition, player.badge,    false,           0,          player.clanName};
}

RankingListItem::Item RankingListItem::Item::Of(const TopClansResponse::Clan& clan) {
    // The two zeros stand where a player's row has league and rank, and the clan name at the end
    // stays empty; Setup never shows these for a clan.
    return {clan.name,  clan.clanId, clan.position,        clan.elo, 0, 0, clan.deltaPosition,
            clan.badge, true,        clan.membershipCount, {}};
}

bool RankingListItem::Highlighted() const {
    return IsShown(_itemHighlight);
}

bool RankingListItem::RankShown() const {
    return IsShown(_rank);
}

// Cells are reused for other rows, so each part must be shown or hidden outright here; anything
// left alone would still show the former row.
void RankingListItem::Setup(const Item& item, bool highLight) {
    // Kept so that MessageClicked can tell whose row was clicked.
    _current = item;
    SetNumber(_position, item._position);
    // A player who chose no name is shown as the matches show one.
    SetText(_name, item._name.empty() && !item._isClan ? _unnamedKey->GetLocalized() : item._name);
    SetNumber(_elo, item._elo);
    SetNumber(_deltaPosition, item._deltaPosition);
    // A change of 3 shows the number in the positive colour with the up arrow, -2 the negative
    // colour with the down arrow, and 0 hides the number and both arrows.
    SetShown(_deltaPosition, item._deltaPosition != 0);
    if (_deltaPosition) _deltaPosition->SetColor(item._deltaPosition < 1 ? _negativeDeltaColor : _positiveDeltaColor);
    SetShown(_arrowUp, item._deltaPosition > 0);
    SetShown(_arrowDown, item._deltaPosition < 0);
    SetShown(_itemHighlight, highLight);
    // The highlight takes the place of the plain background, so just one of the two is visible.
    SetShown(_bg, !highLight);
    // A player outside any clan has no badge to show.
    const bool badge = item._isClan || !item._clanName.empty();
    if (_clanBadge && badge) _clanBadge->Setup(item._badge);
    SetShown(_clanBadge, badge);
    // Rank, league and clan name belong to players. They are hidden explicitly, since the cell may
    // have held a player before.
    if (item._isClan) {
        SetShown(_rank, false);
        SetShown(_league, false);
        SetShown(_clanName, false);
        return;
    }
    SetText(_clanName, item._clanName.empty() ? _noClanKey->GetLocalized() : item._clanName);
    SetShown(_clanName, true);
    if (_league) _league->UpdateBadge(item._league);
    SetShown(_league, true);
    // A rank without a picture must not keep the picture of the row that this cell showed before.
    const auto& sprites = App::GetGameData().RankingSprites();
    const bool known = item._rank >= 0 && item._rank < std::ssize(sprites);
    SetShown(_rank, known);
    if (known) SetSprite(_rank, sprites[static_cast<size_t>(item._rank)]);
}

void RankingListItem::MessageClicked() {
    Log::Debug("MessageClicked: {}", _current._publicId);
    EventItemClicked.Raise(_current._publicId, _current._isClan);
}

// ---- A provider ----

int RankingDataProvider::GetNumberOfCells(RecyclingList&) {
    return static_cast<int>(_ranking.size());
}

float RankingDataProvider::GetCellViewSize(RecyclingList&, int) {
    // All rows are as high as the template, whatever their index.
    return LayoutRect::Of(_item->GetObject()).Height();
}

Ref<ListCell> RankingDataProvider::GetCellView(RecyclingList& list, int dataIndex, int) {
    const Ref<RankingListItem> cell = list.TakeCell(_item);
    const Item& item = _ranking.at(static_cast<size_t>(dataIndex));
    // The player's own row, or own clan's, is found by its public id. Without an own entry no row
    // is highlighted.
    cell->Setup(item, _player && _player->_publicId == item._publicId);
    cell->GetObject().SetLocalScale(Vector3::One);
    cell->GetObject().SetActive(true);
    // A reused cell still carries the handler from its last use; without clearing it, one click
    // would be reported more than once, perhaps to another provider as well.
    cell->EventItemClicked.Clear();
    cell->EventItemClicked.Add(this, [this](UniqueId id, bool isClan) { ItemClicked(id, isClan); });
    return cell;
}

// ---- The switch ----

void RankSwitch::Setup() {
    // One of the two objects is shown for Global or Local; with any other region both are hidden.
    SetShown(_globalObject, _currentCategory == Region::Global);
    SetShown(_localObject, _currentCategory == Region::Local);
}

void RankSwitch::SetRegion() {
    // The screen is looked up among the parents; a switch outside a ranking screen changes only
    // its own look.
    if (const Ref<RankingScreen> screen = GetComponentInParents<RankingScreen>())
        screen->SelectRegion(_currentCategory);
}

// Sets the region without a sound, for calls from code. It also makes the screen select that
// region, so even setting the same value again redisplays the list.
void RankSwitch::SetValue(Region region) {
    _currentCategory = region;
    Setup();
    SetRegion();
}

void RankSwitch::Toggle() {
    // Anything other than Global turns into Global, so a switch with no region yet goes there
    // first.
    _currentCategory = _currentCategory == Region::Global ? Region::Local : Region::Global;
    Setup();
    SetRegion();
    ButtonSound();
}

// ---- The header ----

void TopPlayersLastSeasonItem::Setup(const std::optional<TopPlayersLastSeason>& top) {
    // Stored even when empty, because OnFrame counts down only while there is a last season's top
    // to show.
    _topPlayersLastSeason = top;
    if (!top) {
        for (const Ref<Label>& name : _playersNames) SetShown(name, false);
        return;
    }
    for (size_t index = 0; index < top->size() && index < _playersNames.size(); ++index) {
        const std::string& name = (*top)[index].name;
        SetText(_playersNames[index], name.empty() ? _unnamedKey->GetLocalized() : name);
        // There may be fewer rating labels than name labels, so they have a bound of their own.
        if (index < _playersElo.size()) SetNumber(_playersElo[index], (*top)[index].elo);
        SetShown(_playersNames[index], true);
    }
}

void TopPlayersLastSeasonItem::SetSeason(States state) {
    SetShown(_currentSeasonPlayer, state == States::CurrentSeasonPlayer);
    SetShown(_lastSeasonPlayer, state == States::LastSeasonPlayer);
    SetShown(_currentSeasonClan, state == States::CurrentSeasonClan);
}

void TopPlayersLastSeasonItem::OnFrame() {
    const auto player = App::PrivateUser();
    // The chain yields null unless a top list, a profile and its season data are all present; the
    // end date is then checked too before it is read.
    const auto season = _topPlayersLastSeason && player ? player->GetSeasonReset() : nullptr;
    const bool counting = season && season->currentSeason && season->currentSeason->endDate;
    // The countdown carries its caption, so that no "ends in" stands alone before a first season has ended.
    SetShown(_endsIn, counting);
    if (counting) SetText(_endsIn, Utils::FormatTimeSpanShorter(*season->currentSeason->endDate - App::UtcNow()));
}

// ---- Tabs ----

void RankingTabButton::SetTab() {
    // Buttons know only their tab; the screen above them does the selecting and then colours all
    // the buttons through Selected.
    if (const Ref<RankingScreen> screen = GetComponentInParents<RankingScreen>()) screen->SelectTab(_tab);
    ButtonSound();
}

void RankingTabButton::Selected(bool selected) {
    if (_background) _background->SetColor(selected ? _selectedColor : _normalColor);
}

// ---- The screen ----

int RankingScreen::ShownRows() const {
    // A list that is still missing counts as 0 rows.
    return _shown ? static_cast<int>(_shown->Ranking().size()) : 0;
}

void RankingScreen::Show() {
    WindowBase::Show();
    Refresh();
}

void RankingScreen::RefreshState() {
    if (Enabled()) Refresh();
}

// Returns to the global players and loads everything anew. It runs at each Show and at each state
// refresh while the screen is enabled, so a choice made earlier is reset.
void RankingScreen::Refresh() {
    SetShown(_tryAgainLater, false);
    _rankSwitch->SetValue(Region::Global);
    _listTabs.clear();
    // Inactive buttons are collected too, so that they have the right colour when they appear.
    for (const Ref<RankingTabButton>& tab : GetComponentsInChildren<RankingTabButton>(Inactive::Include))
        _listTabs.push_back(tab);
    SelectTab(Category::Players);
    // An earlier load may still be waiting for an answer; it is stopped so that two runs do not
    // write to the same providers.
    _loadingRoutine.Stop();
    _loadingRoutine = StartRoutine(LoadTopPlayers());
}

void RankingScreen::ShowHeader(Header state) {
    if (_topPlayersLastSeasonItem) _topPlayersLastSeasonItem->SetSeason(state);
}

// Picks one of four lists from tab and region: Clans with Local gives _localClans. With a region
// that is neither Local nor Global only the header and the button colours change. A list not
// loaded yet arrives as null, which DisplayList turns into the loading sign.
void RankingScreen::SelectTab(RankingCategory tab) {
    _currentTab = tab;
    const bool local = _currentRegion == Region::Local, global = _currentRegion == Region::Global;
    if (tab == Category::Clans) {
        ShowHeader(Header::CurrentSeasonClan);
        if (local || global) DisplayList(local ? _localClans : _globalClans);
    } else {
        ShowHeader(Header::CurrentSeasonPlayer);
        if (local || global) DisplayList(local ? _localPlayers : _globalPlayers);
    }
    for (const Ref<Component>& button : _listTabs)
        if (const auto tabButton = button.As<RankingTabButton>()) tabButton->Selected(tabButton->Tab() == tab);
}

void RankingScreen::SelectRegion(RankingRegion region) {
    _currentRegion = region;
    // The region is remembered in any case, but one that names no list leaves the display as it
    // is.
    if (region != Region::Local && region != Region::Global) return;
    SelectTab(_currentTab);
}

void RankingScreen::DisplayList(const Provider& provider) {
    ShowLoading(provider == nullptr);
    // Holds a share of the provider, so the rows on screen stay alive when Fetch resets the member
    // they came from.
    _shown = provider;
    _list->SetSource(provider ? Ref<IListSource>(provider.get()) : nullptr);
}

void RankingScreen::ShowLoading(bool active) {
    SetShown(_loading, active);
}

void RankingScreen::ScrollToTop() {
    if (_contentPanel) _contentPanel->SetAnchoredPosition({});
}

// Connects a provider's clicks to the popup. A null provider is accepted here and in Unlink, so
// callers need not check whether a load succeeded.
void RankingScreen::Link(const Provider& provider) {
    if (provider) provider->EventItemClicked.Add(this, &RankingScreen::OpenItemWindow);
}

void RankingScreen::Unlink(const Provider& provider) {
    if (provider) provider->EventItemClicked.RemoveAll(this);
}

RankingScreen::Provider RankingScreen::ProviderOf(const TopPlayersResponse& answer) {
    std::vector<RankingListItem::Item> rows;
    rows.reserve(answer.ranking.size());
    for (const auto& player : answer.ranking) rows.push_back(RankingListItem::Item::Of(player));
    std::optional<RankingListItem::Item> own;
    // The player's own entry is optional and is handed over apart from the rows; the provider
    // compares its id with theirs to highlight one.
    if (answer.player) own = RankingListItem::Item::Of(*answer.player);
    return std::make_shared<RankingDataProvider>(std::move(rows), std::move(own), _item);
}

RankingScreen::Provider RankingScreen::ProviderOf(const TopClansResponse& answer) {
    std::vector<RankingListItem::Item> rows;
    rows.reserve(answer.ranking.size());
    for (const auto& clan : answer.ranking) rows.push_back(RankingListItem::Item::Of(clan));
    std::optional<RankingListItem::Item> own;
    if (answer.clan) own = RankingListItem::Item::Of(*answer.clan);
    return std::make_shared<RankingDataProvider>(std::move(rows), std::move(own), _item);
}

// `into` is the screen's own, which outlives the routine.
template <class Answer>
Routine RankingScreen::Fetch(std::shared_ptr<Framework::TaskOf<std::shared_ptr<Answer>>> task,
                             Provider& into) { // NOLINT(cppcoreguidelines-avoid-reference-coroutine-parameters)
    // Must come before the reset, since afterwards the old provider can no longer be reached
    // through `into`.
    Unlink(into);
    into = nullptr;
    co_await task;
    // On failure `into` stays null, so its tab shows the loading sign beside the try-again notice,
    // which stays up until the next Refresh.
    if (Failed(task)) {
        SetShown(_tryAgainLater, true);
        Log::Debug("{}", Explain(task->Exception()));
        co_return;
    }
    into = ProviderOf(*task->Result());
    Link(into);
}

// The requests run strictly one after another, and a failed one does not stop those after it.
Routine RankingScreen::LoadTopPlayers() {
    const Ref<MetagameHandlerClient> client = App::MetagameClient();
    Log::Debug("_globalPlayers");
    co_await Fetch(client->GetTopGlobal(PageSize), _globalPlayers);
    Log::Debug("_globalPlayers: {}", _globalPlayers ? "True" : "False");
    co_await Fetch(client->GetTopLocal(PageSize), _localPlayers);
    co_await Fetch(client->GetTopClansGlobal(PageSize), _globalClans);
    co_await Fetch(client->GetTopClansLocal(PageSize), _localClans);
    Unlink(_lastSeasonPlayers);
    _top3PlayersLastSeason.reset();
    _lastSeasonPlayers = nullptr;
    // Fetch is not used here because the one answer serves twice, for the header's top three and
    // for the list. A failure here also raises no notice; ShowTopPlayersLastSeason will ask again.
    const auto last = client->GetTopPlayersLastSeason(PageSize, nullptr);
    co_await last;
    if (!Failed(last)) {
        // Comes before SetupTop3, which reads the top three stored here.
        SetTop3Players(*last->Result());
        SetupTop3();
        _lastSeasonPlayers = ProviderOf(*last->Result());
        Link(_lastSeasonPlayers);
    }
    ShowLoading(false);
    // Uses the tab and region chosen while the load ran. It also turns the loading sign back on if
    // the chosen list failed to arrive.
    SelectTab(_currentTab);
    // Brings the switch in line with the screen and, through SelectRegion, displays the list once
    // more; a region still unset becomes Global.
    _rankSwitch->SetValue(_currentRegion == Region::None ? Region::Global : _currentRegion);
}

void RankingScreen::ShowTopPlayersLastSeason() {
    ButtonSound();
    // The list from the last load is reused; the server is asked only if that one is missing.
    if (_lastSeasonPlayers) {
        DisplayList(_lastSeasonPlayers);
        ShowHeader(Header::LastSeasonPlayer);
        return;
    }
    StartRoutine(GetFromServer());
}

Routine RankingScreen::GetFromServer() {
    co_await Fetch(App::MetagameClient()->GetTopPlayersLastSeason(PageSize, nullptr), _lastSeasonPlayers);
    // If the request failed the provider is null, and the list empties under the loading sign.
    DisplayList(_lastSeasonPlayers);
    ShowHeader(Header::LastSeasonPlayer);
}

void RankingScreen::BackToTopPlayers() {
    ButtonSound();
    DisplayList(_globalPlayers);
    ShowHeader(Header::CurrentSeasonPlayer);
}

void RankingScreen::SetTop3Players(const TopPlayersResponse& answer) {
    if (answer.ranking.empty()) {
        Log::Debug("SetTopPlayers: {}", answer.ranking.size());
        _top3PlayersLastSeason.reset();
        return;
    }
    std::vector<TopPlayersResponse::Player> sorted = answer.ranking;
    // Sorts a copy, so the answer keeps its order for the list. The sort is stable: ratings 1500,
    // 1700, 1500, 1600 give 1700, 1600 and the first of the two 1500s.
    std::ranges::stable_sort(sorted, std::greater{}, &TopPlayersResponse::Player::elo);
    TopPlayersLastSeasonItem::TopPlayersLastSeason top;
    // With fewer than three players the top is simply shorter.
    for (size_t index = 0; index < std::min(TopCount, sorted.size()); ++index)
        top.push_back({sorted[index].name, sorted[index].elo});
    _top3PlayersLastSeason = top;
    // Needs the top three set just above, for it reads them without a check.
    SetTop3PlayersOnPlayerPrefs();
}

void RankingScreen::SetTop3PlayersOnPlayerPrefs() {
    const auto season = App::PrivateUser()->GetSeasonReset();
    if (season) {
        const auto end = season->currentSeason ? season->currentSeason->endDate : std::nullopt;
        // The season's end date is part of the key, so each season gets its own; a season without
        // one uses the bare prefix. With no season data the previous key stays in use.
        _lastSeasonKey = std::string(LastSeasonKey) + (end ? end->ToString() : "");
    }
    Log::Debug("SET_KEY: {}", _lastSeasonKey);
    Preferences::SetText(_lastSeasonKey, _lastSeasonKey);
    for (size_t index = 0; index < _top3PlayersLastSeason->size(); ++index) {
        const auto& entry = (*_top3PlayersLastSeason)[index];
        Log::Debug("Set NAME: {}", entry.name);
        // Entries are told apart by place alone, the first ending in 0, so a later season's names
        // and ratings overwrite these.
        Preferences::SetText(NameKey + std::to_string(index), entry.name);
        Preferences::SetInt(EloKey + std::to_string(index), entry.elo);
        Log::Debug("Set ELO: {}", entry.elo);
    }
}

void RankingScreen::SetupTop3() {
    // Without a top three the header's names are left alone, but it still switches to the current
    // season.
    if (_top3PlayersLastSeason && _topPlayersLastSeasonItem) _topPlayersLastSeasonItem->Setup(_top3PlayersLastSeason);
    ShowHeader(Header::CurrentSeasonPlayer);
}

// Players and clans share one click event and one popup; the flag decides which kind of id it is.
void RankingScreen::OpenItemWindow(UniqueId id, bool isClan) {
    if (isClan)
        OpenClanWindow(id);
    else
        OpenProfileWindow(id);
}

void RankingScreen::OpenClanWindow(UniqueId id) {
    Log::Debug("Open Clan");
    // The popup is filled only if the manager really returned one.
    if (const auto popup = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()) popup->ShowClan(id);
}

void RankingScreen::OpenProfileWindow(UniqueId id) {
    Log::Debug("Open Profile");
    if (const auto popup = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()) popup->ShowProfile(id);
}
