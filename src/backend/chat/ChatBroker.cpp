#include "backend/chat/ChatBroker.h"

#include "backend/server/Operator.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/localization/LocalizationData.h"
#include "engine/system/ChildProcess.h"
#include "engine/system/FreePort.h"
#include "platform/crypto/Digest.h"
#include "server/api/Routes.h"
#include "server/api/UserProfileResponse.h"
#include "social/chat/ChatMessages.h"

#include <mosquitto.h>

#include <pwd.h>
#include <thread>
#include <unistd.h>

namespace Backend {
namespace {

constexpr const char* Broker = "/usr/sbin/mosquitto";
constexpr const char* SecurityPlugin = "/usr/lib/x86_64-linux-gnu/mosquitto_dynamic_security.so";
/// Built beside the programs.
constexpr const char* GatePlugin = "gravik-chat-gate.so";
constexpr const char* ControlTopic = "$CONTROL/dynamic-security/v1";
/// The back end's own topic: an order published here after others comes back once the broker has carried them out,
/// as it handles one client's messages in turn.
// Its data() ends in the literal's NUL, as the broker's library expects of a topic.
constexpr std::string_view Barrier = "chat/torvane/backend/barrier";
/// How long what a player is told waits for the broker to take their new rights, which they rely on once told.
constexpr auto RightsLimit = std::chrono::seconds(2);
constexpr const char* AdminName = "gravik-backend";
constexpr std::string_view RoomPrefix = "chat/torvane/room/", WorldRoom = "chat/torvane/room/general",
                           UserPrefix = "torvane:", InboxPrefix = "chat/torvane/inbox/";
constexpr const char* PublicRole = "public-rooms";
constexpr const char* GameId = "torvane";
constexpr size_t KeptPerRoom = 100, KeptRooms = 1000, KeptBytes = 32 << 20;
/// What a player may publish: a message's size, and how many at once and each second.
constexpr int MaxPayloadBytes = 4096, Burst = 5, PerSecond = 1;
/// Bounds every packet that the broker reads, well above what the back end writes for a message.
constexpr int MaxPacketBytes = 16384, MaxQueuedMessages = 200;
/// Players' connections open at once; the back end's own has a listener of its own.
constexpr int MaxConnections = 1024;
constexpr size_t MaxMentions = 10;
/// The broker's log, and the one before it, are each kept under this size.
constexpr uintmax_t MaxLogBytes = 4 << 20;
constexpr int KeepAliveSeconds = 30;
/// The broker listens a few milliseconds after it starts, and the back end is ready only once connected to it: it
/// looks again this often, for five seconds at most.
constexpr std::chrono::milliseconds ConnectInterval{2};
constexpr int ConnectAttempts = 2500;
// The broker's own form of a stored password.
constexpr int SaltBytes = 12, HashBytes = 64, Iterations = 101;

Json Acl(const char* type, std::string topic) {
    return Json::Object({{"acltype", type}, {"topic", std::move(topic)}, {"allow", true}});
}

/// To read and write one room, or the rooms under a filter.
std::vector<Json> RoomAcls(const std::string& topic) {
    const bool pattern = topic.find_first_of("+#") != std::string::npos;
    return {Acl(pattern ? "subscribePattern" : "subscribeLiteral", topic), Acl("publishClientSend", topic)};
}

Json Role(std::string name, std::vector<Json> acls) {
    return Json::Object({{"rolename", std::move(name)}, {"acls", Json::Array(std::move(acls))}});
}

std::string ClanRole(UniqueId clan) {
    return "clan-" + clan.ToString();
}

std::string UserName(UniqueId player) {
    return std::string(UserPrefix) + player.ToString();
}

std::string CurrentUser() {
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_name : "root";
}

} // namespace

/// The back end's own client of the broker: it keeps the rooms' history and gives the security plug-in its orders.
struct ChatBroker::Connection {
    ChatBroker& owner;
    mosquitto* client = nullptr;
    std::mutex mutex;
    /// The orders sent, and the latest of them that the broker has carried out.
    uint64_t sent = 0, done = 0;
    /// What is to be let go once the broker has carried out an order, or at a deadline if it never says so.
    struct Waiting {
        uint64_t order;
        std::chrono::steady_clock::time_point deadline;
        std::function<void()> release;
    };
    std::vector<Waiting> waiting;

    /// Calls `release` once the broker has carried out `order`, on the broker client's thread; or at once.
    void WhenDone(uint64_t order, std::function<void()> release) {
        {
            const std::scoped_lock lock(mutex);
            if (done < order)
                return waiting.push_back({order, std::chrono::steady_clock::now() + RightsLimit, std::move(release)});
        }
        release();
    }

    /// Lets go of what waits for orders carried out, or past its deadline; true when any was past it.
    bool ReleaseDue(std::chrono::steady_clock::time_point now) {
        std::vector<Waiting> due;
        bool late = false;
        {
            const std::scoped_lock lock(mutex);
            for (auto wait = waiting.begin(); wait != waiting.end();) {
                if (wait->order > done && wait->deadline > now) {
                    ++wait;
                    continue;
                }
                late |= wait->order > done;
                due.push_back(std::move(*wait));
                wait = waiting.erase(wait);
            }
        }
        for (const Waiting& wait : due) wait.release();
        return late;
    }

    void OnBarrier(std::string_view payload) {
        {
            const std::scoped_lock lock(mutex);
            done = std::max<uint64_t>(done, static_cast<uint64_t>(TryParseInt64(payload).value_or(0)));
        }
        ReleaseDue(std::chrono::steady_clock::time_point::min());
    }

    Connection(ChatBroker& owner, int port, const std::string& secret) : owner(owner) {
        mosquitto_lib_init();
        client = mosquitto_new(AdminName, true, this);
        mosquitto_username_pw_set(client, AdminName, secret.c_str());
        mosquitto_reconnect_delay_set(client, 1, 2, false);
        mosquitto_connect_callback_set(client, [](mosquitto* self, void*, int code) {
            if (code != 0) return;
            mosquitto_subscribe(self, nullptr, "chat/torvane/room/#", 0);
            mosquitto_subscribe(self, nullptr, "chat/torvane/inbox/#", 0);
            mosquitto_subscribe(self, nullptr, Barrier.data(), 0); // NOLINT(bugprone-suspicious-stringview-data-usage)
        });
        // On the client's thread, which reaches its connection directly: the broker's pointer to it is the requests'
        // thread's to set and reset.
        mosquitto_message_callback_set(client, [](mosquitto* self, void* data, const mosquitto_message* message) {
            std::string payload(static_cast<const char*>(message->payload), static_cast<size_t>(message->payloadlen));
            Connection& connection = *static_cast<Connection*>(data);
            if (message->topic == Barrier)
                connection.OnBarrier(payload);
            else if (std::string_view(message->topic).starts_with(InboxPrefix))
                connection.owner.Relay(*self, message->topic, payload);
            else
                connection.owner.Keep(message->topic, std::move(payload));
        });
        // The broker has just been started: give it a moment to listen. Later losses are mended by the loop.
        for (int attempt = 0; attempt < ConnectAttempts; ++attempt) {
            if (mosquitto_connect(client, "127.0.0.1", port, KeepAliveSeconds) == MOSQ_ERR_SUCCESS) break;
            std::this_thread::sleep_for(ConnectInterval);
        }
        mosquitto_loop_start(client);
    }
    ~Connection() {
        // The client's thread ends by itself once disconnected. Cancelling it instead could cut it short inside a
        // callback of ours, with a lock or a half-made change in hand.
        mosquitto_disconnect(client);
        mosquitto_loop_stop(client, false);
        mosquitto_destroy(client);
        mosquitto_lib_cleanup();
        ReleaseDue(std::chrono::steady_clock::time_point::max());
    }
};

BACKEND_SERVICE(ChatBroker);

ChatBroker::ChatBroker(Server& server)
    : _server(server),
      _folder(server.PrivateFolder() / "chat"),
      _port(Engine::FreePort(Engine::Protocol::Tcp)),
      _adminPort(Engine::FreePort(Engine::Protocol::Tcp)) {
    server.Started.Add(this, [this](const Server::Addresses& addresses) {
        _identity = addresses.certificates.chat;
        _web = addresses.web;
        _publicRooms.insert(std::string(WorldRoom));
        for (const std::string& language : Vexlo::Modules::LocalizationModule::LocalizationData::Get().Languages)
            _publicRooms.insert(std::string(WorldRoom) + "/" + language);
        EnsureSecurityFile();
        Launch();
        _connection = std::make_unique<Connection>(*this, _adminPort, _adminSecret);
    });
    server.EverySecond.Add(this, [this] {
        if (_process && !_process->IsRunning()) {
            Log::Warning("The chat broker stopped; starting it again");
            Launch();
        }
        Engine::BoundOutputFile(_folder / "broker.log", MaxLogBytes);
        if (_connection && _connection->ReleaseDue(std::chrono::steady_clock::now()))
            Log::Warning("The chat broker has not taken a player's rights yet");
    });
    server.DescribingPlayer.Add(
        this, [this](Request& request, Player& player, HandlerResponses::UserProfileResponse& answer, bool login) {
            if (!login) return;
            answer.chat = std::make_shared<HandlerResponses::Chat>(HandlerResponses::Chat{
                .url = fmt::format("{}:{}", _server.GetSettings().publicHost, _port), .historyUrl = _web, .ssl = true});
            request.BeforeAnswer([this, &request, &player, token = answer.player->accessToken] {
                UpdateAccess(request, player, token);
            });
        });
    server.PlayerLoaded.Add(this, [this](Request& request, Player& player) {
        // A clan joined or left, or a ban, in this request; or a new name, league or rank.
        request.BeforeAnswer([this, &request, &player] {
            if (IsOutdated(player))
                UpdateAccess(request, player);
            else if (IsKnown(player))
                Describe(player);
        });
    });
    server.Serve(MetagameRoutes::AuthorizeChatRoute, Server::Access::LoggedIn, [this](Request& request) {
        // The broker drops the connections of a player whose rights it is told, and the client asks just before it
        // connects: rights that stand are not told again, or they would cut the connection being made.
        request.BeforeAnswer([this, &request, &player = request.Caller()] {
            if (!IsKnown(player) || IsOutdated(player)) UpdateAccess(request, player);
        });
        return Request::Done();
    });
    Operator::AddCommand(server, "chat-ban PLAYER HOURS",
                         [this](Request& request, const Operator::Arguments& words) -> std::string {
                             const auto hours = TryParseInt(words[1]);
                             Demand(hours && *hours >= 0, "The hours must be a number");
                             for (Player* player : Operator::PlayersNamed(request, words[0])) {
                                 player->Profile().SetBannedFromChatUntil(Clock::UtcNow().AddHours(*hours));
                                 request.AfterCommit([this, id = player->Id()] { _server.Kick(id); });
                             }
                             return "Done";
                         });
    Operator::AddCommand(server, "chat-restart", [this](Request&, const Operator::Arguments&) -> std::string {
        Restart();
        return "Done";
    });
}

ChatBroker::~ChatBroker() {
    _connection.reset();
    if (_process) _process->Stop();
}

void ChatBroker::EnsureSecurityFile() {
    const std::filesystem::path secretFile = _folder / "admin.secret", securityFile = _folder / "security.json";
    if (const auto secret = Files::TryRead(secretFile); secret && std::filesystem::exists(securityFile)) {
        _adminSecret = *secret;
        return;
    }
    _adminSecret = Text::ToHex(Crypto::RandomBytes(24));
    const std::string salt = Crypto::RandomBytes(SaltBytes);
    const Json admin =
        Json::Object({{"username", AdminName},
                      {"password", Crypto::ToBase64(Crypto::Pbkdf2Sha512(_adminSecret, salt, Iterations, HashBytes))},
                      {"salt", Crypto::ToBase64(salt)},
                      {"iterations", Iterations},
                      {"roles", Json::Array({Json::Object({{"rolename", AdminName}})})}});
    std::vector<Json> adminAcls = RoomAcls("chat/#");
    for (const char* type : {"publishClientSend", "subscribePattern"})
        adminAcls.push_back(Acl(type, "$CONTROL/dynamic-security/#"));
    std::vector<Json> publicAcls = RoomAcls(std::string(WorldRoom));
    for (Json& acl : RoomAcls(std::string(WorldRoom) + "/+")) publicAcls.push_back(std::move(acl));
    const Json security = Json::Object(
        {{"defaultACLAccess", Json::Object({{"publishClientSend", false},
                                            {"publishClientReceive", true},
                                            {"subscribe", false},
                                            {"unsubscribe", true}})},
         {"clients", Json::Array({admin})},
         {"groups", Json::Array()},
         {"roles", Json::Array({Role(AdminName, std::move(adminAcls)), Role(PublicRole, std::move(publicAcls))})}});
    std::filesystem::create_directories(_folder);
    Files::WriteAtomically(securityFile, security.ToString(), Files::Access::OwnerOnly);
    Files::WriteAtomically(secretFile, _adminSecret, Files::Access::OwnerOnly);
}

void ChatBroker::Launch() {
    const std::filesystem::path config = _folder / "broker.conf";
    Files::WriteAtomically(
        config,
        fmt::format("user {0}\nlog_type error\nlog_type warning\nlog_type notice\nper_listener_settings false\n"
                    "allow_anonymous false\npersistence false\nmax_packet_size {8}\nmax_queued_messages {9}\n"
                    // The gate first, as it sees each sign-in and leaves the decision to the security plug-in.
                    "plugin {10}\nplugin_opt_back_end {11}\nplugin_opt_max_payload {12}\nplugin_opt_burst {13}\n"
                    "plugin_opt_per_second {14}\nplugin_opt_port {3}\n"
                    "plugin {1}\nplugin_opt_config_file {2}\n"
                    "listener {3} {4}\nmax_connections {15}\ncertfile {5}\nkeyfile {6}\nlistener {7} 127.0.0.1\n",
                    CurrentUser(), SecurityPlugin, (_folder / "security.json").string(), _port,
                    _server.GetSettings().listenAddress, _identity->certificate.string(), _identity->key.string(),
                    _adminPort, MaxPacketBytes, MaxQueuedMessages, (Files::ProgramFolder() / GatePlugin).string(),
                    AdminName, MaxPayloadBytes, Burst, PerSecond, MaxConnections),
        Files::Access::OwnerOnly);
    _process.reset();
    _process = std::make_unique<Engine::ChildProcess>(
        Engine::ChildProcess::Options{Broker, {"-c", config.string()}, {}, _folder / "broker.log"});
}

void ChatBroker::Restart() {
    if (_process) _process->Stop();
}

void ChatBroker::Send(Json commands, std::function<void()> then) const {
    if (!_connection) return then();
    uint64_t order = 0;
    {
        const std::scoped_lock lock(_connection->mutex);
        order = ++_connection->sent;
    }
    const std::string text = Json::Object({{"commands", std::move(commands)}}).ToString();
    // At least once, so that orders given while the broker restarts arrive after it.
    mosquitto_publish(_connection->client, nullptr, ControlTopic, static_cast<int>(text.size()), text.data(), 1, false);
    const std::string mark = std::to_string(order);
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
    mosquitto_publish(_connection->client, nullptr, Barrier.data(), static_cast<int>(mark.size()), mark.data(), 1,
                      false);
    _connection->WhenDone(order, std::move(then));
}

Json ChatBroker::NoticePerson(const Player& player) {
    const User::PrivateProfile& profile = player.Profile();
    return Json::Object({{"publicID", ToJson(player.Id())},
                         {"name", profile.Nickname()},
                         {"metadata", Json::Object({{"league", profile.League()}, {"rank", profile.Rank()}})},
                         {"membershipLevel", EnumName(profile.ClanLevel())}});
}

void ChatBroker::PostClanNotice(UniqueId clan, ClanNotice kind, Json people) const {
    if (!_connection) return;
    Json notice = Json::Object({{"id", ToJson(UniqueId::Generate())},
                                {"timestamp", ToJson(Clock::UtcNow())},
                                {"gameID", GameId},
                                {"type", static_cast<int>(kind)}});
    for (auto& [key, person] : people.Members()) notice.Set(key, std::move(person));
    const std::string topic = std::string(RoomPrefix) + clan.ToString(), text = notice.ToString();
    mosquitto_publish(_connection->client, nullptr, topic.c_str(), static_cast<int>(text.size()), text.data(), 0,
                      false);
}

void ChatBroker::UpdateAccess(Request& request, const Player& player, std::optional<UniqueId> password) {
    const User::PrivateProfile& profile = player.Profile();
    const UniqueId clan = profile.ClanId();
    Json roles = Json::Array({Json::Object({{"rolename", PublicRole}})});
    Json commands = Json::Array();
    if (!clan.IsEmpty()) {
        roles.Add(Json::Object({{"rolename", ClanRole(clan)}}));
        commands.Add(Json::Object({{"command", "createRole"},
                                   {"rolename", ClanRole(clan)},
                                   {"acls", Json::Array(RoomAcls(std::string(RoomPrefix) + clan.ToString()))}}));
    }
    const std::string user = UserName(player.Id());
    Json client = Json::Object({{"username", user}, {"roles", roles}});
    if (password) client.Set("password", password->ToString());
    Json create = client, modify = client;
    create.Set("command", "createClient");
    modify.Set("command", "modifyClient");
    // Creating fails for a known player, and modifying for a new one: one of them takes.
    commands.Add(std::move(create));
    commands.Add(std::move(modify));
    const auto& ban = profile.BannedFromChatUntil();
    const bool banned = ban && *ban > Clock::UtcNow();
    commands.Add(Json::Object({{"command", banned ? "disableClient" : "enableClient"}, {"username", user}}));
    // A player who subscribes before the broker has the new rights is refused without a word, so what the player
    // and the caller are told waits for the broker; the other requests need not.
    Send(std::move(commands), request.HoldOutput(player.Id()));
    Describe(player);

    const std::scoped_lock lock(_mutex);
    _clans[player.Id()] = banned ? UniqueId::Empty : clan;
    if (banned)
        _banned.insert(player.Id());
    else
        _banned.erase(player.Id());
    if (password) _tokens[player.Id()] = Crypto::Sha256(password->ToString());
}

void ChatBroker::Describe(const Player& player) {
    auto sender = std::make_shared<Chat::ChatMessageObject>();
    Chat::SetSender(*sender, player.Profile());
    const std::scoped_lock lock(_mutex);
    _senders[player.Id()] = std::move(sender);
}

bool ChatBroker::MayWrite(const Chat::ChatMessageObject& sender, const std::string& room, int type) const {
    using Kind = Chat::ChatMessageObject::ChatMessageType;
    const bool clanRoom = sender.clan && room == std::string(RoomPrefix) + sender.clan->publicID.ToString();
    switch (static_cast<Kind>(type)) {
    case Kind::Normal: return clanRoom || _publicRooms.contains(room);
    case Kind::ClanWarOptIn:
    case Kind::ClanWarOptOut: return clanRoom;
    default: return false; // the clan's notices come from the back end alone
    }
}

void ChatBroker::Relay(mosquitto& client, std::string_view topic, std::string_view payload) {
    // The gate names the room after the sender: "chat/torvane/inbox/torvane:ID/general".
    const std::string_view rest = topic.substr(InboxPrefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !rest.starts_with(UserPrefix)) return;
    const auto player = UniqueId::TryParse(rest.substr(UserPrefix.size(), slash - UserPrefix.size()));
    const std::string room = std::string(RoomPrefix) + std::string(rest.substr(slash + 1));
    const auto message = player ? Chat::ParseMessageJson(payload) : nullptr;
    if (!message) return;
    {
        const std::scoped_lock lock(_mutex);
        const auto sender = _senders.find(*player);
        if (sender == _senders.end() || _banned.contains(*player) || !MayWrite(*sender->second, room, message->type))
            return;
        message->requestor = sender->second->requestor;
        message->clan = sender->second->clan;
    }
    message->player = message->newOwner = message->previousOwner = nullptr;
    if (message->message)
        message->message = std::make_shared<std::string>(Text::Utf16Prefix(*message->message, Chat::MaxTextLength));
    if (message->mentions && message->mentions->size() > MaxMentions) message->mentions->resize(MaxMentions);
    const std::string text = Chat::CreateMessageJson(*message, UniqueId::Generate(), Clock::UtcNow()).ToString();
    mosquitto_publish(&client, nullptr, room.c_str(), static_cast<int>(text.size()), text.data(), 0, false);
}

bool ChatBroker::IsOutdated(const Player& player) const {
    const std::scoped_lock lock(_mutex);
    const auto known = _clans.find(player.Id());
    if (known == _clans.end()) return false;
    const auto& ban = player.Profile().BannedFromChatUntil();
    const bool banned = ban && *ban > Clock::UtcNow();
    return known->second != (banned ? UniqueId::Empty : player.Profile().ClanId()) ||
           _banned.contains(player.Id()) != banned;
}

bool ChatBroker::IsKnown(const Player& player) const {
    const std::scoped_lock lock(_mutex);
    return _clans.contains(player.Id());
}

void ChatBroker::Keep(std::string topic, std::string payload) {
    const std::scoped_lock lock(_mutex);
    const auto Forget = [this](std::map<std::string, Room>::iterator room) {
        _keptBytes -= room->second.bytes;
        _history.erase(room);
    };
    const auto LeastRecent = [this] {
        return std::ranges::min_element(_history, {}, [](const auto& room) { return room.second.lastKept; });
    };
    if (!_history.contains(topic) && _history.size() >= KeptRooms) Forget(LeastRecent());
    Room& room = _history[topic];
    const size_t bytes = payload.size() + topic.size();
    room.records.push_back({Clock::UtcNow(), std::move(payload), std::move(topic)});
    room.bytes += bytes;
    _keptBytes += bytes;
    room.lastKept = ++_keeps;
    if (room.records.size() > KeptPerRoom) {
        const size_t dropped = room.records.front().payload.size() + room.records.front().topic.size();
        room.bytes -= dropped;
        _keptBytes -= dropped;
        room.records.pop_front();
    }
    while (_keptBytes > KeptBytes && _history.size() > 1) Forget(LeastRecent());
}

std::optional<std::vector<ChatBroker::HistoryRecord>>
ChatBroker::History(const std::string& topic, std::string_view userId, std::string_view token, size_t limit) const {
    if (!userId.starts_with(UserPrefix) || !topic.starts_with(RoomPrefix)) return std::nullopt;
    const auto player = UniqueId::TryParse(userId.substr(UserPrefix.size()));
    const std::scoped_lock lock(_mutex);
    const auto clan = player ? _clans.find(*player) : _clans.end();
    const auto known = player ? _tokens.find(*player) : _tokens.end();
    if (clan == _clans.end() || known == _tokens.end() || known->second != Crypto::Sha256(token)) return std::nullopt;
    if (!_publicRooms.contains(topic) &&
        (clan->second.IsEmpty() || topic != std::string(RoomPrefix) + clan->second.ToString()))
        return std::nullopt;
    const auto room = _history.find(topic);
    if (room == _history.end()) return std::vector<HistoryRecord>{};
    const auto& records = room->second.records;
    return std::vector(records.end() - static_cast<ptrdiff_t>(std::min(limit, records.size())), records.end());
}

} // namespace Backend
