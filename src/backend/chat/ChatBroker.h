#pragma once
#include "backend/server/Server.h"

#include <deque>
#include <mutex>
#include <set>

namespace Engine {
class ChildProcess;
}

namespace Backend {

/// The chat: it runs the broker, lets each player into the public rooms and their own clan's room only, and keeps the
/// last messages of every room for the history that the web server hands out.
class ChatBroker final : public Service {
public:
    struct HistoryRecord {
        DateTime timestamp;
        std::string payload, topic;
    };

    explicit ChatBroker(Server& server);
    ~ChatBroker();

    /// Any thread. Null when `userId` ("torvane:" and a public id), signed in with `token`, may not read the room.
    std::optional<std::vector<HistoryRecord>> History(const std::string& topic, std::string_view userId,
                                                      std::string_view token, size_t limit) const;
    /// The player's rights, after a login, a clan change or a ban.
    void UpdateAccess(const Player& player, std::optional<UniqueId> password = {});
    /// Stops the broker; it is started again within a second, as after a crash.
    void Restart();

    /// The kinds of notice that the members' chat shows in the clan's room.
    enum class ClanNotice {
        OwnerLeft = 5,
        OwnershipTransferred = 6,
        MembershipApproved = 8,
        MemberPromoted = 10,
        MemberDemoted = 11,
        MemberLeft = 12
    };
    /// A player as a notice names them, with their seniority in the clan.
    static Json NoticePerson(const Player& player);
    /// Any thread. Tells the clan's room of a change among its members; `people` holds "player" and "requestor",
    /// or "newOwner". Kept in the room's history like any message.
    void PostClanNotice(UniqueId clan, ClanNotice kind, Json people) const;

private:
    struct Connection;

    void Launch();
    void EnsureSecurityFile();
    void Send(Json commands) const;
    void Keep(std::string topic, std::string payload);
    /// Whether the broker was told of the player, and holds rights for them that have since changed.
    bool IsOutdated(const Player& player) const;
    bool IsKnown(const Player& player) const;

    Server& _server;
    std::filesystem::path _folder;
    int _port, _adminPort;
    std::string _adminSecret, _web;
    std::optional<Platform::IdentityFiles> _identity;
    std::unique_ptr<Engine::ChildProcess> _process;
    std::unique_ptr<Connection> _connection;

    mutable std::mutex _mutex;
    std::map<std::string, std::deque<HistoryRecord>> _history;
    /// The clan room that each player may read, the empty id for none.
    std::map<UniqueId, UniqueId> _clans;
    /// The players whom the broker was told to refuse.
    std::set<UniqueId> _banned;
    /// The digest of each player's latest access token.
    std::map<UniqueId, std::string> _tokens;
};

} // namespace Backend
