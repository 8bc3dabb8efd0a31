#include "platform/native/CantrevLibrary.h"

#include "base/Json.h"
#include "base/Text.h"
#include "platform/crypto/Digest.h"
#include "platform/http/Http.h"

#include <atomic>
#include <fmt/core.h>

namespace Platform::CantrevLibrary {

struct Client {
    std::string apiUrl;
    /// Empty until the client is initialised.
    std::string reportsUrl;
};

namespace {

constexpr int TimeoutSeconds = 2;
constexpr size_t RoomIdSize = 8;

std::atomic<void (*)(const char*)> debugLog = nullptr;
std::atomic<void (*)()> onTerminating = nullptr;

std::optional<std::string> Report(const Handle& client, const char* report, const std::string& metadata) {
    if (!client || client->reportsUrl.empty()) return std::nullopt;
    const Json body = Json::Object({{"report", report}, {"metadata", Json::TryParse(metadata).value_or(metadata)}});
    const HttpResponse response = Http::Fetch({.url = client->reportsUrl,
                                               .method = HttpMethod::Post,
                                               .headers = {{"Content-Type", "application/json"}},
                                               .body = body.ToString(),
                                               .timeoutSeconds = TimeoutSeconds});
    if (const auto log = debugLog.load())
        log(fmt::format("{}: {} {}", report, response.status, response.error).c_str());
    if (!response.error.empty() || response.status / 100 != 2) return std::nullopt;

    const auto callback = onTerminating.load();
    if (callback && Json::TryParse(response.body).value_or(Json())["terminate"] == Json(true)) callback();
    return response.body;
}

} // namespace

void set_debug(void (*log)(const char*)) {
    debugLog = log;
}

void set_on_terminating(void (*callback)()) {
    onTerminating = callback;
}

Handle internal_create_client_with_ping_interval(const std::string& apiUrl, int) {
    return std::make_shared<Client>(apiUrl);
}

bool internal_initialize(const Handle& client) {
    return internal_initialize_with_scheduler_and_id(client, "default", Text::ToHex(Crypto::RandomBytes(RoomIdSize)));
}

bool internal_initialize_with_scheduler_and_id(const Handle& client, const std::string& scheduler,
                                               const std::string& id) {
    client->reportsUrl =
        fmt::format("{}/schedulers/{}/rooms/{}/reports", client->apiUrl, Http::Escape(scheduler), Http::Escape(id));
    return Report(client, "initialize", "{}").has_value();
}

bool internal_ping_with_metadata(const Handle& client, const std::string& metadata) {
    return Report(client, "ping", metadata).has_value();
}

bool internal_room_ready_with_metadata(const Handle& client, const std::string& metadata) {
    return Report(client, "ready", metadata).has_value();
}

bool internal_room_occupied_with_metadata(const Handle& client, const std::string& metadata) {
    return Report(client, "occupied", metadata).has_value();
}

bool internal_room_terminating_with_metadata(const Handle& client, const std::string& metadata) {
    return Report(client, "terminating", metadata).has_value();
}

bool internal_room_terminated_with_metadata(const Handle& client, const std::string& metadata) {
    return Report(client, "terminated", metadata).has_value();
}

std::string internal_player_join_with_metadata(const Handle& client, const std::string& metadata) {
    return Report(client, "join", metadata).value_or("");
}

std::string internal_player_left_with_metadata(const Handle& client, const std::string& metadata) {
    return Report(client, "left", metadata).value_or("");
}

} // namespace Platform::CantrevLibrary
