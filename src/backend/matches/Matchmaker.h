#pragma once
#include "backend/matches/Room.h"
#include "backend/server/Server.h"

#include <list>

namespace HandlerResponses {
struct CurrentMatch;
struct FindMatchResponse;
} // namespace HandlerResponses

namespace Backend {

/// Seats players in rooms, keeps a match server warm for the next search, and serves the match servers' routes.
class Matchmaker final : public Service {
public:
    explicit Matchmaker(Server& server);

    /// Seats a party on one team once the request has been committed, in place of any seats it had, and tells each
    /// member by a push on `pushRoute`. When every server is busy the search waits for a few seconds, then lapses.
    void Search(Request& request, const std::vector<UniqueId>& party, GameType type, std::string pushRoute,
                UniqueId squadId = {});

private:
    struct Ticket {
        std::vector<UniqueId> party;
        GameType type;
        GameMode mode;
        std::vector<UniqueId> maps;
        std::string pushRoute;
        UniqueId squadId;
        int age = 0;
    };

    std::string FixMatches(const std::string& mode, const std::string& map);
    /// For a match server that is started elsewhere: shown once, and kept here only as a hash.
    std::string IssueCredential(Request& request, const std::string& name);
    void TrustRemoteServers();
    std::filesystem::path CredentialFile(int port) const;
    /// The room of the match server that calls; null for one started elsewhere that has not said where it is.
    Room* RoomOfCaller(const Request& request);
    bool HasLetIn(const Request& request, UniqueId player);
    Json AdmitPlayer(Request& request);
    Json EndMatch(Request& request);
    /// A match server's word on where players reach it.
    Json AdvertiseAddress(Request& request);
    std::shared_ptr<HandlerResponses::CurrentMatch> CurrentMatchOf(UniqueId player);

    Room* RoomOf(UniqueId player);
    Room* RoomFor(const Ticket& ticket);
    bool Seat(const Ticket& ticket);
    void Unseat(UniqueId player);
    void Tick();
    void KeepOneWarm();
    void Launch(Room& room);

    Server& _server;
    std::string _servicesAddress;
    /// The operator's choice for all new searches.
    std::optional<GameMode> _fixedMode;
    std::optional<UniqueId> _fixedMap;
    std::list<Room> _rooms;
    std::list<Ticket> _waiting;
};

} // namespace Backend
