#pragma once
#include "engine/scene/Component.h"
#include "server/roomservice/ServerRegion.h"

/// The match server's link to a room-scheduling service. The local back end keeps its own list of rooms, so the entry
/// points report nothing; a deployment that has such a service starts the matching routine from each.
class MatchmakingComm final : public Engine::Component {
    ENGINE_COMPONENT(MatchmakingComm)

public:
    static constexpr const char* DetaultCantrevUrl = "http://127.0.0.1:9001";
    static constexpr const char* DefaultRegion = DefaultServerRegion;
    static constexpr const char* Terminating = "Terminating";
    static constexpr const char* Terminated = "Terminated";

    static std::string GetRegion();
    static std::string GetCantrevUrl();
    /// As JSON: the region, and the status unless that is empty.
    static std::string GetRoomMetadata(std::string_view status = {});

    void RegisterRoom() {}
    void StartMatch() {}
    void PlayerJoinedMatch(const std::string& /*playerId*/) {}
    void PlayerLeftMatch(const std::string& /*playerId*/) {}
    static void CloseRoom() {}

    Routine RegisterRoomProcess();
    Routine StartMatchProcess();
    Routine JoinMatchProcess(std::string playerId);
    Routine LeftMatchProcess(std::string playerId);
    Routine CloseRoomAndQuit(std::string status);
    /// The room closes at the next check, or at the first one after its match.
    void RequestTermination() { _shouldExit = true; }

private:
    Routine TerminateRoom(std::string status);
    Routine CheckFocedTerminationCalled();

    bool _isListeningForTerminate = false;
    bool _shouldExit = false;
    bool _runningMatch = false;
};
