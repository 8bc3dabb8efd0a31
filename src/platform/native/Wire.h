#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The game-server wire, shared by the client library and the back end. Over TLS, each frame is a 4-byte big-endian
/// length and that much UTF-8 JSON:
///   request {"id","route","body"}    answer {"id","body"} or {"id","error":{"code","msg"}}    push {"route","body"}
/// An empty frame is a heartbeat. The client sends one every `HeartbeatSeconds` and the server answers each with one.
namespace Platform::Wire {

constexpr size_t MaxFrameSize = 1 << 20;
constexpr int HeartbeatSeconds = 5;
/// Either side may drop a peer that has sent nothing for this long.
constexpr int SilenceSeconds = 30;
/// The push that tells a client that the server is closing its connection on purpose.
inline constexpr const char* KickRoute = "connection.kick";

/// Throws `Argument` for a payload over `MaxFrameSize`.
std::string Frame(std::string_view payload);

/// Cuts a byte stream into frames.
class FrameReader {
public:
    void Append(std::string_view bytes) { _buffer += bytes; }
    /// The payload of the next complete frame. Throws `Format` as soon as a length over `MaxFrameSize` is seen.
    std::optional<std::string> Next();

private:
    std::string _buffer;
};

} // namespace Platform::Wire
