#pragma once
#include <memory>
#include <string>

/// Stands in for the native room-service client library, "libcantrev". Each report is one blocking request,
///   POST {address}/schedulers/{scheduler}/rooms/{id}/reports   {"report": "ready", "metadata": {...}}
/// and the service's answer {"terminate": true} asks the room to end. A client may be used from several threads.
namespace Platform::CantrevLibrary {

struct Client;
using Handle = std::shared_ptr<Client>;

// NOLINTBEGIN(readability-identifier-naming): the native library's own entry points

void set_debug(void (*log)(const char* text));
void set_on_terminating(void (*callback)());

/// This library never pings by itself, whatever the interval.
Handle internal_create_client_with_ping_interval(const std::string& apiUrl, int pingInterval);
/// Joins the scheduler "default" under a random room id.
bool internal_initialize(const Handle& client);
bool internal_initialize_with_scheduler_and_id(const Handle& client, const std::string& scheduler,
                                               const std::string& id);

/// These tell whether the service accepted the report.
bool internal_ping_with_metadata(const Handle& client, const std::string& metadata);
bool internal_room_ready_with_metadata(const Handle& client, const std::string& metadata);
bool internal_room_occupied_with_metadata(const Handle& client, const std::string& metadata);
bool internal_room_terminating_with_metadata(const Handle& client, const std::string& metadata);
bool internal_room_terminated_with_metadata(const Handle& client, const std::string& metadata);

/// These give the service's answer; empty when it did not accept the report.
std::string internal_player_join_with_metadata(const Handle& client, const std::string& metadata);
std::string internal_player_left_with_metadata(const Handle& client, const std::string& metadata);
// NOLINTEND(readability-identifier-naming)

} // namespace Platform::CantrevLibrary
