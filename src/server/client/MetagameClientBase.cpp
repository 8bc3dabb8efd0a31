/*
 * Runs one connection to the game server, with its requests and pushes. Connect replaces the
 * client and waits until OnFrame has taken over the state that it reports; on success ProcessQueue
 * begins to send the queued requests in turn, while parallel ones go straight to the client.
 * Request::OnAnswer and Request::OnError end the tasks. DropConnection ends everything, before a
 * new attempt as well as on quitting and destruction.
 */
#include "server/client/MetagameClientBase.h"

#include "base/Fields.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/tasks/RoutineTask.h"
#include "engine/system/Application.h"
#include "platform/backend/BackendFolder.h"
#include "server/client/AddressProvider.h"
#include "server/client/QuillitClient.h"

using Quillit::QuillitClient;
using State = Quillit::QuillitNetWorkState;

namespace {

// Gives a reason only for states that end a connection; for the others UpdateState raises no
// event.
std::optional<MetagameClientBase::DisconnectReason> DisconnectReasonOf(State state) {
    using Reason = MetagameClientBase::DisconnectReason;
    switch (state) {
    case State::Closed: return Reason::Closed;
    case State::Disconnected: return Reason::Disconnected;
    case State::Timeout: return Reason::Timeout;
    case State::Error: return Reason::Error;
    case State::Kicked: return Reason::Kicked;
    default: return std::nullopt;
    }
}

Json ParseObject(const std::string& text) {
    // Empty text and "null" become an empty object, which OnAnswer treats as an empty answer. A
    // text such as "[1]" throws.
    Json json = text.empty() ? Json() : Json::Parse(text);
    if (json.IsNull()) return Json::Object();
    if (!json.IsObject()) throw Error(ErrorKind::Format, "The server's message is not a JSON object");
    return json;
}

void RefuseForLackOfConnection(Framework::Task& task) {
    // Cancelled first, so that the task has an exception to log here and to pass to the hook in
    // SendNow.
    task.Cancel();
    Log::Info("CreateRequest : No Quillit Connection {}", Explain(task.Exception()));
}

bool AnyAnswer(const Json&) {
    return true;
}

} // namespace

DESCRIBE(MetagameClientBase, FIELDS(_metagameAdressProvider, RequestTimeout), ADDED_BY_CODE)

MetagameClientBase::MetagameClientBase() = default;
MetagameClientBase::~MetagameClientBase() = default;

// ---- The connection ----

Framework::TaskPtrOf<MetagameClientBase::ConnectionResult> MetagameClientBase::Connect() {
    // The address is read before the task starts, so a malformed one throws from Connect itself
    // and leaves the old connection alone.
    return Framework::StartNetworkTask(*this, ConnectRoutine(GetHostInfo()));
}

void MetagameClientBase::Disconnect() {
    if (_client) _client->Disconnect();
}

MetagameClientBase::Hostinfo MetagameClientBase::GetHostInfo() const {
    // "host:80" gives "host" and 80. Without a colon there is no second piece, and at(1) throws.
    const std::vector<std::string> pieces = Text::Split(_metagameAdressProvider->Address(), ':');
    return {pieces.at(0), ParseInt(pieces.at(1))};
}

RoutineOf<MetagameClientBase::ConnectionResult> MetagameClientBase::ConnectRoutine(Hostinfo host) {
    // This also sets both states to Closed, which the wait below takes for an attempt still under
    // way.
    DropConnection();
    QuillitClient::SetLogLevel(Quillit::QuillitLogLevel::Disable);
    _client = std::make_unique<QuillitClient>(false, Platform::BackendFolder::AuthorityFile);
    // Only noted here; UpdateState makes it the current state in the next frame.
    _client->NetWorkStateChangedEvent.Add(this, [this](State state) { _nextState = state; });
    Log::Info("server: {} port: {}", host.Adress, host.Port);
    _client->Connect(host.Adress, host.Port);

    const Ref<QuillitClient> attempt = *_client; // empty once a later attempt has replaced this one
    const Engine::OutsideWait wait;
    while (attempt && (_currentState == State::Closed || _currentState == State::Connecting)) co_await NextFrame{};
    // The states belong to this object and not to the attempt. Without the first test, a replaced
    // attempt could report its successor's connection as its own.
    if (!attempt || !IsConnected()) co_return ConnectionResult::ConnectionError;

    // Comes before the queue starts, so a derived class can register its pushes ahead of the first
    // queued request.
    OnClientConnect();
    _requestRoutine = StartRoutine(ProcessQueue());
    co_return ConnectionResult::Success;
}

void MetagameClientBase::DropConnection() {
    // With the state at Closed, a request made by a callback further down is refused instead of
    // joining the queue. Setting both states alike also means that no disconnect event follows
    // from this step.
    _currentState = _nextState = State::Closed;
    _pushes.clear();
    // Stopped before the client fails its open requests, so that the routine does not wake up on
    // one of them.
    _requestRoutine.Stop();
    // Taken out of the member first, so a callback that comes back here finds no client to dispose
    // of again.
    if (const auto client = std::move(_client)) client->Dispose();
    CancelQueue();
}

void MetagameClientBase::OnFrame() {
    UpdateState();
    HandOutPushes();
}

void MetagameClientBase::UpdateState() {
    if (_currentState == _nextState) return;
    _currentState = _nextState;
    Log::Info("change state to: {}", EnumName(_currentState));
    // The request in flight has already left the queue and does not count as waiting.
    if (const auto reason = DisconnectReasonOf(_currentState)) EventServerDisconnected.Raise(*reason, !_queue.empty());
}

// ---- Pushes ----

void MetagameClientBase::RegisterForPush(const std::string& route) {
    // The registration is held by the client, so it has to be made again after each Connect.
    if (!_client) return;
    _client->OnRoute(route, [this, route](const std::string& text) {
        try {
            _pushes.emplace_back(route, ParseObject(text));
        } catch (const Error& error) {
            Log::Error("Push {} dropped: {}", route, error.what());
        }
    });
}

void MetagameClientBase::HandOutPushes() {
    // A handler may reconnect, which clears the member; the loop walks its own list and goes on.
    for (const auto& [route, body] : std::exchange(_pushes, {})) {
        try {
            OnPushReceived(route, body);
            EventPushReceived.Raise(route, body);
        } catch (...) {
            Log::Fault("push " + route);
        }
    }
}

// ---- Requests ----

Framework::TaskPtrOf<bool> MetagameClientBase::CreateRequest(std::string route, Json body, ErrorHook handleError) {
    return CreateRequest<bool>(std::move(route), std::move(body), &AnyAnswer, std::move(handleError));
}

Framework::TaskPtrOf<bool> MetagameClientBase::CreateParallelRequest(std::string route, Json body,
                                                                     ErrorHook handleError) {
    return CreateParallelRequest<bool>(std::move(route), std::move(body), &AnyAnswer, std::move(handleError));
}

const Json& MetagameClientBase::FilterRequest(const Json& answer) {
    // Static, because a reference to it is returned. The other result lives only as long as the
    // answer passed in.
    static const Json nothing;
    const Json& response = answer.At("response");
    return response.IsObject() ? response : nothing;
}

void MetagameClientBase::Enqueue(Request request) {
    if (IsConnected()) return _queue.push_back(std::move(request));
    RefuseForLackOfConnection(*request.task);
    EventRequestFail.Raise();
}

void MetagameClientBase::SendNow(Request request) {
    // Changes only how a failure is reported: the wording of the hook's message, and a log line
    // when there is no hook.
    request.parallel = true;
    if (IsConnected()) return Send(request);
    RefuseForLackOfConnection(*request.task);
    request.HandleError("NOT CONNECTED", "Client not connected");
}

void MetagameClientBase::Send(const Request& request) {
    // The bound callbacks hold copies of the request, so the caller's may go away before the
    // answer comes.
    _client->Request(request.route, request.param.IsNull() ? "{}" : request.param.ToString(), RequestTimeout,
                     std::bind_front(&Request::OnAnswer, request), std::bind_front(&Request::OnError, request));
}

Routine MetagameClientBase::ProcessQueue() {
    while (IsConnected()) {
        while (!_queue.empty()) {
            const Request request = std::move(_queue.front());
            // Removed before it is sent, so CancelQueue touches only the requests behind it.
            _queue.pop_front();
            Send(request);
            co_await request.task;
            if (!request.task->IsFaulted()) continue;
            // The routine itself goes on, and requests queued after this are sent from the next
            // frame.
            CancelQueue();
            break;
        }
        co_await NextFrame{};
    }
}

void MetagameClientBase::CancelQueue() {
    // A request queued in reaction to a cancellation lands in the new queue and is not cancelled
    // by this loop.
    for (const Request& request : std::exchange(_queue, {})) {
        try {
            request.task->Cancel();
            Log::Info("{}: {}", request.route, Explain(request.task->Exception()));
        } catch (...) {
            Log::Fault("cancelling " + request.route);
        }
    }
}

void MetagameClientBase::Request::OnAnswer(const std::string& text) const {
    if (task->IsFinished()) return;
    Json answer;
    try {
        answer = ParseObject(text);
    } catch (const Error&) {
        // Text that cannot be read faults the task, as a throwing converter does; neither calls
        // the hook.
        return finish({}, std::current_exception());
    }
    // Only an object without members is empty: "{}" is cancelled with code "000", while
    // {"response":null} goes to the converter.
    if (answer.Size() > 0) return finish(answer, nullptr);

    task->Cancel();
    HandleError("000", "empty response");
    if (parallel && !handleError) Log::Info("CreateRequest : fail{}", Explain(task->Exception()));
}

void MetagameClientBase::Request::OnError(const Quillit::QuillitError& error) const {
    // Let go of by our own hand, for a new attempt or because the game quits: a failure that nobody need read, and
    // one that a quitting game need not even report.
    const bool quitting = Engine::Application::IsQuitting();
    // Both parts must match: the internal code with another message is reported as an ordinary
    // failure.
    const bool ours = quitting || (error.Code == Quillit::InternalErrorCode && error.Msg == Quillit::ExitedMessage);
    // The task is finished before the hook runs, because HandleError passes on the task's
    // exception.
    finish({}, std::make_exception_ptr(ours ? RequestFailException(ErrorKind::Disposed, error.Code)
                                            : RequestFailException(error.Code)));
    if (quitting) return;
    HandleError(error.Code, parallel ? error.Msg : error.Msg + " Route: " + route);
    if (parallel && !handleError) Log::Info("CreateRequest : RequestFail ({}) {}", route, Explain(task->Exception()));
}

void MetagameClientBase::Request::HandleError(const std::string& code, const std::string& message) const {
    try {
        // What a hook throws is logged and stops here, so it does not reach the client that called
        // back.
        if (handleError) handleError(task->Exception(), code, message);
    } catch (...) {
        Log::Fault("error hook of " + route);
    }
}
