/*
 * Settles the end of a league season in one of two ways. When trophies and season peak are both
 * below the threshold, a routine accepts the new season with the server and shows nothing.
 * Otherwise a check made each frame opens the popup as soon as no chest is pending and no other
 * popup is up; accepting there sends the same request and passes a reward on to the chest state.
 * Both ways read the season from the private profile and store the server's answer there. `Arm`
 * starts both afresh, and a disconnection stops them.
 */
#include "progression/leagues/SeasonReset.h"

#include "app/App.h"
#include "base/ScopeExit.h"
#include "core/AppStateManager.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "progression/LeagueBadgeController.h"
#include "progression/UIRewardAnimation.h"
#include "progression/chests/ChestStateParameter.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/Responses.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/InventoryEvents.h"
#include "store/ui/StoreScreens.h"

using namespace Engine;
using HandlerResponses::SeasonReset;

DESCRIBE(SeasonResetManager, FIELDS(playerCanBeReset, acceptedSeasonEnded),
         PROPERTIES(IsSilentRoutineRunning, RunningSilentRoutines))
DESCRIBE(SeasonResetPopUp,
         FIELDS(_trophiesCurrentSeason, _trophiesLastSeason, _currentSeaonLeague, _lastSeaonLeague, _seasonChestThumb,
                _acceptButton, _originTransform, _targetTransform, _introSeconds),
         METHODS(PlayAnimation, StopAnimation, PlayRewardAnimation, OpenSeasonResetChest),
         PROPERTIES(SeasonChestLeague, CurrentSeasonTrophies))

namespace {

constexpr int TrophyIndex = 3;
constexpr int TrophyIcons = 30;
constexpr float CountStart = 1800;
constexpr float CountSeconds = 1;
constexpr float RepeatWithin = 2;
constexpr float RetrySpread = 4;
constexpr int LongestRetryStep = 5;

// The trophies required by the league that the rules name. If the catalogue lacks that league the
// result is 0, and then nobody with zero or more trophies counts as below it, so the silent way is
// never taken.
int Threshold() {
    const Ref<LeagueData> league = GameCatalog::Get().FindLeague(GameCatalog::Rules().global.seasonResetStartLeague);
    return league ? league->Info().requiredElo : 0;
}

// Null both without a user and without season data. A non-null result therefore also proves that
// there is a user, which is why callers use `App::PrivateUser()` unchecked after testing it.
std::shared_ptr<SeasonReset> Season() {
    const auto user = App::PrivateUser();
    return user ? user->GetSeasonReset() : nullptr;
}

// A season without an end date never counts as ended, while the very moment of the end does. True
// also guarantees that `currentSeason` is set, and callers dereference it on that ground.
bool HasEnded(const SeasonReset& season) {
    return season.currentSeason && season.currentSeason->endDate && *season.currentSeason->endDate <= App::UtcNow();
}

/// The highest trophies of the season that the popup settles: the current one until it is accepted.
int SeasonPeak() {
    const auto season = Season();
    if (!season) return 0;
    // An unclaimed last season goes first: its reward is the one still to be settled, whatever the
    // running season has reached.
    if (season->lastSeason && season->lastSeason->canClaimReward) return season->lastSeason->maxElo;
    return season->currentSeason ? season->currentSeason->maxElo : 0;
}

} // namespace

// ---- The manager ----

void SeasonResetManager::OnStarted() {
    const Ref<EventHub> hub = App::GetEventHub();
    hub->OnSynchronizationEvent.Add(this, &SeasonResetManager::ResyncSeasonRest);
    hub->OnDisconnectionEvent.Add(this, &SeasonResetManager::Reset);
    // The profile may be loaded already, and then waiting for the next synchronization would delay
    // the check for no reason.
    Init();
}

void SeasonResetManager::OnDestroyed() {
    // At shutdown the app or its hub can be gone before this component, and then there is nothing
    // left to unsubscribe from.
    if (!App::IsValid() || !App::GetEventHub()) return;
    App::GetEventHub()->OnSynchronizationEvent.Remove(this, &SeasonResetManager::ResyncSeasonRest);
    App::GetEventHub()->OnDisconnectionEvent.Remove(this, &SeasonResetManager::Reset);
}

// Does nothing until the client is connected and a current season is known. It needs no retry of
// its own, because each synchronization calls it again through `ResyncSeasonRest`.
void SeasonResetManager::Init() {
    const auto season = Season();
    if (!App::MetagameClient() || !App::MetagameClient()->IsConnected() || !season || !season->currentSeason) return;
    Arm();
}

void SeasonResetManager::Arm() {
    playerCanBeReset = true;
    // Must be false before the routine starts, since its loop runs only while this is unset.
    acceptedSeasonEnded = false;
    // One silent accept at a time, or a reload would send it twice.
    _silentRoutine.Stop();
    if (GetObject().ActiveInHierarchy()) _silentRoutine = StartRoutine(CheckIfSeasonEndedAndPlayerWasNotResetRoutine());
}

// Also ends a silent accept that is waiting for its answer. Nothing is armed again until a call of
// `Init` finds the client connected.
void SeasonResetManager::Reset() {
    StopAllRoutines();
    playerCanBeReset = false;
}

// Both the present trophies and the season's peak must be below. With a threshold of 1000, a
// player who peaked at 1100 and now has 950 does not qualify, and gets the popup instead.
bool SeasonResetManager::CheckIfSeasonEndedAndPlayerWasNotReset() const {
    const auto season = Season();
    if (!season || !HasEnded(*season)) return false;
    const int threshold = Threshold();
    return season->currentSeason->maxElo < threshold && App::PrivateUser()->Trophies() < threshold;
}

bool SeasonResetManager::CheckIfSeasonEndedAndPlayerWasReset() const {
    const auto season = Season();
    if (!season) return false;
    const bool claimable = season->lastSeason && season->lastSeason->canClaimReward;
    // Two situations lead to the popup: the current season's time is up, or a new season already
    // runs while the last one's reward is unclaimed.
    if (!HasEnded(*season) && !claimable) return false;
    const int threshold = Threshold();
    const auto user = App::PrivateUser();
    const bool above =
        user->Trophies() >= threshold || (season->currentSeason && season->currentSeason->maxElo >= threshold);
    // A pending chest or an open popup only postpones the reset: `OnFrame` asks again until both
    // are gone.
    return above && user->GetChestInventory().GetPendingChests().Count() == 0 && !PopupManager::Instance()->Top();
}

void SeasonResetManager::CheckIfSeasonReset() {
    if (!playerCanBeReset || !CheckIfSeasonEndedAndPlayerWasReset()) return;
    // Cleared before the popup is shown, so that the following frames do not open another. Only
    // `Arm` sets it again.
    playerCanBeReset = false;
    const Ref<SeasonResetPopUp> popup = PopupManager::Instance()->ShowScreen<SeasonResetPopUp>();
    if (!popup) return;
    const auto user = App::PrivateUser();
    const SeasonReset& season = *Season();
    const int trophies = user->Trophies(), threshold = Threshold();
    const bool claimable = season.lastSeason && season.lastSeason->canClaimReward;
    // Here the trophies are already the reduced ones, so the old count is worked back by doubling
    // the excess. With a threshold of 1000 and 1200 trophies, the popup goes from 1400 to 1200.
    if (trophies > threshold && claimable) {
        popup->Setup(trophies + (trophies - threshold), trophies, season.lastSeason->maxElo);
    } else if (trophies > threshold && HasEnded(season)) {
        // Half of the excess over the threshold is lost, rounded down: with a threshold of 1000,
        // 1400 becomes 1200 and 1401 becomes 1201. The profile takes the new count before the
        // popup shows it.
        const int kept = trophies - (trophies - threshold) / 2;
        user->SetTrophies(kept);
        popup->Setup(trophies, kept, season.currentSeason->maxElo);
    } else if (trophies > threshold) {
        popup->Setup(0, 0, 0);
    } else {
        // Nothing is lost at or below the threshold, so both counts are equal. The peak of 0 makes
        // `Setup` hide the chest, offer the accept button at once and look up the peak itself.
        popup->Setup(trophies, trophies, 0);
    }
}

// A step that grows by one with each call up to 5, plus a random part of up to 4 seconds. The
// first wait is thus 1 to 5 seconds, the fifth and later ones 5 to 9. The random part keeps
// clients from retrying in step.
float SeasonResetManager::NextRetryDelay() {
    ++_lastRetryWait;
    return Random::Value() * RetrySpread + static_cast<float>(std::min(_lastRetryWait, LongestRetryStep));
}

Routine SeasonResetManager::CheckIfSeasonEndedAndPlayerWasNotResetRoutine() {
    ++_runningSilentRoutines;
    // Takes the count back on every way out, including the destruction of a suspended coroutine.
    // The component may be gone by then, hence the test of `self`.
    const ScopeExit ended{[self = Ref(this)] {
        if (self) --self->_runningSilentRoutines;
    }};
    while (!acceptedSeasonEnded) {
        if (CheckIfSeasonEndedAndPlayerWasNotReset()) {
            // The time is taken before a request goes out. If one fails after 0.3 seconds the next
            // has to wait, while one that took 5 seconds to fail is repeated on the next frame.
            // The very first finds 0 here and goes at once.
            if (_lastConnectionTime > 0 && Time::RealNow() - _lastConnectionTime < RepeatWithin)
                co_await Seconds{NextRetryDelay()};
            _lastConnectionTime = Time::RealNow();
            co_await AcceptSeasonResetChestTask();
        }
        // Gives the frame back; without it the loop would spin for as long as the season has not
        // ended.
        co_await NextFrame{};
    }
}

Routine SeasonResetManager::AcceptSeasonResetChestTask() {
    const auto task = App::MetagameClient()->OpenSeasonResetChest();
    co_await task;
    // A failed or empty answer leaves `acceptedSeasonEnded` false, which makes the calling loop
    // try again.
    if (task->IsFaulted() || task->IsCancelled() || !task->Result()) co_return;
    App::PrivateUser()->SetSeasonReset(task->Result()->seasonReset);
    acceptedSeasonEnded = true;
}

// ---- The popup ----

Ref<LeagueData> SeasonResetPopUp::FindLeagueByTrophy(int trophies, int& leagueIndex) {
    leagueIndex = 0;
    const auto& leagues = GameCatalog::Get().Leagues();
    // Keeps the last league whose requirement is met, which is the highest only if the catalogue
    // lists them in rising order. With requirements of 0, 500 and 1000, 700 trophies give index 1.
    // Below all of them index 0 stands, and an empty catalogue gives null.
    for (int index = 0; index < std::ssize(leagues); ++index)
        if (trophies >= leagues[static_cast<size_t>(index)]->Info().requiredElo) leagueIndex = index;
    return leagues.empty() ? nullptr : leagues[static_cast<size_t>(leagueIndex)];
}

int SeasonResetPopUp::SeasonChestLeague() const {
    return _seasonFinishLeagueData ? _seasonFinishLeagueData->Info().league : -1;
}

void SeasonResetPopUp::Setup(int lastSeasonTrophies, int currentSeasonTrophies, int maxEloLastSeason) {
    _currentSeasonTrophies = currentSeasonTrophies;
    // Shows the threshold only until the count-down takes this label over and ends on the real
    // count.
    SetNumber(_trophiesCurrentSeason, Threshold());
    int index = 0;
    FindLeagueByTrophy(currentSeasonTrophies, index);
    if (_currentSeaonLeague) _currentSeaonLeague->UpdateBadge(index);
    SetNumber(_trophiesLastSeason, lastSeasonTrophies);
    FindLeagueByTrophy(lastSeasonTrophies, index);
    if (_lastSeaonLeague) _lastSeaonLeague->UpdateBadge(index);
    // A player who reached the threshold and then fell below it still takes the chest of the season's peak.
    _seasonFinishLeagueData = FindLeagueByTrophy(maxEloLastSeason != 0 ? maxEloLastSeason : SeasonPeak(), index);
    const bool chest = maxEloLastSeason != 0;
    SetShown(_seasonChestThumb, chest);
    // With a chest on show the button waits for the end of `Intro`; without one it is there from
    // the start.
    SetShown(_acceptButton, !chest);
    if (chest && _seasonFinishLeagueData)
        if (const Ref<ChestData> data =
                App::GetAllChestsData().ValueOr(_seasonFinishLeagueData->Info().seasonResetChest))
            StoreScreens::ShowChestPicture(_seasonChestThumb, *data);
    PlayAnimation();
}

void SeasonResetPopUp::PlayAnimation() {
    _animating = true;
}

void SeasonResetPopUp::StopAnimation() {
    _animating = false;
}

void SeasonResetPopUp::OnShow() {
    PopupWindow::OnShow();
    StartRoutine(Intro());
}

/// What the popup's animation does: the count-down, and then the way out.
Routine SeasonResetPopUp::Intro() {
    co_await Seconds{_introSeconds};
    PlayRewardAnimation();
    // `PlayRewardAnimation` returns at once, so this wait has to match the routine it starts: one
    // second before the count and `CountSeconds` of counting. Change them together, or the button
    // appears while the number still moves.
    co_await Seconds{CountSeconds + 1};
    SetShown(_acceptButton, true);
    StopAnimation();
}

void SeasonResetPopUp::PlayRewardAnimation() {
    StartRoutine(TrophyAnimationRoutine());
}

Routine SeasonResetPopUp::TrophyAnimationRoutine() {
    UIRewardAnimation::CacheAnimation({TrophyIndex, TrophyIcons, _originTransform, _targetTransform});
    UIRewardAnimation::PlayCachedAnimations(false);
    co_await Seconds{1};
    const float target = static_cast<float>(_currentSeasonTrophies);
    for (float t = 0; t < CountSeconds; t += Time::Delta()) {
        // With a target of 1200, half of the time gives 1500, midway between 1800 and 1200.
        SetNumber(_trophiesCurrentSeason,
                  static_cast<int>(std::floor(Math::Lerp(CountStart, target, t / CountSeconds))));
        co_await EndOfFrame{};
    }
    // The loop stops before `t` reaches the full time, so the exact count is set here.
    SetNumber(_trophiesCurrentSeason, _currentSeasonTrophies);
}

void SeasonResetPopUp::OpenSeasonResetChest() {
    // A second press during the request is ignored, so one popup does not ask for the chest twice
    // at once.
    if (!_accepting) StartRoutine(OpenSeasonResetChestTask());
}

Routine SeasonResetPopUp::OpenSeasonResetChestTask() {
    _accepting = true;
    const ScopeExit done{[self = Ref(this)] {
        if (self) self->_accepting = false;
    }};
    const auto task = App::MetagameClient()->OpenSeasonResetChest();
    co_await task;
    // The profile keeps its old season here, so the reset is still due and can come up again once
    // the manager is armed.
    if (task->IsFaulted() || task->IsCancelled() || !task->Result()) {
        Back();
        co_return;
    }
    const auto& answer = *task->Result();
    const auto user = App::PrivateUser();
    if (!answer.reward) {
        user->SetSeasonReset(answer.seasonReset);
        Back();
        co_return;
    }
    Analytics::SetupCurrencyVars("OpenChest");
    // Stays null if the league or its chest is not found. The reward is applied all the same, and
    // only the chest event for analytics is left out.
    std::shared_ptr<ChestDataItem> chest;
    if (_seasonFinishLeagueData)
        if (const Ref<ChestData> data =
                App::GetAllChestsData().ValueOr(_seasonFinishLeagueData->Info().seasonResetChest)) {
            chest = std::make_shared<ChestDataItem>(data);
            chest->level = std::max(_seasonFinishLeagueData->Info().league, 0);
        }
    if (chest) Analytics::OpenChest(*chest, *answer.reward);
    user->SetSeasonReset(answer.seasonReset);
    user->ApplyRewards(answer.reward->Rewards());
    Analytics::ClearCurrencyVars();
    Back();
    App::GetAppStateManager()->GoToState(Constants::AppState::Chest,
                                         std::make_shared<ChestStateParameter>(answer.reward, chest));
}
