// The broker's gate for what players publish, and its door. A player's message never reaches a room as it was sent:
// it goes to the back end's inbox, under the name that the player signed in with, and the back end puts it in the room
// with the sender that it knows. The gate also holds each player to a rate, and refuses messages larger than a chat
// message can be. At the door, it closes a connection that has not signed in within a couple of seconds, which the
// broker alone would hold for a minute and a half, and those past a number from one address. It is loaded by the
// broker, so it uses nothing of ours but the broker's own interface and the system's.

#include <mosquitto.h>
#include <mosquitto_broker.h>
#include <mosquitto_plugin.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view RoomPrefix = "chat/torvane/room/", InboxPrefix = "chat/torvane/inbox/";
/// Buckets that have filled up again are forgotten once there are this many.
constexpr size_t PrunedAt = 4096;

struct Bucket {
    double tokens = 0;
    Clock::time_point filled;
};

struct Gate {
    mosquitto_plugin_id_t* id = nullptr;
    /// The back end's own client, whose messages pass as they are.
    std::string backEnd;
    size_t maxPayload = 4096;
    /// A player may publish `burst` messages at once, and `perSecond` on average.
    double burst = 5, perSecond = 1;
    std::unordered_map<std::string, Bucket> buckets;

    bool Take(const std::string& user) {
        const Clock::time_point now = Clock::now();
        if (buckets.size() >= PrunedAt) Prune(now);
        auto [entry, added] = buckets.try_emplace(user, Bucket{burst, now});
        Bucket& bucket = entry->second;
        bucket.tokens = std::min(burst, bucket.tokens + Seconds(now - bucket.filled) * perSecond);
        bucket.filled = now;
        if (bucket.tokens < 1) return false;
        bucket.tokens -= 1;
        return true;
    }

    void Prune(Clock::time_point now) {
        std::erase_if(buckets, [&](const auto& entry) {
            return entry.second.tokens + Seconds(now - entry.second.filled) * perSecond >= burst;
        });
    }

    static double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }
};

Gate gate;

/// The connections at the players' listener, which the broker keeps as descriptors of its own: the gate sees them
/// there, and ends one by shutting it, which the broker then hears as the client leaving.
struct Door {
    /// A connection has this long from its arrival to send its sign-in.
    static constexpr auto SignInLimit = std::chrono::seconds(2);
    /// The connections of one address: a household, or players behind one router.
    static constexpr size_t MostPerAddress = 16;
    static constexpr auto LookEvery = std::chrono::milliseconds(250);
    /// A sign-in reaches the gate at once after its last bytes; several connections of one address that received
    /// something this close to it are all taken as signed in, rather than close a player's by mistake.
    static constexpr uint32_t SignInSlackMs = 100;

    struct Open {
        int descriptor;
        ino_t inode;
        std::string address;
    };
    struct Seen {
        Clock::time_point since;
        std::string address;
        bool signedIn = false;
    };

    int port = 0;
    std::unordered_map<ino_t, Seen> seen;
    Clock::time_point lookedAt;

    /// The connections open at the players' port now, noting those that are new.
    std::vector<Open> Look(Clock::time_point now) {
        std::vector<Open> open;
        DIR* folder = opendir("/proc/self/fd");
        if (!folder) return open;
        while (const dirent* entry = readdir(folder)) {
            char* end = nullptr;
            const long descriptor = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || descriptor == dirfd(folder)) continue;
            if (std::optional<Open> connection = Inspect(static_cast<int>(descriptor)))
                open.push_back(std::move(*connection));
        }
        closedir(folder);
        std::unordered_map<ino_t, Seen> still;
        for (const Open& connection : open) {
            const auto known = seen.find(connection.inode);
            still.emplace(connection.inode, known != seen.end() ? known->second : Seen{now, connection.address});
        }
        seen = std::move(still);
        return open;
    }

    /// A connection that a client made to the players' port, or nothing.
    std::optional<Open> Inspect(int descriptor) const {
        struct stat status{};
        if (fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)) return std::nullopt;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 || PortOf(local) != port)
            return std::nullopt;
        return Open{descriptor, status.st_ino, AddressOf(peer)};
    }

    static int PortOf(const sockaddr_storage& address) {
        if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
        if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
        return 0;
    }
    /// As the broker names a client's address.
    static std::string AddressOf(const sockaddr_storage& address) {
        char text[INET6_ADDRSTRLEN] = "";
        if (address.ss_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
        else if (address.ss_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
        return text;
    }
    static uint32_t MillisecondsSinceReceived(int descriptor) {
        tcp_info info{};
        socklen_t size = sizeof info;
        return getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? info.tcpi_last_data_recv : UINT32_MAX;
    }

    /// Ends the connections that are late to sign in, and the newest of an address past its number.
    void Keep(Clock::time_point now) {
        if (now - lookedAt < LookEvery) return;
        lookedAt = now;
        std::map<std::string, std::vector<const Open*>> byAddress;
        const std::vector<Open> open = Look(now);
        for (const Open& connection : open) byAddress[connection.address].push_back(&connection);
        for (auto& [address, connections] : byAddress) {
            // Oldest first; of those first seen together, the one accepted first, which mostly has the lower number.
            std::ranges::sort(connections, {}, [this](const Open* connection) {
                return std::pair(seen.at(connection->inode).since, connection->descriptor);
            });
            for (size_t index = 0; index < connections.size(); ++index) {
                const Seen& state = seen.at(connections[index]->inode);
                if (index >= MostPerAddress || (!state.signedIn && now - state.since > SignInLimit))
                    shutdown(connections[index]->descriptor, SHUT_RDWR);
            }
        }
    }

    /// The broker reads a client's sign-in just before it asks the plug-ins: of that address's connections, the one
    /// that has just received it is the client's.
    void SignedIn(const char* address) {
        if (!address) return;
        const Clock::time_point now = Clock::now();
        std::vector<std::pair<uint32_t, ino_t>> waiting;
        for (const Open& connection : Look(now))
            if (connection.address == address && !seen.at(connection.inode).signedIn)
                waiting.emplace_back(MillisecondsSinceReceived(connection.descriptor), connection.inode);
        if (waiting.empty()) return;
        const uint32_t latest = std::ranges::min(waiting).first;
        for (const auto& [since, inode] : waiting)
            if (since <= latest + SignInSlackMs) seen.at(inode).signedIn = true;
    }
};

Door door;

int OnSignIn(int, void* data, void*) {
    door.SignedIn(mosquitto_client_address(static_cast<mosquitto_evt_basic_auth*>(data)->client));
    // The broker's security plug-in, after this one, decides.
    return MOSQ_ERR_PLUGIN_DEFER;
}

int OnTick(int, void*, void*) {
    door.Keep(Clock::now());
    return MOSQ_ERR_SUCCESS;
}

int OnMessage(int, void* data, void*) {
    auto& message = *static_cast<mosquitto_evt_message*>(data);
    const char* name = mosquitto_client_username(message.client);
    if (name && name == gate.backEnd) return MOSQ_ERR_SUCCESS;
    const std::string_view topic = message.topic ? message.topic : "";
    // Refused without a word, so that a flood of them costs no log.
    if (!name || !topic.starts_with(RoomPrefix) || message.payloadlen > gate.maxPayload || !gate.Take(name))
        return MOSQ_ERR_ACL_DENIED;
    const std::string inbox = std::string(InboxPrefix) + name + "/" + std::string(topic.substr(RoomPrefix.size()));
    // The broker takes the topic set here in place of its own.
    message.topic = mosquitto_strdup(inbox.c_str());
    message.retain = false;
    return message.topic ? MOSQ_ERR_SUCCESS : MOSQ_ERR_NOMEM;
}

double Number(const char* text, double fallback) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && value > 0 ? value : fallback;
}

} // namespace

extern "C" {

int mosquitto_plugin_version(int count, const int* versions) {
    for (int index = 0; index < count; ++index)
        if (versions[index] == 5) return 5;
    return -1;
}

int mosquitto_plugin_init(mosquitto_plugin_id_t* id, void**, mosquitto_opt* options, int count) {
    gate.id = id;
    for (int index = 0; index < count; ++index) {
        const std::string_view key = options[index].key;
        const char* value = options[index].value;
        if (key == "back_end")
            gate.backEnd = value;
        else if (key == "max_payload")
            gate.maxPayload = static_cast<size_t>(Number(value, static_cast<double>(gate.maxPayload)));
        else if (key == "burst")
            gate.burst = Number(value, gate.burst);
        else if (key == "per_second")
            gate.perSecond = Number(value, gate.perSecond);
        else if (key == "port")
            door.port = static_cast<int>(Number(value, 0));
    }
    int result = mosquitto_callback_register(id, MOSQ_EVT_MESSAGE, OnMessage, nullptr, nullptr);
    if (result == MOSQ_ERR_SUCCESS && door.port != 0) {
        result = mosquitto_callback_register(id, MOSQ_EVT_BASIC_AUTH, OnSignIn, nullptr, nullptr);
        if (result == MOSQ_ERR_SUCCESS)
            result = mosquitto_callback_register(id, MOSQ_EVT_TICK, OnTick, nullptr, nullptr);
    }
    return result;
}

int mosquitto_plugin_cleanup(void*, mosquitto_opt*, int) {
    if (door.port != 0) {
        mosquitto_callback_unregister(gate.id, MOSQ_EVT_TICK, OnTick, nullptr);
        mosquitto_callback_unregister(gate.id, MOSQ_EVT_BASIC_AUTH, OnSignIn, nullptr);
    }
    return mosquitto_callback_unregister(gate.id, MOSQ_EVT_MESSAGE, OnMessage, nullptr);
}

} // extern "C"
