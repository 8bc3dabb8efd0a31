#pragma once
#include "base/Event.h"
#include "server/client/EventManager.h"
#include "server/client/QuillitBinding.h"

namespace Quillit {

/// One connection to the game server. All of it, callbacks included, runs on the main thread.
class QuillitClient final : public Tracked, public IQuillitListener {
public:
    static constexpr int DEFAULT_CONNECTION_TIMEOUT = 30;

    /// TLS is on when a certificate is named. The timeout is in seconds.
    QuillitClient(bool enableReconnect, const std::string& certificateName,
                  int connectionTimeout = DEFAULT_CONNECTION_TIMEOUT);
    QuillitClient(const QuillitClient&) = delete;
    ~QuillitClient() override;

    static void SetLogLevel(QuillitLogLevel level) { QuillitBinding::SetLogLevel(level); }

    void Connect(const std::string& host, int port, const std::string& handshakeOptions = {});
    /// `onError` may be called inside the call.
    void Request(const std::string& route, const std::string& message, int timeout, EventManager::TextCallback onAnswer,
                 EventManager::ErrorCallback onError);
    void OnRoute(const std::string& route, EventManager::TextCallback onPush);
    void Disconnect();
    /// Fails every open request and destroys the native client.
    void Dispose();

    Event<QuillitNetWorkState> NetWorkStateChangedEvent;

    void OnRequestResponse(uint32_t requestId, const std::string& body) override;
    void OnRequestError(uint32_t requestId, const QuillitError& error) override;
    void OnNetworkEvent(QuillitNetWorkState state) override;
    void OnUserDefinedPush(const std::string& route, const std::string& body) override;

private:
    QuillitBinding::NativeClient _client = 0;
    EventManager _eventManager;
    uint32_t _reqUid = 0;
};

} // namespace Quillit
