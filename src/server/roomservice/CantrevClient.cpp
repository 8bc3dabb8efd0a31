/*
 * Holds the one session with the room-scheduling library and forwards pings, room states and
 * player events to it. Initialize builds the session and may start a thread that pings until the
 * session goes. The other calls first ask IsInitialized and give up when there is no session. The
 * engine's reset hook drops the session, after which Initialize can build a new one.
 */
#include "server/roomservice/CantrevClient.h"

#include "base/Log.h"
#include "engine/scene/FrameLoop.h"
#include "platform/native/CantrevLibrary.h"

#include <condition_variable>
#include <thread>

namespace CantrevClient {
using namespace Platform::CantrevLibrary;
namespace {

struct Session {
    Platform::CantrevLibrary::Handle client;
    std::string metadata;
    /// Stopped and joined when the session goes.
    std::jthread pinger;
};

std::optional<Session> session;

// Destroying the session requests the ping thread's stop and joins it, so this waits for a ping in
// progress to return.
ENGINE_ON_RESET([] { session.reset(); })

void AutoPing(std::stop_token stop, const Platform::CantrevLibrary::Handle& client, const std::string& metadata,
              std::chrono::seconds interval) {
    std::mutex mutex;
    std::condition_variable_any sleep;
    std::unique_lock lock(mutex);
    // The wait gives false when the interval has run out, which sends a ping, and true once a stop
    // is requested, which ends the loop without sitting out the interval. The first ping comes one
    // interval after the start.
    while (!sleep.wait_for(lock, stop, interval, [&] { return stop.stop_requested(); })) {
        internal_ping_with_metadata(client, metadata);
    }
}

void DebugWrapper(const char*) {}

} // namespace

void Initialize(const std::string& apiUrl, const std::string& scheduler, const std::string& id, bool autoPing,
                float pingInterval, OnTerminating onTerminatingFunction, const std::string& metadata) {
    if (session) return;
    set_debug(&DebugWrapper);
    if (onTerminatingFunction) set_on_terminating(onTerminatingFunction);

    const auto client = internal_create_client_with_ping_interval(apiUrl, 0);
    const bool ready = scheduler.empty() || id.empty()
                           ? internal_initialize(client)
                           : internal_initialize_with_scheduler_and_id(client, scheduler, id);
    if (ready)
        Log::Info("Cantrev client initialized successfully");
    else
        Log::Error("Cantrev client failed to initialize 😿 : {}", apiUrl);

    session.emplace(client, metadata);
    // The cast drops the fraction: 2.9 pings every 2 seconds.
    const std::chrono::seconds interval(static_cast<int>(pingInterval));
    // The thread gets its own copies of the handle and the metadata; jthread supplies the stop
    // token as the first argument.
    if (autoPing) session->pinger = std::jthread(&AutoPing, client, metadata, interval);
}

bool IsInitialized() {
    if (!session) Log::Error("Cantrev: calling methods before initialization!");
    return session.has_value();
}

void Ping() {
    if (IsInitialized()) internal_ping_with_metadata(session->client, session->metadata);
}

void UpdateStatus(Status status, const std::string& metadata) {
    if (!IsInitialized()) return;
    switch (status) {
    case Status::Ready: internal_room_ready_with_metadata(session->client, metadata); break;
    case Status::Occupied: internal_room_occupied_with_metadata(session->client, metadata); break;
    case Status::Terminating: internal_room_terminating_with_metadata(session->client, metadata); break;
    case Status::Terminated: internal_room_terminated_with_metadata(session->client, metadata); break;
    }
}

std::string PlayerEvent(Event event, const std::string& metadata) {
    if (!IsInitialized()) return {};
    switch (event) {
    case Event::Join: return internal_player_join_with_metadata(session->client, metadata);
    case Event::Left: return internal_player_left_with_metadata(session->client, metadata);
    }
    return {};
}

} // namespace CantrevClient
