#include "platform/native/QuillitLibrary.h"

#include "base/Json.h"
#include "platform/native/TlsLink.h"
#include "platform/native/Wire.h"

#include <atomic>
#include <fmt/core.h>
#include <map>

namespace Platform::QuillitLibrary {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::seconds;

std::atomic<int> logLevel = LogDisable;
std::atomic<LogCallback> logCallback = nullptr;

void Report(LogLevel level, const std::string& message) {
    const LogCallback log = logCallback;
    if (log && level >= logLevel) log(level, message.c_str());
}

QuillitBuffer BufferOf(const std::string& bytes) {
    return {bytes.data(), std::ssize(bytes)};
}

struct OpenRequest {
    SteadyClock::time_point deadline;
    AnswerCallback onAnswer;
    ErrorCallback onError;
};

/// Its public methods are called by the library's user, and hand their work to the link's thread.
class Client final : TlsLink::Listener {
public:
    Client(Handle handle, seconds connectTimeout) : _handle(handle), _connectTimeout(connectTimeout) {}

    int AddEventHandler(EventCallback callback, void* extra) {
        const int id = ++_lastHandlerId;
        _link.Post([=, this] { _eventHandlers[id] = {callback, extra}; });
        return id;
    }

    void RemoveEventHandler(int id) {
        _link.Post([=, this] { _eventHandlers.erase(id); });
    }

    void SetPushHandler(PushCallback callback) { _onPush = callback; }

    int Connect(const std::string& host, int port, const std::string& caFile) {
        if (_active.exchange(true)) return InvalidState;
        _link.Post([=, this] { _link.Open(host, port, caFile, _connectTimeout); });
        return Ok;
    }

    int Disconnect() {
        if (!_active) return InvalidState;
        _link.Post([this] { End(Disconnected, "closed by the client"); });
        return Ok;
    }

    int Request(uint32_t id, std::string frame, OpenRequest request) {
        if (!_active) return InvalidState;
        _link.Post([=, this, frame = std::move(frame)] {
            if (!_connected) return request.onError(_handle, id, {Reset});
            _requests[id] = request;
            _link.Send(frame);
            _link.CallBy(request.deadline);
        });
        return Ok;
    }

private:
    void OnOpened() override {
        _connected = true;
        Raise(Connected, "connected");
    }

    void OnFrame(const std::string& payload) override {
        const Json message = Json::Parse(payload);
        if (message.Contains("id")) return Answer(message);
        const std::string& route = message.At("route").AsText();
        if (route == Wire::KickRoute) return End(Kicked, "kicked by the server");
        if (const PushCallback onPush = _onPush) onPush(_handle, route.c_str(), BufferOf(message["body"].ToString()));
    }

    void Answer(const Json& message) {
        const auto id = static_cast<uint32_t>(message.At("id").AsInt64());
        const auto request = _requests.extract(id);
        if (!request) return; // it timed out
        if (const Json* error = message.Find("error")) {
            request.mapped().onError(_handle, id, {ServerError, BufferOf(error->ToString())});
        } else {
            const Json* body = message.Find("body");
            request.mapped().onAnswer(_handle, id, BufferOf(body ? body->ToString() : ""));
        }
    }

    void OnClosed(TlsLink::CloseReason reason, const std::string& detail) override {
        switch (reason) {
        case TlsLink::CloseReason::Unreachable: return End(ConnectError, detail);
        case TlsLink::CloseReason::Refused: return End(ConnectFailed, detail);
        case TlsLink::CloseReason::Lost: return End(UnexpectedDisconnect, detail);
        case TlsLink::CloseReason::BrokenFrame: return End(ProtocolError, detail);
        }
    }

    std::optional<SteadyClock::time_point> OnTick() override {
        const auto now = SteadyClock::now();
        std::optional<SteadyClock::time_point> next;
        std::erase_if(_requests, [&](const auto& entry) {
            const bool late = now >= entry.second.deadline;
            if (late)
                entry.second.onError(_handle, entry.first, {Timeout});
            else
                next = std::min(next.value_or(entry.second.deadline), entry.second.deadline);
            return late;
        });
        return next;
    }

    void End(EventCode event, const std::string& detail) {
        _link.Close();
        _connected = false;
        if (!_active.exchange(false)) return;
        for (const auto& [id, request] : std::exchange(_requests, {})) request.onError(_handle, id, {Reset});
        Raise(event, detail);
    }

    void Raise(EventCode event, const std::string& detail) {
        Report(LogInfo, fmt::format("client {}: {}", _handle, detail));
        for (const auto& [id, handler] : _eventHandlers) {
            handler.first(_handle, event, handler.second, detail.c_str(), nullptr);
        }
    }

    const Handle _handle;
    const seconds _connectTimeout;
    int _lastHandlerId = 0;
    /// Connecting or connected.
    std::atomic<bool> _active = false;
    std::atomic<PushCallback> _onPush = nullptr;

    // For the link's thread only.
    bool _connected = false;
    std::map<int, std::pair<EventCallback, void*>> _eventHandlers;
    std::map<uint32_t, OpenRequest> _requests;

    /// Last, so that its thread has ended before the other members go.
    TlsLink _link{*this};
};

struct Library {
    std::string caFile;
    Handle lastHandle = 0;
    std::map<Handle, std::unique_ptr<Client>> clients;
};

/// Never destroyed, so that a client can still be disposed of while the program's statics go.
Library& library = *new Library;

template <class Operation>
int WithClient(Handle handle, Operation operation) {
    const auto entry = library.clients.find(handle);
    return entry == library.clients.end() ? InvalidArgument : operation(*entry->second);
}

} // namespace

void Initialize(int level, const char* caFile, const char*, AssertCallback, const std::string& platform,
                const std::string& buildNumber, const std::string& version) {
    logLevel = level;
    if (caFile) library.caFile = caFile;
    Report(LogInfo, fmt::format("version {} build {} on {}", version, buildNumber, platform));
}

int SetLogFunction(LogCallback log) {
    logCallback = log;
    return Ok;
}

void SetDefaultLogLevel(int level) {
    logLevel = level;
}

void SetCaFile(const std::string& file, const char*) {
    library.caFile = file;
}

Handle CreateClient(bool tls, bool polling, bool reconnect, int connectTimeoutSeconds) {
    if (!tls || polling || reconnect) return 0;
    const Handle handle = ++library.lastHandle;
    library.clients[handle] = std::make_unique<Client>(handle, seconds(connectTimeoutSeconds));
    return handle;
}

int DestroyClient(Handle client) {
    return library.clients.erase(client) ? Ok : InvalidArgument;
}

int AddEventHandler(Handle client, EventCallback callback, void* extra) {
    return WithClient(client, [&](Client& found) { return found.AddEventHandler(callback, extra); });
}

int RemoveEventHandler(Handle client, int handlerId) {
    return WithClient(client, [&](Client& found) {
        found.RemoveEventHandler(handlerId);
        return Ok;
    });
}

int SetPushHandler(Handle client, PushCallback callback) {
    return WithClient(client, [&](Client& found) {
        found.SetPushHandler(callback);
        return Ok;
    });
}

int Connect(Handle client, const std::string& host, int port, const char* handshakeOptions) {
    if (handshakeOptions && !Json::TryParse(handshakeOptions)) return InvalidJson;
    if (port < 0 || port > std::numeric_limits<uint16_t>::max()) return InvalidArgument;
    return WithClient(client, [&](Client& found) { return found.Connect(host, port, library.caFile); });
}

int Disconnect(Handle client) {
    return WithClient(client, [](Client& found) { return found.Disconnect(); });
}

int Request(Handle client, const std::string& route, std::string_view body, uint32_t requestId, int timeoutSeconds,
            AnswerCallback onAnswer, ErrorCallback onError) {
    const std::optional<Json> parsed = Json::TryParse(body);
    if (!parsed) return InvalidJson;
    const std::string payload = Json::Object({{"id", requestId}, {"route", route}, {"body", *parsed}}).ToString();
    if (payload.size() > Wire::MaxFrameSize) return InvalidArgument;

    const OpenRequest request{SteadyClock::now() + seconds(timeoutSeconds), onAnswer, onError};
    return WithClient(client, [&](Client& found) { return found.Request(requestId, Wire::Frame(payload), request); });
}

std::string ClientSerializer(Handle) {
    return "json";
}

const char* EventName(int event) {
    switch (event) {
    case Connected: return "QLT_EV_CONNECTED";
    case ConnectError: return "QLT_EV_CONNECT_ERROR";
    case ConnectFailed: return "QLT_EV_CONNECT_FAILED";
    case Disconnected: return "QLT_EV_DISCONNECT";
    case Kicked: return "QLT_EV_KICKED";
    case UnexpectedDisconnect: return "QLT_EV_UNEXPECTED_DISCONNECT";
    case ProtocolError: return "QLT_EV_PROTOCOL_ERROR";
    default: return "QLT_EV_UNKNOWN";
    }
}

const char* ResultName(int result) {
    switch (result) {
    case Ok: return "QLT_RC_OK";
    case InvalidArgument: return "QLT_RC_INVALID_ARGUMENT";
    case Timeout: return "QLT_RC_TIMEOUT";
    case InvalidJson: return "QLT_RC_INVALID_JSON";
    case InvalidState: return "QLT_RC_INVALID_STATE";
    case Reset: return "QLT_RC_RESET";
    case IoError: return "QLT_RC_IO_ERROR";
    case ServerError: return "QLT_RC_SERVER_ERROR";
    default: return "QLT_ST_UNKNOWN";
    }
}

} // namespace Platform::QuillitLibrary
