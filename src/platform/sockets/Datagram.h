#pragma once
#include <optional>
#include <stop_token>
#include <string>

/// One question and its answer over UDP and IPv4. Both calls block, and throw `Io` with the system's reason.
namespace Platform::Datagram {

/// The host's first address, in dotted form; nothing when the name is unknown.
std::optional<std::string> Resolve(const std::string& host);

/// Waits for the first answer until it is told to stop, and then gives nothing.
std::optional<std::string> Ask(const std::string& address, int port, std::string_view question,
                               const std::stop_token& stop);

} // namespace Platform::Datagram
