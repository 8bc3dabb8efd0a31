#pragma once
#include "base/Ref.h"
#include "server/client/QuillitTypes.h"

/// Calls the native client library, and passes its callbacks to each client's listener on the main thread.
namespace Quillit::QuillitBinding {

/// 0 is no client.
using NativeClient = uintptr_t;

void SetLogLevel(QuillitLogLevel level);
/// The authority that servers must be signed by: a file of the joined back end.
void SetCertificateName(const std::string& name);

NativeClient CreateClient(bool enableTls, bool enablePolling, bool enableReconnect, int connectionTimeout,
                          Ref<IQuillitListener> listener);
void Connect(NativeClient client, const std::string& host, int port, const std::string& handshakeOptions);
void Disconnect(NativeClient client);
/// When the library refuses the request, the listener gets its error inside this call.
void Request(NativeClient client, const std::string& route, const std::string& body, uint32_t requestId, int timeout);
void Dispose(NativeClient client);

} // namespace Quillit::QuillitBinding
