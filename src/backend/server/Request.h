#pragma once
#include "backend/players/Player.h"
#include "backend/server/Refusal.h"

#include <functional>
#include <map>

namespace Backend {

class Database;
class Peer;
class Server;

/// One transaction: a request being answered, or work of the back end's own. The players that it loads are saved when
/// it ends well, and only then are its pushes sent.
class Request {
public:
    Request(Server& server, Peer* peer, Json body) : _server(server), _peer(peer), _body(std::move(body)) {}

    /// The answer of a route that has nothing to tell; the client takes `{}` for a failure.
    static Json Done() { return Json::Object({{"code", "200"}}); }

    Database& Data() const;
    Server& GetServer() const { return _server; }
    Peer& GetPeer() const { return Require(_peer); }
    const Json& Body() const { return _body; }

    /// Refuses the request when the argument is absent or of another type.
    template <class T> T Argument(std::string_view name) const {
        if (_body[name].IsNull()) throw Refusal("'" + std::string(name) + "' is missing");
        return FromJson<T>(_body[name]);
    }

    /// On the match servers' door, the name under which the calling server was trusted.
    const std::string& CallingMatchServer() const { return _matchServer; }

    /// The player who is logged in on this connection.
    Player& Caller();
    /// The caller, after comparing the request's "stateHash" with their balances.
    Player& CallerInSync();
    /// Null when there is no such player.
    Player* FindPlayer(UniqueId id);
    Player& GetPlayer(UniqueId id);
    Player& AddPlayer(Player player);
    /// A player whom this request only reads, such as one on a ranking page: as stored, and never saved, since it is
    /// not to be changed. One that this request has got for changing is that one. Null when there is no such player.
    const Player* PeekPlayer(UniqueId id);

    /// Sent after the answer, if the player is online.
    void Push(UniqueId player, std::string route, Json body);
    /// For changes to what is kept in memory, which a failure could not take back.
    void AfterCommit(std::function<void()> action) { _afterCommit.push_back(std::move(action)); }
    /// The same, but before the answer goes out: for what the caller relies on once answered.
    void BeforeAnswer(std::function<void()> action) { _beforeAnswer.push_back(std::move(action)); }
    /// Keeps back what goes to the caller, and to `player` if they are online, from now on (this answer, pushes, later
    /// answers), until the function returned is called: for a change that another program takes in its own time and
    /// that they will rely on once told. The request thread goes on meanwhile.
    std::function<void()> HoldOutput(UniqueId player);

private:
    friend class Server;

    Server& _server;
    Peer* _peer;
    Json _body;
    std::string _matchServer;
    std::map<UniqueId, Player> _players;
    /// Not brought up to date (`PlayerLoaded`) and never saved; kept again as they came, however the request ends.
    std::map<UniqueId, Player> _peeked;
    std::vector<std::function<void()>> _afterCommit, _beforeAnswer;
};

} // namespace Backend
