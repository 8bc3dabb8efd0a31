#pragma once
#include <string>

/// The match server's client of the room-scheduling service. Before `Initialize`, every call logs an error and sends
/// nothing.
namespace CantrevClient {

enum class Status { Ready = 0, Occupied = 1, Terminating = 2, Terminated = 3 };
enum class Event { Join = 0, Left = 1 };
/// May be called on the ping thread.
using OnTerminating = void (*)();

/// Only the first call counts, even when the service cannot be reached. With `autoPing`, a thread sends `metadata`
/// every `pingInterval` whole seconds. Without a scheduler or an id the library picks both.
void Initialize(const std::string& apiUrl, const std::string& scheduler, const std::string& id, bool autoPing,
                float pingInterval, OnTerminating onTerminatingFunction, const std::string& metadata);
bool IsInitialized();

void Ping();
void UpdateStatus(Status status, const std::string& metadata);
/// Gives the service's answer.
std::string PlayerEvent(Event event, const std::string& metadata);

} // namespace CantrevClient
