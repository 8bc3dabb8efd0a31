// The broker's gate for what players publish. A player's message never reaches a room as it was sent: it goes to the
// back end's inbox, under the name that the player signed in with, and the back end puts it in the room with the
// sender that it knows. The gate also holds each player to a rate, and refuses messages larger than a chat message
// can be. It is loaded by the broker, so it uses nothing of ours but the broker's own interface.

#include <mosquitto.h>
#include <mosquitto_broker.h>
#include <mosquitto_plugin.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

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
    }
    return mosquitto_callback_register(id, MOSQ_EVT_MESSAGE, OnMessage, nullptr, nullptr);
}

int mosquitto_plugin_cleanup(void*, mosquitto_opt*, int) {
    return mosquitto_callback_unregister(gate.id, MOSQ_EVT_MESSAGE, OnMessage, nullptr);
}

} // extern "C"
