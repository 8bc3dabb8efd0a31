/*
 * Wraps the native client library in functions that name a client by its handle, and carries the
 * library's callbacks back to the listener registered for that handle. A callback arrives on a
 * library thread, copies what it was given and queues a task through the dispatcher. The task
 * looks the listener up again before calling it, so a client disposed of in between is skipped.
 * The map from handle to registration is shared by both sides and guarded by one mutex, which is
 * released before a listener is called. CreateClient fills an entry and Dispose takes it out.
 */
#include "server/client/QuillitBinding.h"

#include "base/Log.h"
#include "base/Version.h"
#include "core/services/AndroidUtils.h"
#include "platform/backend/BackendFolder.h"
#include "platform/native/QuillitLibrary.h"
#include "server/client/MainQueueDispatcher.h"

#include <atomic>

namespace Quillit::QuillitBinding {
namespace {

namespace Library = Platform::QuillitLibrary;
using State = QuillitNetWorkState;

struct Registration {
    /// Only the main thread may follow it.
    Ref<IQuillitListener> listener;
    // What AddEventHandler returned; Dispose hands it back to remove the handler.
    int eventHandlerId;
    // Read once at creation, so that OnError can pick the parser without asking the library again.
    QuillitSerializer serializer;
};

std::mutex mutex;
std::map<NativeClient, Registration> listeners;
// Atomic because SetLogLevel writes it while DLog reads it on the library's threads too.
std::atomic<QuillitLogLevel> currentLogLevel = QuillitLogLevel::Disable;

// Knows only on and off: at any level but Disable its lines are printed.
template <class... Args> void DLog(fmt::format_string<Args...> format, Args&&... arguments) {
    if (currentLogLevel != QuillitLogLevel::Disable) Log::Info(format, std::forward<Args>(arguments)...);
}

// Returns a copy, so the lock is gone before the caller acts on the result. A listener can
// therefore call Dispose, which takes the same non-recursive mutex.
std::optional<Registration> RegistrationOf(NativeClient client) {
    const std::lock_guard lock(mutex);
    const auto entry = listeners.find(client);
    return entry == listeners.end() ? std::nullopt : std::optional(entry->second);
}

void TellListener(NativeClient client, const std::function<void(IQuillitListener&)>& tell) {
    const std::optional<Registration> registration = RegistrationOf(client);
    if (registration && registration->listener) tell(*registration->listener);
}

// Without a registration the event is dropped at once, on the calling thread. Otherwise
// TellListener repeats the lookup on the main thread, because the client may be disposed of while
// the task waits.
void Post(NativeClient client, std::function<void(IQuillitListener&)> tell) {
    if (!RegistrationOf(client)) return DLog("OnEvent - no listener fond for client ev={0}", client);
    MainQueueDispatcher::Dispatch([client, tell = std::move(tell)] { TellListener(client, tell); });
}

/// The library's names of its result and event codes, for log lines and error codes.
std::string RcToStr(int code) {
    return Library::ResultName(code);
}

std::string EvToStr(int code) {
    return Library::EventName(code);
}

/// The certificate files come with the joined back end.
std::string FindCertPathFromName(const std::string& name) {
    return Platform::BackendFolder::PathOf(name);
}

// Gives the queued task a string of its own, since the task may run after the callback has
// returned. A length that is not above zero gives an empty string and leaves Data unread.
std::string Copy(const Library::QuillitBuffer& buffer) {
    return buffer.Len > 0 ? std::string(buffer.Data, buffer.Len) : std::string();
}

// The states to report, in order. Kicked gives two, so a listener that watches only for
// Disconnected learns of a kick as well. An event not listed gives none, and OnEvent then reports
// nothing to the listener.
std::vector<State> StatesOf(int event) {
    switch (event) {
    case Library::Connected: return {State::Connected};
    case Library::ConnectError:
    case Library::ConnectFailed: return {State::FailToConnect};
    case Library::Disconnected:
    case Library::UnexpectedDisconnect: return {State::Disconnected};
    case Library::Kicked: return {State::Kicked, State::Disconnected};
    case Library::ProtocolError: return {State::Error};
    default: return {};
    }
}

// The library calls the next five on threads of its own.

void OnAnswer(NativeClient client, uint32_t requestId, const Library::QuillitBuffer& answer) {
    Post(client, [requestId, body = Copy(answer)](auto& listener) { listener.OnRequestResponse(requestId, body); });
}

void OnError(NativeClient client, uint32_t requestId, const Library::QuillitBindingError& failure) {
    // Needed here for its serializer. The body is parsed on the library's thread and the finished
    // error is queued; a code other than ServerError becomes its library name with a fixed
    // message.
    const std::optional<Registration> registration = RegistrationOf(client);
    if (!registration) return;
    const QuillitError error = failure.Code == Library::ServerError
                                   ? QuillitError::Parse(Copy(failure.Buffer), registration->serializer)
                                   : QuillitError{RcToStr(failure.Code), "Internal Quillit error"};
    Post(client, [requestId, error](auto& listener) { listener.OnRequestError(requestId, error); });
}

void OnPush(NativeClient client, const char* route, const Library::QuillitBuffer& payload) {
    Post(client, [route = std::string(route), body = Copy(payload)](auto& listener) {
        listener.OnUserDefinedPush(route, body);
    });
}

void OnEvent(NativeClient client, int event, void*, const char* text, const char*) {
    DLog("OnEvent - pinvoke callback START | ev={0} client={1}", EvToStr(event), client);
    if (text) DLog("OnEvent - msg={0}", text);
    // The listener passed in is ignored, as each state is looked up afresh. If the handler of
    // Kicked disposes of the client, Disconnected finds no registration and is not delivered.
    Post(client, [client, event](IQuillitListener&) {
        // The first state's handler may dispose of the listener.
        for (const State state : StatesOf(event)) {
            TellListener(client, [state](IQuillitListener& listener) { listener.OnNetworkEvent(state); });
        }
        DLog("OnEvent - main thread END");
    });
    DLog("OnEvent - pinvoke callback END");
}

void LogFunction(int level, const char* message) {
    // The level is the index: 2 gives "[WARN] ". Levels outside 0 to 3 are dropped, which keeps
    // the index in bounds.
    constexpr std::array Prefixes = {"[DEBUG] ", "[INFO] ", "[WARN] ", "[ERROR] "};
    if (level >= 0 && level < std::ssize(Prefixes)) Log::Info("{}{}", Prefixes[level], message);
}

std::string BuildNumber() {
    return ToText(Vexlo::AndroidUtils::Activity().Call<int>("getVersionCode"));
}

void InitializeOnce() {
    static bool initialized = false;
    if (initialized) return;
    if (Library::SetLogFunction(&LogFunction) != Library::Ok) throw Error("Cannot initialize log function");
    Library::Initialize(
        Library::LogDisable, nullptr, nullptr, [](const char*, const char*, int) {}, "android", BuildNumber(),
        std::string(ProgramVersion()));
    // Set last, so that after a throw above the next call tries again.
    initialized = true;
}

// QuillitClient zeroes its handle when disposed of, so its later calls to Connect, Disconnect or
// Request end here.
void CheckClient(NativeClient client) {
    if (client == 0) throw Error(ErrorKind::EmptyReference, "invalid client");
}

QuillitSerializer ClientSerializer(NativeClient client) {
    return Library::ClientSerializer(client) == "json" ? QuillitSerializer::Json : QuillitSerializer::Protobuf;
}

} // namespace

void SetLogLevel(QuillitLogLevel level) {
    InitializeOnce();
    Library::SetDefaultLogLevel(static_cast<int>(level));
    currentLogLevel = level;
}

void SetCertificateName(const std::string& name) {
    InitializeOnce();
    Library::SetCaFile(FindCertPathFromName(name), nullptr);
}

NativeClient CreateClient(bool enableTls, bool enablePolling, bool enableReconnect, int connectionTimeout,
                          Ref<IQuillitListener> listener) {
    InitializeOnce();
    // Comes before the handlers are attached, since from then on a callback may post to it.
    MainQueueDispatcher::Create();
    const NativeClient client = Library::CreateClient(enableTls, enablePolling, enableReconnect, connectionTimeout);
    if (client == 0) throw Error("Fail to create a client");
    const int handlerId = Library::AddEventHandler(client, &OnEvent, nullptr);
    Library::SetPushHandler(client, &OnPush);

    const std::lock_guard lock(mutex);
    // Stored before the handle is returned: nobody can call Connect on this client until its
    // events have a registration to find.
    listeners[client] = {listener, handlerId, ClientSerializer(client)};
    return client;
}

void Connect(NativeClient client, const std::string& host, int port, const std::string& handshakeOptions) {
    CheckClient(client);
    // Ok means that the attempt was accepted. Whether it succeeds is told later by an event,
    // through OnEvent.
    const int result =
        Library::Connect(client, host, port, handshakeOptions.empty() ? nullptr : handshakeOptions.c_str());
    if (result == Library::InvalidJson) throw Error("Cannot connect: invalid handshake options json data");
    if (result != Library::Ok) throw Error("Error when Connect was called");
}

void Disconnect(NativeClient client) {
    CheckClient(client);
    Library::Disconnect(client);
}

void Request(NativeClient client, const std::string& route, const std::string& body, uint32_t requestId, int timeout) {
    CheckClient(client);
    const int result = Library::Request(client, route, body, requestId, timeout, &OnAnswer, &OnError);
    if (result == Library::Ok) return;
    DLog("request - failed to perform request {0}", RcToStr(result));
    // Called directly and not through Post, so Request must itself be called on the main thread.
    TellListener(client, [requestId](IQuillitListener& listener) {
        listener.OnRequestError(requestId, {InternalErrorCode, "Failed to send request"});
    });
}

void Dispose(NativeClient client) {
    {
        const std::lock_guard lock(mutex);
        // With the entry gone, tasks already queued for this client find no listener and end
        // without a call.
        if (const auto entry = listeners.extract(client)) {
            Library::RemoveEventHandler(client, entry.mapped().eventHandlerId);
        }
    }
    // Outside the lock: this waits for the client's thread, which may be in a callback.
    Library::DestroyClient(client);
}

} // namespace Quillit::QuillitBinding
