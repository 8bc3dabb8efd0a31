/*
 * Reports the state of this server's room to the room service: ready once registered, occupied
 * while a match runs, terminated when it closes. The routines share two flags: _runningMatch, set
 * by StartMatchProcess and cleared by RegisterRoomProcess, and _shouldExit, raised by
 * RequestTermination. RegisterRoomProcess also starts the loop that polls _shouldExit, and it
 * closes the room itself if a termination is already pending.
 */
#include "match/manager/MatchmakingComm.h"

#include "base/Fields.h"
#include "base/Json.h"
#include "base/Log.h"
#include "engine/system/Application.h"
#include "server/roomservice/CantrevClient.h"
#include "server/roomservice/ServerRegion.h"

using CantrevClient::Status;

DESCRIBE(MatchmakingComm)

namespace {

constexpr float PingSeconds = 30;
constexpr float TerminationCheckSeconds = 10;

std::string PlayerMetadata(const std::string& playerId) {
    return Json::Object({{"playerId", playerId}, {"game", "torvane"}, {"region", ServerRegion()}}).ToString();
}

} // namespace

std::string MatchmakingComm::GetRegion() {
    return ServerRegion();
}

std::string MatchmakingComm::GetCantrevUrl() {
    // A variable that is set but empty counts as unset, so the default address is used for it too.
    const char* url = std::getenv("CANTREV_URL");
    return url && *url ? url : DetaultCantrevUrl;
}

std::string MatchmakingComm::GetRoomMetadata(std::string_view status) {
    Json metadata = Json::Object({{"region", GetRegion()}});
    if (!status.empty()) metadata.Set("status", std::string(status));
    return metadata.ToString();
}

Routine MatchmakingComm::RegisterRoomProcess() {
    // The flag keeps a second registration from starting a second polling loop beside the first.
    if (!_isListeningForTerminate) StartRoutine(CheckFocedTerminationCalled());
    Log::Info("[Cantrev] url: {}", GetCantrevUrl());
    _runningMatch = false;
    if (_shouldExit) {
        StartRoutine(CloseRoomAndQuit(""));
        co_return;
    }
    CantrevClient::Initialize(GetCantrevUrl(), "", "", true, PingSeconds, nullptr, "{}");
    CantrevClient::UpdateStatus(Status::Ready, GetRoomMetadata());
    co_await Seconds{1};
}

Routine MatchmakingComm::StartMatchProcess() {
    Log::Info("Start Match Process");
    // Once termination is requested no new match is marked as running, so the next check is free
    // to close the room.
    if (!_shouldExit) {
        _runningMatch = true;
        CantrevClient::UpdateStatus(Status::Occupied, GetRoomMetadata());
    }
    co_await NextFrame{};
}

Routine MatchmakingComm::JoinMatchProcess(std::string playerId) {
    Log::Info("Player Joined Match");
    CantrevClient::PlayerEvent(CantrevClient::Event::Join, PlayerMetadata(playerId));
    co_await NextFrame{};
}

Routine MatchmakingComm::LeftMatchProcess(std::string playerId) {
    Log::Info("Player left Match");
    CantrevClient::PlayerEvent(CantrevClient::Event::Left, PlayerMetadata(playerId));
    co_await NextFrame{};
}

Routine MatchmakingComm::CloseRoomAndQuit(std::string status) {
    // The terminated status goes out, and a frame passes, before the application quits.
    co_await TerminateRoom(status);
    Engine::Application::Quit();
}

Routine MatchmakingComm::TerminateRoom(std::string status) {
    Log::Info("Terminate Room");
    CantrevClient::UpdateStatus(Status::Terminated, GetRoomMetadata(status));
    co_await NextFrame{};
}

Routine MatchmakingComm::CheckFocedTerminationCalled() {
    _isListeningForTerminate = true;
    // The wait sits in the loop's step so that each continue passes through it; in the body, an
    // early continue would skip it and spin. The first check runs without waiting.
    for (;; co_await Seconds{TerminationCheckSeconds}) {
        if (!_shouldExit) continue;
        CantrevClient::UpdateStatus(Status::Terminating, GetRoomMetadata(Terminating));
        Log::Info("[Cantrev] Terminating");
        // During a match the request stays raised, so the terminating status is repeated at each
        // check. Without a match it is cleared here, so that later checks don't close the room
        // again.
        _shouldExit = _runningMatch;
        if (_runningMatch) continue;

        Log::Info("[Cantrev] Not running match. Closing room");
        StartRoutine(CloseRoomAndQuit(Terminated));
        Log::Info("[Cantrev] Done closing room");
    }
}
