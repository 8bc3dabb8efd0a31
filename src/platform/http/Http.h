#pragma once
#include "base/Enum.h"
#include "base/Ref.h"
#include "platform/crypto/Certificate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

enum class HttpMethod { Get = 0, Head = 1, Post = 2, Put = 3, Delete = 4, Patch = 5, Merge = 6 };
ENUM_NAMES(HttpMethod, Get, Head, Post, Put, Delete, Patch, Merge)

/// Names with their values, in order; a name may repeat. Serves for headers, queries and forms.
using NameValues = std::vector<std::pair<std::string, std::string>>;

struct HttpCredentials {
    std::string user;
    std::string password;
};

struct HttpRequest {
    /// An http or https address. A server must be vouched for by the joined back end's authority or the system's.
    std::string url;
    HttpMethod method = HttpMethod::Get;
    NameValues headers;
    std::optional<std::string> body;
    /// Sent as HTTP Basic credentials.
    std::optional<HttpCredentials> credentials;
    std::optional<Crypto::Identity> clientIdentity;
    /// When set, this alone decides whether the server is accepted, before any of the request is sent. The address
    /// must then be https, and redirects are not followed.
    std::function<bool(const Crypto::Certificate&)> acceptServer;
    /// For the whole exchange; 0 waits for ever.
    int timeoutSeconds = 0;
};

struct HttpResponse {
    /// 0 until the server has answered.
    int status = 0;
    NameValues headers;
    std::string body;
    /// Why no complete answer came; empty otherwise, whatever the status.
    std::string error;
};

/// One request under way, for the main thread. It advances once a frame, and is aborted when it is destroyed.
class HttpTransfer final : public Tracked {
public:
    explicit HttpTransfer(HttpRequest request, std::function<void(const HttpResponse&)> finished = {});
    HttpTransfer(const HttpTransfer&) = delete;
    ~HttpTransfer() override;

    /// What has arrived so far.
    const HttpResponse& Response() const;
    /// From 0 to 1; 0 while the size is unknown.
    float DownloadProgress() const;
    float UploadProgress() const;
    /// Ends an unfinished transfer with an error.
    void Abort();

private:
    std::shared_ptr<class HttpExchange> _exchange;
};

namespace Http {

/// Returns at once; `finished` is called on the main thread in a later frame.
void Send(HttpRequest request, std::function<void(const HttpResponse&)> finished);
/// Blocks until the request has finished. Safe on any thread.
HttpResponse Fetch(HttpRequest request);
/// Loads the HTTP library on a thread of its own, for a program that will soon send a request and has other work
/// meanwhile: the first request then waits for it at most.
void LoadLibraryAhead();

/// The proxy ("http://host:port") through which all later requests are tunnelled, loopback excepted. Empty: none.
void SetProxy(std::string address);
std::string Proxy();

/// Percent-encodes every byte outside the unreserved set of RFC 3986.
std::string Escape(std::string_view text);
/// "a=1&b=x%20y".
std::string EncodeForm(const NameValues& values);

} // namespace Http
} // namespace Platform
