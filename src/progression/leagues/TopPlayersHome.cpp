/*
 * Shows the three best of four rankings in turn on the home screen: players of the world, players
 * of the region, then clans of each. `Setup` starts a routine that loads and shows the first list;
 * only when it has finished does `OnFrame` begin to time the changes. Each state starts a routine
 * that fetches its list unless it is cached, then moves the shown texts to the outgoing rows and
 * fills the incoming ones. The cached lists are dropped when the season's end date changes.
 */
#include "progression/leagues/TopPlayersHome.h"

#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "data/user/PrivateProfile.h"
#include "engine/ui/Button.h"
#include "presentation/shell/UiKit.h"
#include "server/api/MetagameHandlerClient.h"

using namespace Engine;
namespace Steps = Constants::TutorialSteps;

DESCRIBE(TopPlayersHome,
         FIELDS(_oldContainer, _newContainer, _newPlayersNames, _newPlayersElo, _oldPlayersNames, _oldPlayersElo,
                _titleOld, _titleNew, _transitionTime, _goToRankingButton, _globalPlayersKey, _localPlayersKey,
                _globalClansKey, _localClansKey, _unnamedKey, _oldEmpty, _newEmpty),
         METHODS(GoToRankingScreen), PROPERTIES(State))

namespace {

constexpr int Shown = 3;
constexpr int States = 4;

// Does not depend on the order of the answer, and the stable sort lets equal entries keep theirs:
// 900, 1200, 900, 1000 gives 1200, 1000 and the first 900. The vector is taken by value, so the
// answer itself stays unsorted.
template <class Entry> std::vector<Entry> BestThree(std::vector<Entry> entries) {
    std::ranges::stable_sort(entries, std::greater{}, &Entry::elo);
    if (entries.size() > Shown) entries.resize(Shown);
    return entries;
}

// Ask only after the task has been awaited. The order matters: the result is read only when the
// task neither faulted nor was cancelled. False guarantees a result that can be dereferenced.
template <class T> bool Failed(const std::shared_ptr<Framework::TaskOf<std::shared_ptr<T>>>& task) {
    return task->IsFaulted() || task->IsCancelled() || !task->Result();
}

/// A row is the parent of its trophy label.
void ShowRow(const Ref<Label>& elo, bool shown) {
    if (elo && elo->GetObject().Parent()) elo->GetObject().Parent()->SetActive(shown);
}

} // namespace

bool TopPlayersHome::ShouldHide() const {
    const auto user = App::PrivateUser();
    return !user || !user->Tutorial().IsStepFinished(Steps::MenuUpgradeWeapon, Steps::BattleReal, Steps::BattleUltimate,
                                                     Steps::MenuUpgradeCharacter);
}

void TopPlayersHome::Setup() {
    if (ShouldHide()) return GetObject().SetActive(false);
    ForgetAnotherSeason();
    // An earlier call may have switched the object off, so it is put back on before a routine is
    // started on it.
    GetObject().SetActive(true);
    StartRoutine(SetupRoutine());
}

// Serves players and clans alike, as it reads only `name` and `elo`. With two entries the third
// row is hidden and its name cleared, but its trophy label keeps an older number. The label lists
// need at least three elements, since `at` throws beyond their end.
template <class Entry> void TopPlayersHome::ShowRows(const std::string&, const std::vector<Entry>& entries) {
    for (int row = 0; row < Shown; ++row) {
        const auto index = static_cast<size_t>(row);
        const bool has = row < std::ssize(entries);
        ShowRow(_newPlayersElo.at(index), has);
        SetText(_newPlayersNames.at(index), has ? ShownName(entries[index].name) : "");
        if (has) SetNumber(_newPlayersElo.at(index), entries[index].elo);
    }
    SetShown(_newEmpty, entries.empty());
}

/// A player who chose no name is shown as the matches show one.
std::string TopPlayersHome::ShownName(const std::string& name) const {
    return name.empty() ? _unnamedKey->GetLocalized() : name;
}

Routine TopPlayersHome::SetupRoutine() {
    // `Setup` can be called again; a rotation that already runs carries on instead of starting
    // over.
    if (_initialized) co_return;
    _oldAnimator = _oldContainer->GetComponent<Tweener>();
    _newAnimator = _newContainer->GetComponent<Tweener>();
    // Both containers stay hidden until the first list is there, and remain so if it cannot be
    // loaded.
    _oldContainer->SetActive(false);
    _newContainer->SetActive(false);
    if (!_globalPlayers) {
        const auto task = App::MetagameClient()->GetTopGlobal(Shown);
        co_await task;
        if (Failed(task)) {
            // `_initialized` stays false on this way out, so the rotation does not begin and a
            // later `Setup` asks again. Only a successful first load makes the button usable
            // again.
            if (_goToRankingButton) _goToRankingButton->SetInteractable(false);
            co_return;
        }
        if (_goToRankingButton) _goToRankingButton->SetInteractable(true);
        _globalPlayers = BestThree(task->Result()->ranking);
    }
    // Nothing is going out yet, so the old title is held back for the first transition.
    SetShown(_titleOld, false);
    SetText(_titleNew, Text::ToUpper(_globalPlayersKey->GetLocalized()));
    ShowRows("", *_globalPlayers);
    _oldContainer->SetActive(true);
    _newContainer->SetActive(true);
    co_await Seconds{_transitionTime};
    SetShown(_titleOld, true);
    // The world's players, state 0, have just been on show, so the rotation goes on with 1.
    // `_initialized` comes after all the waiting, because `OnFrame` starts to count as soon as it
    // is set.
    _state = 1;
    _initialized = true;
    ExecuteState();
}

void TopPlayersHome::OnFrame() {
    if (!_initialized) return;
    // The time runs from the change of state, not from the arrival of the list, so a slow answer
    // shortens the time its list is on show.
    if (time <= _transitionTime) {
        time += Time::Delta();
        return;
    }
    GoToNextState();
}

void TopPlayersHome::GoToNextState() {
    // Wraps from the last state to the first: (3 + 1) % 4 is 0.
    _state = (_state + 1) % States;
    time = 0;
    ExecuteState();
}

void TopPlayersHome::ForgetAnotherSeason() {
    const auto user = App::PrivateUser();
    const auto& season = user ? user->GetSeasonReset() : nullptr;
    const std::optional<DateTime> end = season && season->currentSeason ? season->currentSeason->endDate : std::nullopt;
    // The end date serves as the season's identity. Two absent dates are equal, so missing season
    // data does not empty the caches over and over; a date that appears, changes or vanishes does.
    if (end == _seasonEnd) return;
    _seasonEnd = end;
    _globalPlayers.reset();
    _localPlayers.reset();
    _globalClans.reset();
    _localClans.reset();
}

void TopPlayersHome::ExecuteState() {
    // A season can end while the home screen stays open, so this is asked at every change and not
    // just in `Setup`.
    ForgetAnotherSeason();
    switch (_state) {
    case 0: StartRoutine(ShowGlobalPlayersRoutine()); break;
    case 1: StartRoutine(ShowLocalPlayersRoutine()); break;
    case 2: StartRoutine(ShowGlobalClansRoutine()); break;
    default: StartRoutine(ShowLocalClansRoutine()); break;
    }
}

Routine TopPlayersHome::ShowGlobalPlayersRoutine() {
    // Once loaded, the list is reused on each round until the season changes, so the rotation does
    // not ask the server every time.
    if (!_globalPlayers) {
        const auto task = App::MetagameClient()->GetTopGlobal(Shown);
        co_await task;
        // On failure the previous list stays on show and nothing is cached, so the request is made
        // again when this state comes round.
        if (Failed(task)) co_return;
        _globalPlayers = BestThree(task->Result()->ranking);
    }
    SetupTopPlayersList(Text::ToUpper(_globalPlayersKey->GetLocalized()), *_globalPlayers);
}

Routine TopPlayersHome::ShowLocalPlayersRoutine() {
    if (!_localPlayers) {
        const auto task = App::MetagameClient()->GetTopLocal(Shown);
        co_await task;
        if (Failed(task)) co_return;
        // The request is already limited to three entries; `BestThree` puts them in order and
        // holds the limit whatever comes back.
        _localPlayers = BestThree(task->Result()->ranking);
    }
    SetupTopPlayersList(Text::ToUpper(_localPlayersKey->GetLocalized()), *_localPlayers);
}

Routine TopPlayersHome::ShowGlobalClansRoutine() {
    if (!_globalClans) {
        const auto task = App::MetagameClient()->GetTopClansGlobal(Shown);
        co_await task;
        if (Failed(task)) co_return;
        _globalClans = BestThree(task->Result()->ranking);
    }
    SetupTopClansList(Text::ToUpper(_globalClansKey->GetLocalized()), *_globalClans);
}

Routine TopPlayersHome::ShowLocalClansRoutine() {
    if (!_localClans) {
        const auto task = App::MetagameClient()->GetTopClansLocal(Shown);
        co_await task;
        if (Failed(task)) co_return;
        _localClans = BestThree(task->Result()->ranking);
    }
    SetupTopClansList(Text::ToUpper(_localClansKey->GetLocalized()), *_localClans);
}

/// The outgoing rows take the texts of the incoming ones, which take the next list.
void TopPlayersHome::Slide() {
    SetText(_titleOld, _titleNew->Text());
    // The notice for an empty list moves along with the rows, so an empty ranking also slides out
    // as one.
    SetShown(_oldEmpty, IsShown(_newEmpty));
    for (int row = 0; row < Shown; ++row) {
        const auto index = static_cast<size_t>(row);
        // A row that the list going out left empty stays hidden: its labels still hold an older list's texts.
        ShowRow(_oldPlayersElo.at(index), _newPlayersElo.at(index)->GetObject().Parent()->ActiveSelf());
        SetText(_oldPlayersNames.at(index), _newPlayersNames.at(index)->Text());
        SetText(_oldPlayersElo.at(index), _newPlayersElo.at(index)->Text());
    }
}

void TopPlayersHome::SetupTopPlayersList(const std::string& title, const std::vector<Player>& players) {
    // Has to come first: it copies what the incoming labels still show, and the next two lines
    // overwrite that.
    Slide();
    SetText(_titleNew, title);
    ShowRows(title, players);
    // Both replay only after all texts are in place, so no old text moves in. Without an animator
    // the texts simply change.
    if (_newAnimator) _newAnimator->Replay();
    if (_oldAnimator) _oldAnimator->Replay();
}

// Takes the same steps in the same order as the players' version; only the entry type given to
// `ShowRows` differs.
void TopPlayersHome::SetupTopClansList(const std::string& title, const std::vector<Clan>& clans) {
    Slide();
    SetText(_titleNew, title);
    ShowRows(title, clans);
    if (_newAnimator) _newAnimator->Replay();
    if (_oldAnimator) _oldAnimator->Replay();
}

void TopPlayersHome::GoToRankingScreen() {
    App::GetAppStateManager()->GoToState(Constants::AppState::Ranking);
}
