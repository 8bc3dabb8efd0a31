#pragma once
#include <cstdint>
#include <string>
#include <string_view>

/// Stands in for the native game-server client library, "libquillit-android". It speaks the wire of Wire.h.
/// Call it from one thread; each client calls back from a thread of its own, and never after `DestroyClient`.
namespace Platform::QuillitLibrary {

/// 0 is no client. A handle is never used again.
using Handle = uintptr_t;

enum ResultCode : int {
    Ok = 0,
    InvalidArgument = -1,
    Timeout = -2,
    InvalidJson = -3,
    InvalidState = -4,
    Reset = -5,
    IoError = -6,
    /// The server answered with an error body.
    ServerError = -12,
};

enum EventCode : int {
    Connected = 1,
    ConnectError = 2,
    ConnectFailed = 3,
    Disconnected = 4,
    Kicked = 5,
    UnexpectedDisconnect = 6,
    ProtocolError = 7,
};

enum LogLevel : int { LogDebug = 0, LogInfo = 1, LogWarn = 2, LogError = 3, LogDisable = 4 };

/// Valid only during the callback that receives it.
struct QuillitBuffer {
    const char* Data = nullptr;
    int64_t Len = 0;
};

struct QuillitBindingError {
    int Code = Ok;
    QuillitBuffer Buffer;
    int TransportCode = 0;
};

using AssertCallback = void (*)(const char* expression, const char* file, int line);
using LogCallback = void (*)(int level, const char* message);
using EventCallback = void (*)(Handle client, int event, void* extra, const char* text1, const char* text2);
using PushCallback = void (*)(Handle client, const char* route, const QuillitBuffer& payload);
using AnswerCallback = void (*)(Handle client, uint32_t requestId, const QuillitBuffer& answer);
using ErrorCallback = void (*)(Handle client, uint32_t requestId, const QuillitBindingError& error);

/// The wire has no handshake, so the last three texts only reach the log.
void Initialize(int logLevel, const char* caFile, const char* caFolder, AssertCallback onAssert,
                const std::string& platform, const std::string& buildNumber, const std::string& version);
int SetLogFunction(LogCallback log);
void SetDefaultLogLevel(int level);
/// The authority that must have signed the server's certificate, for every later connection.
void SetCaFile(const std::string& file, const char* folder);

/// Gives 0 for what the wire and this library do not offer: no TLS, polling, reconnection.
Handle CreateClient(bool tls, bool polling, bool reconnect, int connectTimeoutSeconds);
int DestroyClient(Handle client);

/// Gives the handler's id.
int AddEventHandler(Handle client, EventCallback callback, void* extra);
int RemoveEventHandler(Handle client, int handlerId);
int SetPushHandler(Handle client, PushCallback callback);

int Connect(Handle client, const std::string& host, int port, const char* handshakeOptions);
int Disconnect(Handle client);
/// When the result is `Ok`, exactly one of the callbacks follows, unless the client is destroyed first.
int Request(Handle client, const std::string& route, std::string_view body, uint32_t requestId, int timeoutSeconds,
            AnswerCallback onAnswer, ErrorCallback onError);

/// Always "json".
std::string ClientSerializer(Handle client);
const char* EventName(int event);
const char* ResultName(int result);

} // namespace Platform::QuillitLibrary
