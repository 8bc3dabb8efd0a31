/*
 * Gives a request its players and queues what follows its commit. A lookup tries the request's own
 * map, then the server's kept players, then the database, and the server saves the players held
 * for changing just before it commits. Peeked players stay in a separate map that is not saved.
 */
#include "backend/server/Request.h"

#include "backend/server/Server.h"

namespace Backend {

Database& Request::Data() const {
    return _server.Data();
}

std::function<void()> Request::HoldOutput(UniqueId player) {
    std::vector<std::function<void()>> releases;
    if (_peer) releases.push_back(_peer->Hold());
    // The caller's own connection is skipped here, since it is already held above.
    if (const auto online = _server._online.find(player); online != _server._online.end() && online->second != _peer)
        releases.push_back(online->second->Hold());
    return [releases = std::move(releases)] {
        for (const auto& release : releases) release();
    };
}

Player& Request::Caller() {
    return GetPlayer(GetPeer().player);
}

Player& Request::CallerInSync() {
    Player& caller = Caller();
    Demand(Argument<int>("stateHash") == caller.Profile().StateHash(), "The balances differ from the server's");
    return caller;
}

Player* Request::FindPlayer(UniqueId id) {
    if (const auto loaded = _players.find(id); loaded != _players.end()) return &loaded->second;
    // Taken out of the server's map, not copied, so changes made by a request that fails can't
    // linger there.
    std::optional<Player> stored = _server.TakeKeptPlayer(id);
    if (!stored) stored = Player::Load(Data(), id);
    return stored ? &AddPlayer(std::move(*stored)) : nullptr;
}

const Player* Request::PeekPlayer(UniqueId id) {
    if (const auto loaded = _players.find(id); loaded != _players.end()) return &loaded->second;
    if (const auto peeked = _peeked.find(id); peeked != _peeked.end()) return &peeked->second;
    // No `PlayerLoaded` here: its handlers may change the record, and those changes would not be
    // saved.
    std::optional<Player> stored = _server.TakeKeptPlayer(id);
    if (!stored) stored = Player::Load(Data(), id);
    return stored ? &_peeked.emplace(id, std::move(*stored)).first->second : nullptr;
}

Player& Request::GetPlayer(UniqueId id) {
    Player* player = FindPlayer(id);
    Demand(player != nullptr, "There is no such player", Refusal::NotFound);
    return *player;
}

Player& Request::AddPlayer(Player player) {
    const UniqueId id = player.Id();
    // Stored before the event, so a handler that looks up this id finds this object instead of
    // loading a second one.
    Player& added = _players.emplace(id, std::move(player)).first->second;
    _server.PlayerLoaded.Raise(*this, added);
    return added;
}

void Request::Push(UniqueId player, std::string route, Json body) {
    // Whether the player is online is decided when this runs, not when it is queued.
    AfterCommit([&server = _server, player, route = std::move(route), body = std::move(body)] {
        server.Push(player, route, body);
    });
}

} // namespace Backend
