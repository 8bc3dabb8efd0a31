#pragma once
#include "backend/server/Server.h"

#include <deque>
#include <mutex>
#include <set>

namespace Engine {
class ChildProcess;
}
namespace Chat {
struct ChatMessageObject;
}
struct mosquitto;

namespace Backend {

/// The chat: it runs the broker, lets each player into the public rooms and their own clan's room only, and keeps the
/// last messages of every room for the history that the web server hands out. What a player publishes reaches the
/// back end first (the broker's gate sends it to an inbox under the name that they signed in with), and the back end
/// puts it in the room with the sender that it knows, so that nobody can speak as another or post a clan's notices.
class ChatBroker final : public Service {
public:
    struct HistoryRecord {
        DateTime timestamp;
        std::string payload, topic;
    };

    explicit ChatBroker(Server& server);
    ~ChatBroker() override;

    /// Any thread. Null when `userId` ("torvane:" and a public id), signed in with `token`, may not read the room.
    std::optional<std::vector<HistoryRecord>> History(const std::string& topic, std::string_view userId,
                                                      std::string_view token, size_t limit) const;
    /// The player's rights, after a login, a clan change or a ban. What the request's caller and the player are sent
    /// next waits until the broker has them.
    void UpdateAccess(Request& request, const Player& player, std::optional<UniqueId> password = {});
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
    /// On the requests' thread, which alone sets and resets the back end's connection to the broker. Tells the clan's
    /// room of a change among its members; `people` holds "player" and "requestor", or "newOwner". Kept in the room's
    /// history like any message.
    void PostClanNotice(UniqueId clan, ClanNotice kind, Json people) const;

private:
    struct Connection;

    void Launch();
    void EnsureSecurityFile();
    /// Calls `then` once the broker has carried out the commands, or after a few seconds if it does not say.
    void Send(Json commands, std::function<void()> then) const;
    void Keep(std::string topic, std::string payload);
    /// A player's message from the inbox, put in its room with its sender through the client that heard it, or dropped.
    void Relay(mosquitto& client, std::string_view topic, std::string_view payload);
    /// Whether the player may write in the room, as the sender they are now.
    bool MayWrite(const Chat::ChatMessageObject& sender, const std::string& room, int type) const;
    /// The sender's blocks of the player's messages, as they are now.
    void Describe(const Player& player);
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

    struct Room {
        std::deque<HistoryRecord> records;
        size_t bytes = 0;
        uint64_t lastKept = 0;
    };

    mutable std::mutex _mutex;
    /// The rooms most recently written, within a count and a size.
    std::map<std::string, Room> _history;
    size_t _keptBytes = 0;
    uint64_t _keeps = 0;
    /// The world room and the language rooms.
    std::set<std::string> _publicRooms;
    /// How each player's messages name them, for the players whom the broker knows.
    std::map<UniqueId, std::shared_ptr<const Chat::ChatMessageObject>> _senders;
    /// The clan room that each player may read, the empty id for none.
    std::map<UniqueId, UniqueId> _clans;
    /// The players whom the broker was told to refuse.
    std::set<UniqueId> _banned;
    /// The digest of each player's latest access token.
    std::map<UniqueId, std::string> _tokens;
};

} // namespace Backend
