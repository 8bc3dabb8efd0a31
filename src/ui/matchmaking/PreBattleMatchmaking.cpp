// The way from a battle press into a match: the search, the room, the map's download and the match server.

#include "app/App.h"
#include "base/Log.h"
#include "core/TutorialSteps.h"
#include "core/assets/AssetManager.h"
#include "data/MapSceneData.h"
#include "data/user/PrivateProfile.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeData.h"
#include "match/network/MultiplayerManager.h"
#include "presentation/shell/MenuSound.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/Responses.h"
#include "services/analytics/ConnectionEvents.h"
#include "social/ClanManager.h"
#include "ui/matchmaking/GameModes.h"
#include "ui/matchmaking/MatchmakingPopups.h"
#include "ui/matchmaking/PreBattleScreen.h"

using namespace Engine;
using HandlerResponses::FindMatchResponse;

namespace {

void ShowConnectionPopup(const std::string& text) {
    PopupManager::Instance()->ShowScreen<ConnectionPopup>()->Setup(text, true);
}

// Cancellation is tested first, so it has its own text whatever message the task holds. The result
// goes to the log and analytics; the player sees a localized text instead.
std::string ErrorText(const Framework::Task& task) {
    if (task.IsCancelled()) return "The search was cancelled";
    const std::string message = task.ErrorMessage();
    return message.empty() ? "The search failed" : message;
}

} // namespace

// False before the first search and as soon as the task finishes, even while the room is being
// prepared or a map downloaded.
bool PreBattleScreen::IsSearching() const {
    return _findMatchTask && !_findMatchTask->IsFinished();
}

void PreBattleScreen::StopSearchTimer() {
    CancelCall(&PreBattleScreen::Cancel);
}

// Runs one search from request to answer. Success leaves the next steps to OnReceiveRoom; failure
// tidies up the search display, timer and music here.
Routine PreBattleScreen::FindMatch() {
    _requestCanceled = false;
    Analytics::FindMatch();
    const Ref<GameModeData> mode = _gameModes->SelectedMode();
    const bool ranked = mode && mode->GetGameType() == GameType::Ranked;
    const GameMode gameMode = mode ? mode->GetGameMode() : GameMode::TeamDeathMatch;
    const auto& squad = App::GetClanManager()->LocalPlayerSquad();
    // A squad search sends the squad's id and the ranked flag but no game mode. The search for a
    // single player also sends the mode and hands the room to OnReceiveRoom.
    if (squad && !squad->squadId.IsEmpty())
        _findMatchTask = App::MetagameClient()->FindSquadMatch(ranked, squad->squadId);
    else
        _findMatchTask =
            App::MetagameClient()->FindMatch(ranked, gameMode, [this](const std::shared_ptr<FindMatchResponse>& room) {
                if (room) OnReceiveRoom(*room);
            });
    // The routine holds its own reference, since a later search replaces the member while this one
    // waits.
    const auto task = _findMatchTask;

    App::ShowSearchForBattle(gameMode, ranked);
    // A timer left by an earlier search would cut this one short.
    StopSearchTimer();
    CallAfter(SearchSeconds, &PreBattleScreen::Cancel);
    const float start = Time::Now();
    co_await Until{[task] { return task->IsFinished(); }};
    // Keeps the search on screen for a least time. If that were 3 seconds, an answer after 1 would
    // wait 2 more, and one after 5 would not wait.
    co_await Seconds{std::clamp(LeastSearchSeconds - (Time::Now() - start), 0.0f, LeastSearchSeconds)};

    // The timer keeps running on this path; OnClientConnected stops it, or PrepareBattle when a
    // download starts.
    if (!task->IsFaulted() && !task->IsCancelled()) co_return Analytics::WaitingForMatchRoom();
    Log::Info("match not found {}", ErrorText(*task));
    // The timer belongs to this search alone.
    StopSearchTimer();
    // After a cancel, by the player or by the timer, no failure popup is shown.
    if (!_requestCanceled) ShowConnectionPopup(_couldNotFindMatch->GetLocalized());
    App::HideSearchForBattle();
    Analytics::FindMatchError(ErrorText(*task));
    PlayMenuSound(&MenuAudioPlayer::StartMenuMusic);
}

void PreBattleScreen::Cancel() {
    StopSearchTimer();
    // Set before the task is cancelled, so FindMatch finds the flag when it wakes up.
    _requestCanceled = true;
    App::MetagameClient()->CancelFindMatch();
    if (_findMatchTask) _findMatchTask->Cancel();
    App::HideSearchForBattle();
    Analytics::FindMatchCanceled();
    PlayMenuSound(&MenuAudioPlayer::StartMenuMusic);
}

void PreBattleScreen::OnReceiveRoom(const FindMatchResponse& response) {
    Analytics::MatchFound();
    Log::Info("{} {}", response.ip, response.port);
    // The roulette may not be open. It gets the map to stop on, but the battle is prepared at once
    // without waiting for it to land.
    if (const Ref<SearchingForMatchPopup> roulette = PopupManager::Instance()->GetScreen<SearchingForMatchPopup>())
        roulette->SetResult(response.map, nullptr);
    StartRoutine(PrepareBattle(response));
}

// Takes the response by value, because the routine outlives the call that started it and a
// reference could be gone after the first wait.
Routine PreBattleScreen::PrepareBattle(FindMatchResponse response) {
    const Ref<MapSceneData> map = App::Get<MatchManager>()->GetMap(response.map);
    if (!map) co_return OnBattleReady(response, nullptr, false);
    if (map->Ready()) co_return OnBattleReady(response, map, true);

    const float start = Time::Now();
    // A download may outlast the search timer, which would then call Cancel in the middle of it.
    StopSearchTimer();
    co_await DownloadMap(map);
    const bool downloaded = _scenesDownloadTask && !_scenesDownloadTask->IsFaulted();
    // A failed download passes no map and ends as an error. One that took too long passes the map
    // with ready false, which starts a new search.
    OnBattleReady(response, downloaded ? map : nullptr, Time::Now() - start < LongestDownloadSeconds);
}

Routine PreBattleScreen::DownloadMap(Ref<MapSceneData> map) {
    App::ShowDownloadingMap(map);
    if (_scenesDownloadTask) _scenesDownloadTask->Dispose();
    // This second counts towards the download time measured in PrepareBattle.
    co_await Seconds{1};
    _scenesDownloadTask = AssetSystem::AssetManager::LoadBundlesTask(map->SceneToDownload());
    // The local copy keeps the task alive if the member is cleared or replaced during the loop.
    const auto download = _scenesDownloadTask;
    while (!download->IsFinished()) {
        Log::Info("downloading {} / {}", download->DownloadedBytes(), download->DownloadSize());
        App::UpdateProgress(download->DownloadedBytes(), download->DownloadSize());
        co_await NextFrame{};
    }
    if (download->IsFaulted()) {
        Log::Warning("{}", download->ErrorMessage());
    } else {
        Log::Info("Download Finished");
        // The loop ends without reporting the last bytes, so the full size is set here.
        App::UpdateProgress(download->DownloadSize(), download->DownloadSize());
    }
    App::HideSearchForBattle();
}

// The missing map is tested first, so ready matters only when there is one.
void PreBattleScreen::OnBattleReady(const FindMatchResponse& response, Ref<MapSceneData> map, bool ready) {
    if (!map) {
        Log::Info("map error.");
        Analytics::FindMatchError("Map not ready");
        OnConnectionError();
        PlayMenuSound(&MenuAudioPlayer::StartMenuMusic);
    } else if (ready) {
        Analytics::MatchFound();
        ConnectToBattleServer(response);
    } else {
        Log::Info("Donwload taken more than 1 min. Findo other match");
        PopupManager::Instance()->Back();
        Play();
    }
}

void PreBattleScreen::CancelDownloadMap() {
    PopupManager::Instance()->Back();
    // Stopped before the task is disposed, so DownloadMap does not go on polling it and
    // PrepareBattle does not reach OnBattleReady.
    StopAllRoutines();
    if (_scenesDownloadTask) _scenesDownloadTask->Dispose();
    _scenesDownloadTask = nullptr;
}

// Address, port and ticket must be set before StartClient, which takes no arguments of its own.
void PreBattleScreen::ConnectToBattleServer(const FindMatchResponse& response) {
    MultiplayerManager& multiplayer = *App::Get<MultiplayerManager>();
    multiplayer.SetAddress(response.ip);
    multiplayer.SetPort(response.port);
    multiplayer.SetTicket(response.ticket);
    multiplayer.StartClient();
    _enteringMatch = true;
}

void PreBattleScreen::OnClientConnected() {
    // The timer may still be running from FindMatch and would call Cancel during the match.
    StopSearchTimer();
    App::PrivateUser()->Tutorial().FinishTutorialStep(Constants::TutorialSteps::BattleOnline);
}

// Also ends the branch of OnBattleReady without a map. Setup comes last, after _enteringMatch is
// cleared, so it runs with the screen no longer entering a match.
void PreBattleScreen::OnConnectionError() {
    // Every way out of a search leaves no timer behind to cancel the next one.
    StopSearchTimer();
    App::HideSearchForBattle();
    ShowConnectionPopup(_couldNotConnect->GetLocalized());
    Analytics::FindMatchError("Could not connect to engine server");
    _enteringMatch = false;
    Setup();
}
