#pragma once
#include "backend/server/Peer.h"
#include "backend/server/Request.h"
#include "backend/storage/Database.h"
#include "base/Event.h"
#include "data/ServerRules.h"
#include "platform/backend/BackendCertificates.h"

#include <chrono>

namespace HandlerResponses {
struct UserProfileResponse;
}

namespace Backend {

class Server;
struct PlayedMatch;

/// One area of the back end. Its constructor takes the `Server`, defines its tables, serves its routes and subscribes
/// to the server's events; `BACKEND_SERVICE` in its `.cpp` has it made.
class Service : public Tracked {};

#define BACKEND_SERVICE(Type)                                                                                          \
    static const bool JOIN_TOKENS(service, __COUNTER__) =                                                              \
        ::Backend::Server::AddService(#Type, [](::Backend::Server& server) -> std::unique_ptr<::Backend::Service> {    \
            return std::make_unique<Type>(server);                                                                     \
        })

/// Answers requests, one at a time, on the main thread. It opens no socket itself: see `Network`.
class Server {
public:
    struct Settings {
        std::filesystem::path dataFolder;
        /// The address to listen on, and the one under which players reach it.
        std::string listenAddress = "127.0.0.1", publicHost = "127.0.0.1";
        /// 0 picks a free one.
        int gamePort = 0, webPort = 0;
        /// With a port, the match servers' door listens beside the players' one, for match servers started on other
        /// hosts; without one, on loopback only, at a free port.
        int matchServerPort = 0;
        /// How many may run at once.
        int matchServers = 4;
        /// Lets the operator hold a request at its commit (`HoldAtCommit`). Only the back end's test build takes it.
        bool testHooks = false;
    };

    /// What is known once the listeners are open.
    struct Addresses {
        std::string game, web, matchServers;
        Platform::BackendCertificates certificates;
    };

    enum class Access { Anyone, LoggedIn, MatchServer, Operator };
    using Handler = std::function<Json(Request&)>;

    explicit Server(Settings settings);
    ~Server();

    const Settings& GetSettings() const { return _settings; }
    Database& Data() { return _database; }
    const ServerRules& Rules() const { return _rules; }
    /// For the owner only: the database, keys and children's logs.
    std::filesystem::path PrivateFolder() const { return _settings.dataFolder / "private"; }

    // ---- For services ----

    /// An operator's command is a route whose name is the command's, with its words in the body's "arguments".
    void Serve(std::string route, Access access, Handler handler);
    template <class Class> void Serve(std::string route, Access access, Class* service,
                                      Json (Class::*handler)(Request&)) {
        Serve(std::move(route), access, std::bind_front(handler, service));
    }
    /// Not while the services are being made.
    template <class T> T& Get() const {
        for (const auto& service : _services)
            if (auto* wanted = dynamic_cast<T*>(service.get())) return *wanted;
        ThrowEmptyReference();
    }
    /// Runs work of the back end's own as one transaction. A failure is logged.
    void Transact(const std::function<void(Request&)>& work);

    /// The form in which a match server's credential is kept.
    static std::string CredentialHash(std::string_view credential);
    /// Lets a match server through its door, under `name`, when its requests carry the credential of that hash (as a
    /// "credential" member in each body): in place of any credential that name had.
    void TrustMatchServer(const std::string& name, std::string credentialHash);
    void DistrustMatchServer(const std::string& name);

    /// For tests: the next request on the route waits this long just before its transaction commits, and as long
    /// again just after, before it is answered. Each wait is logged as it begins, so that a test can kill the back end
    /// at either moment.
    void HoldAtCommit(std::string route, std::chrono::milliseconds each);

    bool IsOnline(UniqueId player) const { return _online.contains(player); }
    std::vector<UniqueId> OnlinePlayers() const;
    /// Now; inside a request use `Request::Push`.
    void Push(UniqueId player, std::string_view route, const Json& body);
    /// Ends the player's connection, if there is one.
    void Kick(UniqueId player);
    /// Ends any other connection of that player.
    void LogIn(Peer& peer, UniqueId player);

    /// The listeners are open, and the address file is about to be written.
    Event<const Addresses&> Started;
    Event<> EverySecond;
    /// A request has read or made a player: bring their record up to date here.
    Event<Request&, Player&> PlayerLoaded;
    /// A profile answer is being made; the flag says that it is the player's own login.
    Event<Request&, Player&, HandlerResponses::UserProfileResponse&, bool> DescribingPlayer;
    /// After the match's own rewards.
    Event<Request&, Player&, const PlayedMatch&> MatchPlayed;
    /// The player is leaving their clan, or is put out of it, in this request.
    Event<Request&, UniqueId> LeftClan;
    /// Outside any transaction.
    Event<UniqueId> WentOnline, WentOffline;
    /// The connection on which a match server showed its credential has closed; outside any transaction.
    Event<std::string> MatchServerLeft;

    // ---- For the network ----

    /// Takes one frame. What is not a request closes the connection.
    void Receive(Peer& peer, std::string_view payload);
    void Disconnected(Peer& peer);

    using Factory = std::unique_ptr<Service> (*)(Server&);
    static bool AddService(const char* name, Factory make);

private:
    struct Route {
        Access access;
        Handler handler;
    };

    friend class Request;

    void Close(Peer& peer);
    const Route& Authorize(const Peer& peer, const std::string& route) const;
    /// The name of the match server whose credential the request carries; refuses one that carries none we know.
    std::string IdentifyMatchServer(const Json& body) const;
    Json RunInTransaction(Request& request, const Handler& handler, const std::string& route);
    void Hold(const std::string& route, std::string_view moment) const;
    std::optional<Player> TakeKeptPlayer(UniqueId id);
    void KeepPlayers(std::map<UniqueId, Player>& players);

    Settings _settings;
    Database _database;
    ServerRules _rules;
    std::map<std::string, Route> _routes;
    std::map<UniqueId, Peer*> _online;
    /// The names of the match servers that may call, by the hash of their credential.
    std::map<std::string, std::string> _matchServers;
    std::vector<std::unique_ptr<Service>> _services;
    /// The players of the requests that committed lately, as they were saved, so that the next request need not read
    /// and parse them again. The database holds the truth: a request that fails takes its players with it.
    std::map<UniqueId, Player> _keptPlayers;
    struct CommitHold {
        std::string route;
        std::chrono::milliseconds each;
    };
    std::optional<CommitHold> _hold;
};

} // namespace Backend
