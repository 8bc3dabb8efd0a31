#include "backend/server/Server.h"

#include "base/Log.h"
#include "base/Text.h"
#include "platform/crypto/Digest.h"
#include "platform/native/Wire.h"
#include "server/api/Routes.h"

#include <thread>

namespace Backend {
namespace {

/// By name, so that they are made, and hear events, in the same order in every build.
std::map<std::string_view, Server::Factory>& Factories() {
    static std::map<std::string_view, Server::Factory> factories;
    return factories;
}

std::filesystem::path DatabaseIn(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder / "players.db";
}

Door DoorOf(Server::Access access) {
    if (access == Server::Access::MatchServer) return Door::MatchServers;
    return access == Server::Access::Operator ? Door::Operator : Door::Players;
}

/// A short and valid form of a text that a peer chose, for the log: a cut never splits a character, and bytes that are
/// not UTF-8 read as U+FFFD, which the log's quoting needs.
std::string Excerpt(std::string_view text, int units) {
    return Text::Encode(Text::Decode(Text::Utf16Prefix(text, units)));
}

/// The answer to the failure being handled.
Json DescribeFailure(const std::string& route) {
    const std::exception_ptr failure = std::current_exception();
    const auto error = [](const std::string& code, const std::string& message) {
        return Json::Object({{"code", code}, {"msg", message}});
    };
    const auto* refusal = ErrorAs<Refusal>(failure);
    if (refusal || ErrorAs<JsonError>(failure)) {
        Log::Info("Refused {:?}: {:?}", Excerpt(route, 80), Excerpt(MessageOf(failure), 200));
        return error(refusal ? refusal->Code() : Refusal::BadRequest, MessageOf(failure).substr(0, 1000));
    }
    if (KindOf(failure) == ErrorKind::Io)
        Log::Error("{} failed: {}", route, MessageOf(failure));
    else
        Log::Fault(route);
    return error(MetagameCodes::CodeInternal, "The server failed");
}

/// An answer that does not fit in a frame becomes an error that says so, since the connection could not carry it.
std::string AnswerText(const Json& answer, const std::string& route) {
    std::string text = answer.ToString();
    if (text.size() <= Platform::Wire::MaxFrameSize) return text;
    const std::string message = fmt::format("The answer is too large for a frame: {} bytes, of {} at most", text.size(),
                                            Platform::Wire::MaxFrameSize);
    Log::Error("{}: {}", Excerpt(route, 80), message);
    return Json::Object({{"id", answer["id"]},
                         {"error", Json::Object({{"code", MetagameCodes::CodeInternal}, {"msg", message}})}})
        .ToString();
}

void RunAll(const std::vector<std::function<void()>>& actions) {
    for (const auto& action : actions) {
        try {
            action();
        } catch (...) {
            Log::Fault("the work that follows a request");
        }
    }
}

} // namespace

Server::Server(Settings settings)
    : _settings(std::move(settings)), _database(DatabaseIn(PrivateFolder())), _rules(ServerRules::Load()) {
    Player::DefineTable(_database);
    for (const auto& [name, make] : Factories()) _services.push_back(make(*this));
}

Server::~Server() = default;

bool Server::AddService(const char* name, Factory make) {
    return Factories().emplace(name, make).second;
}

void Server::Serve(std::string route, Access access, Handler handler) {
    if (!_routes.emplace(route, Route{access, std::move(handler)}).second)
        throw Error(ErrorKind::Argument, route + " is served twice");
}

const Server::Route& Server::Authorize(const Peer& peer, const std::string& name) const {
    const auto route = _routes.find(name);
    Demand(route != _routes.end() && DoorOf(route->second.access) == peer.door, "There is no such route",
           MetagameCodes::CodeQLTNotFound);
    Demand(route->second.access != Access::LoggedIn || !peer.player.IsEmpty(), "Log in first", Refusal::NotLoggedIn);
    return route->second;
}

std::string Server::CredentialHash(std::string_view credential) {
    return Text::ToHex(Crypto::Sha256(credential));
}

void Server::TrustMatchServer(const std::string& name, std::string credentialHash) {
    DistrustMatchServer(name);
    _matchServers[std::move(credentialHash)] = name;
}

void Server::DistrustMatchServer(const std::string& name) {
    std::erase_if(_matchServers, [&name](const auto& entry) { return entry.second == name; });
}

std::string Server::IdentifyMatchServer(const Json& body) const {
    const Json& credential = body["credential"];
    // Compared by their hashes, so that the time taken tells nothing of the credential.
    const auto known =
        credential.IsText() ? _matchServers.find(CredentialHash(credential.AsText())) : _matchServers.end();
    Demand(known != _matchServers.end(), "This match server is not known here", Refusal::Forbidden);
    return known->second;
}

void Server::HoldAtCommit(std::string route, std::chrono::milliseconds each) {
    _hold = CommitHold{std::move(route), each};
}

void Server::Hold(const std::string& route, std::string_view moment) const {
    if (!_hold || _hold->route != route) return;
    Log::Info("Holding {} {} for {} ms", route, moment, _hold->each.count());
    std::this_thread::sleep_for(_hold->each);
}

Json Server::RunInTransaction(Request& request, const Handler& handler, const std::string& route) {
    _database.Begin();
    try {
        Json answer = handler(request);
        for (auto& [id, player] : request._players) player.Save(_database);
        Hold(route, "before its commit");
        _database.Commit();
        Hold(route, "after its commit");
        if (_hold && _hold->route == route) _hold.reset();
        // Merged, as the room for them is made at once; one both peeked at and then changed is kept as changed.
        request._players.merge(request._peeked);
        KeepPlayers(request._players);
        return answer;
    } catch (...) {
        request._afterCommit.clear();
        request._beforeAnswer.clear();
        _database.RollBack();
        KeepPlayers(request._peeked);
        throw;
    }
}

std::optional<Player> Server::TakeKeptPlayer(UniqueId id) {
    auto kept = _keptPlayers.extract(id);
    if (kept.empty()) return std::nullopt;
    return std::move(kept.mapped());
}

void Server::KeepPlayers(std::map<UniqueId, Player>& players) {
    // Enough for every player of a busy evening; past it, some are read again. Room is made before they come in, since
    // what runs after the commit may hold a reference to one of them; for the same reason they move whole.
    constexpr size_t MostKept = 4096;
    while (!_keptPlayers.empty() && _keptPlayers.size() + players.size() > MostKept)
        _keptPlayers.erase(_keptPlayers.begin());
    while (!players.empty()) _keptPlayers.insert(players.extract(players.begin()));
}

void Server::Receive(Peer& peer, std::string_view payload) {
    // A kicked client's login, read before its kick took effect, would otherwise end the login that kicked it.
    if (peer.closed) return;
    if (payload.empty()) return peer.Send({});
    std::optional<Json> frame = Json::TryParse(payload);
    if (!frame || !(*frame)["id"].IsInteger() || !(*frame)["route"].IsText()) return Close(peer);

    const std::string route = (*frame)["route"].AsText();
    Json answer = Json::Object({{"id", (*frame)["id"]}});
    Request request(*this, &peer, frame->Take("body"));
    try {
        const Route& served = Authorize(peer, route);
        if (served.access == Access::MatchServer)
            peer.matchServer = request._matchServer = IdentifyMatchServer(request.Body());
        answer.Set("body", RunInTransaction(request, served.handler, route));
    } catch (...) {
        answer.Set("error", DescribeFailure(route));
    }
    RunAll(request._beforeAnswer);
    peer.Send(AnswerText(answer, route));
    RunAll(request._afterCommit);
}

void Server::Transact(const std::function<void(Request&)>& work) {
    Request request(*this, nullptr, {});
    try {
        RunInTransaction(request, [&](Request&) { return work(request), Json(); }, {});
    } catch (...) {
        DescribeFailure("the back end's own work");
    }
    RunAll(request._beforeAnswer);
    RunAll(request._afterCommit);
}

std::vector<UniqueId> Server::OnlinePlayers() const {
    const auto ids = std::views::keys(_online);
    return {ids.begin(), ids.end()};
}

void Server::Push(UniqueId player, std::string_view route, const Json& body) {
    if (const auto online = _online.find(player); online != _online.end())
        online->second->Send(Json::Object({{"route", route}, {"body", body}}).ToString());
}

void Server::Kick(UniqueId player) {
    if (!IsOnline(player)) return;
    Push(player, Platform::Wire::KickRoute, Json::Object());
    Peer& peer = *_online.at(player);
    Disconnected(peer);
    Close(peer);
}

void Server::Close(Peer& peer) {
    peer.closed = true;
    peer.Close();
}

void Server::LogIn(Peer& peer, UniqueId player) {
    Disconnected(peer);
    Kick(player);
    peer.player = player;
    _online[player] = &peer;
    WentOnline.Raise(player);
}

void Server::Disconnected(Peer& peer) {
    const UniqueId player = std::exchange(peer.player, {});
    if (_online.erase(player) > 0) RunAll({[&] { WentOffline.Raise(player); }});
    if (const std::string server = std::exchange(peer.matchServer, {}); !server.empty())
        RunAll({[&] { MatchServerLeft.Raise(server); }});
}

} // namespace Backend
