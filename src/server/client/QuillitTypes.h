#pragma once
#include "base/Enum.h"

#include <cstdint>
#include <map>

namespace Quillit {

enum class QuillitNetWorkState {
    Closed = 0,
    Connecting = 1,
    FailToConnect = 2,
    Connected = 3,
    Disconnected = 4,
    Timeout = 5,
    Error = 6,
    Kicked = 7,
};
ENUM_NAMES(QuillitNetWorkState, Closed, Connecting, FailToConnect, Connected, Disconnected, Timeout, Error, Kicked)

enum class QuillitLogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Disable = 4 };
enum class QuillitSerializer { Json = 0, Protobuf = 1 };

/// The code of errors that arise in the binding itself.
inline constexpr const char* InternalErrorCode = "QLT-LIB-INT";
/// The message of the requests that a client still held when it was disposed of.
inline constexpr const char* ExitedMessage = "quillit exited";

struct QuillitError {
    std::string Code;
    std::string Msg;
    std::map<std::string, std::string> Metadata;

    /// Reads the server's error body. Whatever is missing or unreadable leaves the code "QLT-000" and no message.
    static QuillitError Parse(std::string_view body, QuillitSerializer serializer);
};

/// Called on the main thread.
class IQuillitListener {
public:
    virtual ~IQuillitListener() = default;
    virtual void OnRequestResponse(uint32_t requestId, const std::string& body) = 0;
    virtual void OnRequestError(uint32_t requestId, const QuillitError& error) = 0;
    virtual void OnNetworkEvent(QuillitNetWorkState state) = 0;
    virtual void OnUserDefinedPush(const std::string& route, const std::string& body) = 0;
};

} // namespace Quillit
