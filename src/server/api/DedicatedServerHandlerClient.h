#pragma once
#include "server/api/MatchReport.h"
#include "server/api/UserProfileResponse.h"
#include "server/client/MetagameClientBase.h"

/// The game server's API for the match server. Every request is queued.
class DedicatedServerHandlerClient : public MetagameClientBase {
    ENGINE_COMPONENT(DedicatedServerHandlerClient)

public:
    /// The JSON form of an answer, with the player's private id and login token masked.
    static std::string ForLog(const HandlerResponses::UserMatchProfileResponse& answer);

    /// What every request of this process shows the game server, which names this match server to it.
    static void SetCredential(std::string credential);

    /// Who a joining player is, and which room they belong to. Null for a player whom the server does not expect
    /// here, or who does not show the ticket of their seat.
    Framework::TaskPtrOf<std::shared_ptr<HandlerResponses::UserMatchProfileResponse>>
    GetUserMatchProfile(UniqueId publicId, const std::string& ticket);
    Framework::TaskPtrOf<std::string> GetMetagameHash(const std::string& fileName);
    void NotifyRespawnNow(UniqueId playerPublicId);
    /// Players are to reach the server that listens on `port` at `host:advertisedPort` instead. Said again on every
    /// new connection, since a back end stops sending players to a server started elsewhere that has lost its own.
    void AdvertiseAddress(int port, const std::string& host, int advertisedPort);
    /// Bots of one id report the sum of their rating changes; those without an id are left out.
    Framework::TaskPtrOf<bool> SubmitMatchEnd(const std::string& matchId,
                                              const std::vector<MatchReport::Player>& playerList,
                                              const std::vector<MatchReport::Bot>& botList, GameMode gameMode,
                                              bool tie);
    Framework::TaskPtrOf<bool> SubmitUsedConsumable(UniqueId playerId, UniqueId consumableId, int quantity);

protected:
    void OnClientConnect() override;

private:
    /// Sets the application's clock by the back end's, on a server that does not ask the web door for it.
    void AskTime();

    /// The body of the latest advertisement; null before one.
    Json _advertised;
};
