/*
 * Ties one native client to the callbacks of the code that uses it. Request stores its callbacks
 * under a new number, and the binding later returns that number with the answer or the error, so
 * that the event manager can find them. Pushes are matched by route instead, and network states
 * are raised as an event. Dispose ends all this, and the destructor calls it when it has not been
 * called before.
 */
#include "server/client/QuillitClient.h"

#include "base/Log.h"

#include <utility>

namespace Quillit {

QuillitClient::QuillitClient(bool enableReconnect, const std::string& certificateName, int connectionTimeout) {
    const bool tls = !certificateName.empty();
    _client = QuillitBinding::CreateClient(tls, false, enableReconnect, connectionTimeout, this);
    if (tls) QuillitBinding::SetCertificateName(certificateName);
}

QuillitClient::~QuillitClient() {
    if (_client != 0) Dispose();
}

void QuillitClient::Connect(const std::string& host, int port, const std::string& handshakeOptions) {
    QuillitBinding::Connect(_client, host, port, handshakeOptions);
}

void QuillitClient::Request(const std::string& route, const std::string& message, int timeout,
                            EventManager::TextCallback onAnswer, EventManager::ErrorCallback onError) {
    // Stored before sending, because a refused request calls OnRequestError inside the binding's
    // Request. The first number is 1.
    _eventManager.AddCallBack(++_reqUid, std::move(onAnswer), std::move(onError));
    QuillitBinding::Request(_client, route, message, _reqUid, timeout);
}

void QuillitClient::OnRoute(const std::string& route, EventManager::TextCallback onPush) {
    _eventManager.AddOnRouteEvent(route, std::move(onPush));
}

void QuillitClient::Disconnect() {
    QuillitBinding::Disconnect(_client);
}

void QuillitClient::Dispose() {
    Log::Info("QuillitClient Disposed {0}", _client);
    // Zeroed before the open requests are failed, so an error callback that calls Dispose again
    // returns at the check below.
    const QuillitBinding::NativeClient client = std::exchange(_client, 0);
    if (client == 0) return;
    _reqUid = 0;
    _eventManager.Dispose();
    QuillitBinding::Disconnect(client);
    QuillitBinding::Dispose(client);
}

void QuillitClient::OnRequestResponse(uint32_t requestId, const std::string& body) {
    _eventManager.InvokeCallBack(requestId, body);
}

void QuillitClient::OnRequestError(uint32_t requestId, const QuillitError& error) {
    _eventManager.InvokeErrorCallBack(requestId, error);
}

void QuillitClient::OnNetworkEvent(QuillitNetWorkState state) {
    NetWorkStateChangedEvent.Raise(state);
}

void QuillitClient::OnUserDefinedPush(const std::string& route, const std::string& body) {
    _eventManager.InvokeOnEvent(route, body);
}

} // namespace Quillit
