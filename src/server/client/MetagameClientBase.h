#pragma once
#include "base/Json.h"
#include "core/tasks/Task.h"
#include "engine/scene/Component.h"
#include "server/client/QuillitTypes.h"

#include <deque>
#include <utility>

class AddressProvider;

namespace Quillit {
class QuillitClient;
}

/// The connection to the game server: requests by route, one at a time or in parallel, and pushes once a frame.
///
/// A request's task completes with the converted answer; faults with `RequestFailException`, or with what reading the
/// answer threw; and is cancelled by an empty answer, by the lack of a connection, or when a request queued before it
/// ends in any of these ways.
class MetagameClientBase : public Engine::Component {
    ENGINE_COMPONENT(MetagameClientBase)

public:
    enum class ConnectionResult { Success = 0, ConnectionError = -1 };
    enum class DisconnectReason { Closed = 0, Disconnected = 1, Error = 2, Timeout = 3, Kicked = 4 };

    struct Hostinfo {
        std::string Adress;
        int Port = 0;
    };

    /// Its message is the error code, such as "ZRV-412".
    class RequestFailException : public Error {
    public:
        using Error::Error;
    };

    using ErrorHook =
        std::function<void(const std::exception_ptr& exception, const std::string& code, const std::string& message)>;
    template <class T> using Converter = std::function<T(const Json& answer)>;

    MetagameClientBase();
    ~MetagameClientBase() override;

    /// Drops the previous connection, whose requests fail or are cancelled. Throws for an address without a port.
    Framework::TaskPtrOf<ConnectionResult> Connect();
    /// `EventServerDisconnected` follows in a later frame.
    void Disconnect();
    bool IsConnected() const { return _client && _currentState == Quillit::QuillitNetWorkState::Connected; }
    Hostinfo GetHostInfo() const;
    std::string ServerUrl() const { return GetHostInfo().Adress; }

    /// Waits its turn in the queue. Without a connection it raises `EventRequestFail`, and the hook is not called.
    template <class T>
    Framework::TaskPtrOf<T> CreateRequest(std::string route, Json body, Converter<T> success,
                                          ErrorHook handleError = {}) {
        const auto task = std::make_shared<Framework::ActionTaskOf<T>>();
        Enqueue({std::move(route), std::move(body), task, Finisher(task, std::move(success)), std::move(handleError)});
        return task;
    }
    /// Goes out at once, beside the queue.
    template <class T>
    Framework::TaskPtrOf<T> CreateParallelRequest(std::string route, Json body, Converter<T> success,
                                                  ErrorHook handleError = {}) {
        const auto task = std::make_shared<Framework::ActionTaskOf<T>>();
        SendNow({std::move(route), std::move(body), task, Finisher(task, std::move(success)), std::move(handleError)});
        return task;
    }
    /// These give true for any answer that is not empty.
    Framework::TaskPtrOf<bool> CreateRequest(std::string route, Json body, ErrorHook handleError = {});
    Framework::TaskPtrOf<bool> CreateParallelRequest(std::string route, Json body, ErrorHook handleError = {});

    /// With the reason, and whether requests are waiting in the queue.
    Event<DisconnectReason, bool> EventServerDisconnected;
    Event<> EventRequestFail;
    Event<const std::string&, const Json&> EventPushReceived;

    /// In seconds.
    int RequestTimeout = 10;

    void OnFrame() override;
    void OnQuitting() override { DropConnection(); }
    void OnDestroyed() override { DropConnection(); }

protected:
    /// Asks for the pushes of this route on the current connection.
    void RegisterForPush(const std::string& route);
    virtual void OnClientConnect() {}
    virtual void OnPushReceived(const std::string& /*route*/, const Json& /*body*/) {}

    /// The answer's "response" member, or null when that is no object. Throws when there is no such member.
    static const Json& FilterRequest(const Json& answer);

private:
    /// Finishes a task with the answer, or with the failure when there is one.
    using Finish = std::function<void(const Json& answer, std::exception_ptr failure)>;

    struct Request {
        std::string route;
        Json param;
        Framework::TaskPtr task;
        Finish finish;
        ErrorHook handleError;
        bool parallel = false;

        void OnAnswer(const std::string& text) const;
        void OnError(const Quillit::QuillitError& error) const;
        void HandleError(const std::string& code, const std::string& message) const;
    };

    template <class T> static Finish Finisher(std::shared_ptr<Framework::ActionTaskOf<T>> task, Converter<T> success) {
        return [task = std::move(task), success = std::move(success)](const Json& answer, std::exception_ptr failure) {
            std::optional<T> result;
            try {
                if (!failure) result = success(answer);
            } catch (...) {
                failure = std::current_exception();
            }
            if (task->IsFinished()) return;
            if (failure)
                task->Throw(failure);
            else
                task->Complete(std::move(*result));
        };
    }

    RoutineOf<ConnectionResult> ConnectRoutine(Hostinfo host);
    void DropConnection();
    void UpdateState();
    void HandOutPushes();

    void Enqueue(Request request);
    void SendNow(Request request);
    void Send(const Request& request);
    Routine ProcessQueue();
    void CancelQueue();

    Ref<AddressProvider> _metagameAdressProvider;
    std::unique_ptr<Quillit::QuillitClient> _client;
    /// The state that the client acts on follows the reported one once a frame.
    Quillit::QuillitNetWorkState _currentState = Quillit::QuillitNetWorkState::Closed;
    Quillit::QuillitNetWorkState _nextState = Quillit::QuillitNetWorkState::Closed;
    std::vector<std::pair<std::string, Json>> _pushes;
    std::deque<Request> _queue;
    RoutineHandle _requestRoutine;
};
ENUM_NAMES(MetagameClientBase::ConnectionResult, Success, ConnectionError)
ENUM_NAMES(MetagameClientBase::DisconnectReason, Closed, Disconnected, Error, Timeout, Kicked)
