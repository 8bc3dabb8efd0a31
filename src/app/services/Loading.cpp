/*
 * Drives the loading screen through search, download and loading. Each public setup method
 * switches on its panels, and SetupState then fills in the bar's text, a tip and an empty bar. The
 * bar has two sources: UpdateProgress during a download, and otherwise a timed routine that only
 * imitates progress. A match goes from SetupLoading to LoadedScene, which uses the delay stored by
 * the former. The choice made for a search lasts until the screen is disabled, so that later
 * states can label the match by it.
 */
#include "app/services/Loading.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Text.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/utils/TextFormats.h"
#include "data/MapSceneData.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "progression/LeagueBadgeController.h"

namespace Time = Engine::Time;

namespace {

/// The least number of moves that the bar makes in a second.
constexpr float SmoothBar = 1000, JumpyBar = 2;
constexpr float CoordinatesInterval = 0.2f;

} // namespace

DESCRIBE(Loading,
         FIELDS(_trophiesAndLeagueGroup, _bgGroup, _shardGroup, _loadProgressObject, _downloadProgressGroup,
                _downloadProgressText, _loadingBarText, _loadProgress, _scanningAreaKey, _deployingKey,
                _downloadingKey),
         FIELDS(_mapInfoObject, _mapImageGroup, _mapImage, _matchModeImage, _battleType, _matchModeLabel, _mapName,
                _trophies, _rankedKey, _casualKey, _modeMessages, _leagueBadge, _gpsCoordinates, _gpsCoordinatesKey),
         FIELDS(_tipsObject, _textAndIconTipObject, _justTextTipObject, _controlTipObject, _dragTipObject, _textTip,
                _justTextTip, _iconTip, _onboardingMessage, _messageGroups, _maxLoadingTime))

void Loading::OnCreated() {
    _random.Seed(static_cast<int32_t>(Clock::UtcNow().UnixMilliseconds()));
}

// Runs the smooth bar from the start; its pauses last at most a thousandth of a second, so it
// moves with practically every frame. FinalFakeLoadProgress replaces it with the jumpy one, whose
// pauses last up to half a second.
void Loading::OnEnabled() {
    StartRoutine(FakeLoadProgress(0, SmoothBar));
}

void Loading::OnDisabled() {
    // Forgets the search along with the panels, or the next match of the same mode would be
    // labelled by an old choice.
    _searched.reset();
    for (const auto group : {_loadProgressObject, _mapInfoObject, _tipsObject, _trophiesAndLeagueGroup, _bgGroup,
                             _shardGroup, _mapImageGroup, _downloadProgressGroup})
        if (group) group->SetActive(false);
}

void Loading::OnFrame() {
    // Shows two new random numbers from 0 to 100 once more than 0.2 seconds have gathered, rather
    // than on every frame, which would be unreadable.
    if (_sinceCoordinates > CoordinatesInterval) {
        const auto coordinate = [this] { return FormatNumber(_random.Value() * 100.0, "G8"); };
        _gpsCoordinates->SetText(Text::ToUpper(_gpsCoordinatesKey->GetLocalized(coordinate(), coordinate())));
        _sinceCoordinates = 0;
    }
    _sinceCoordinates += Time::Delta();
}

void Loading::SetupFindingMatch(GameMode mode, bool ranked) {
    // SetupModeLabel and SetupTipMessage use the player's profile without a test, so the setup
    // methods that lead to them return early when there is none.
    if (!App::PrivateUser()) return;
    // Has to be stored before SetupModeLabel, which reads it to choose between ranked and casual.
    _searched = std::pair{mode, ranked};
    _shardGroup->SetActive(true);
    SetupModeLabel(mode);
    SetupState(_scanningAreaKey);
    FinalFakeLoadProgress(0);
}

void Loading::SetupDownloadingMap(Ref<MapSceneData> map) {
    if (!App::PrivateUser()) return;
    _shardGroup->SetActive(true);
    _downloadProgressGroup->SetActive(true);
    SetupSelectedMap(map);
    SetupState(_downloadingKey);
    // Ends the imitated progress, which would otherwise push the bar ahead of the real figures
    // from UpdateProgress.
    StopAllRoutines();
}

void Loading::UpdateProgress(int64_t downloaded, int64_t total) {
    _downloadProgressText->SetText(Utils::FormatBytes(downloaded, total));
    // A total below 1 shows a full bar and avoids a division by zero. Otherwise 512 of 2048 bytes
    // fill 0.25; the cast keeps the division from being done in integers.
    _loadProgress->SetFillAmount(total >= 1 ? static_cast<float>(downloaded) / total : 1);
}

void Loading::SetupLoading(Ref<MapSceneData> map, GameMode mode, float delay) {
    // Stored before the early return, so LoadedScene has the right delay even when nothing else is
    // set up.
    _fadeOutDelay = delay;
    if (!App::PrivateUser() || !App::GetAppStateManager()->IsOnBattleState()) return;
    SetupSelectedMap(map);
    SetupModeLabel(mode);
    SetupState(_deployingKey);
}

void Loading::LoadedScene() {
    // Starts the bar so far along that it fills just as the delay ends: with 5 seconds in all and
    // a delay of 2, it begins at 3 and has 2 left.
    FinalFakeLoadProgress(_maxLoadingTime - _fadeOutDelay);
}

void Loading::SetupState(Ref<LocalizationKey> barText) {
    _bgGroup->SetActive(true);
    _loadingBarText->SetText(Text::ToUpper(barText->GetLocalized()));
    SetupTipMessage();
    SetupInitialProgress();
}

void Loading::SetupInitialProgress() {
    // FakeLoadProgress keeps the larger fill, so without this zero a bar that an earlier state had
    // filled would stay full.
    _loadProgress->SetFillAmount(0);
    _loadProgressObject->SetActive(true);
}

void Loading::SetupSelectedMap(Ref<MapSceneData> map) {
    _mapImageGroup->SetActive(map && map->Thumbnail());
    // A null map or one without a thumbnail ends here, before the map is used; its title is then
    // not shown either.
    if (!_mapImageGroup->ActiveSelf()) return;
    _mapImage->SetSprite(map->Thumbnail());
    _mapName->SetText(Text::ToUpper(map->Title()));
}

void Loading::SetupModeLabel(GameMode mode) {
    const Ref<GameModeData> data = App::Get<MatchManager>()->GetMode(mode);
    if (data) _matchModeImage->SetSprite(data->Thumbnail());
    // The search's choice outranks the mode's data when it was for this same mode: conquest sought
    // as casual is labelled casual whatever its data says. Without such a search the game type
    // decides, and a mode without data counts as ranked.
    const bool casual =
        _searched && _searched->first == mode ? !_searched->second : data && data->GetGameType() == GameType::Casual;
    _battleType->SetText((casual ? _casualKey : _rankedKey)->GetLocalized());
    if (const auto name = _modeMessages.ValueOr(mode)) _matchModeLabel->SetText(Text::ToUpper(name->GetLocalized()));
    _mapInfoObject->SetActive(true);

    _trophiesAndLeagueGroup->SetActive(mode == GameMode::Conquest);
    _leagueBadge->UpdateBadge(App::PrivateUser()->League());
    _trophies->SetText(std::to_string(App::PrivateUser()->Trophies()));
}

void Loading::SetupTipMessage() {
    using namespace Constants::TutorialSteps;
    const User::PrivateProfile& player = *App::PrivateUser();
    // Until both battle steps of the tutorial are finished, the onboarding message takes the place
    // of the groups, whatever the number of matches.
    if (!player.Tutorial().IsStepFinished(BattleControls, BattleReal)) return ActivateTip(_onboardingMessage);
    if (const MessageGroup* group = MessageGroup::For(_messageGroups, player.BattleStats().Matches()))
        ActivateTip(group->GetMessage(_random.Value()));
}

void Loading::ActivateTip(Ref<LoadingMessageData> tip) {
    using Mode = LoadingMessageData::ExhibitionMode;
    // No screen that the game runs on reports the pressure of a touch.
    if (tip && tip->requirement == LoadingMessageData::SpecialRequirement::Touch3D) tip = tip->fallbackMessage;
    // Without a tip, or without a fallback for one that was replaced, the tip panels stay as they
    // are.
    if (!tip) return;

    _controlTipObject->SetActive(tip->Mode == Mode::Control);
    _dragTipObject->SetActive(tip->Mode == Mode::Drag);
    _textAndIconTipObject->SetActive(tip->Mode == Mode::TextAndIcon);
    _justTextTipObject->SetActive(tip->Mode == Mode::JustText);
    if (tip->Mode == Mode::JustText) _justTextTip->SetText(tip->Message->GetLocalized());
    if (tip->Mode == Mode::TextAndIcon) {
        _textTip->SetText(tip->Message->GetLocalized());
        _iconTip->SetSprite(tip->Icon);
    }
    _tipsObject->SetActive(true);
}

void Loading::FinalFakeLoadProgress(float elapsed) {
    StopAllRoutines();
    // A disabled screen gets no routine; OnEnabled starts one when it is shown.
    if (IsActiveAndEnabled()) StartRoutine(FakeLoadProgress(elapsed, JumpyBar));
}

Routine Loading::FakeLoadProgress(float elapsed, float stepsPerSecond) {
    // Backdates the start by `elapsed` and measures the time anew on each pass, so late wake-ups
    // do not add up. The larger fill wins, so the bar never moves back.
    for (const float start = Time::Now() - elapsed; elapsed < _maxLoadingTime; elapsed = Time::Now() - start) {
        _loadProgress->SetFillAmount(std::max(_loadProgress->FillAmount(), elapsed / _maxLoadingTime));
        const float sleep = _random.Value() / stepsPerSecond;
        // If the next pause would outlast the remaining time, the bar is filled a frame later,
        // before that pause. At 4.8 of 5 seconds, a pause of 0.3 leads here, and the loop ends
        // after it.
        if (elapsed + sleep >= _maxLoadingTime) {
            co_await NextFrame{};
            _loadProgress->SetFillAmount(1);
        }
        co_await Seconds{sleep};
    }
}
