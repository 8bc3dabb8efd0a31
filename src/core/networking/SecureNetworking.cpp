/*
 * Sends the HTTP requests that must reach a server with a pinned key. The public verbs build a
 * request with CreateRequest and pass it to GetResponse, which loads the pinned keys and the
 * client identity, attaches the certificate check and sends. When the answer comes, the callback
 * runs first and the request is then reported to the monitor. Dictionaries travel as JSON bodies.
 */
#include "core/networking/SecureNetworking.h"

#include <utility>

#include "base/JsonMapping.h"
#include "base/Text.h"
#include "core/networking/PinnedKeys.h"
#include "core/services/AppDateTime.h"
#include "core/services/Monitor.h"
#include "engine/render/Picture.h"
#include "platform/backend/BackendFolder.h"

namespace Vexlo::Modules {

DESCRIBE(SecureNetworkingData, FIELDS(clientCertificatePassword))

namespace SecureNetworking {
namespace {

using Platform::HttpMethod;
using Platform::HttpRequest;

constexpr int TimeoutSeconds = 60;

const Monitor monitor("SecureNetworking");

// Joins the parts with a single slash: a url ending in "/api" and the path "/items/" give
// "/api/items". A path without a leading slash is kept as it is.
std::string Address(std::string url, std::string path, Query query) {
    if (!url.ends_with('/')) url += '/';
    if (path.starts_with('/')) {
        path.erase(0, path.find_first_not_of('/'));
        // For a path of slashes only, the search finds nothing and npos + 1 wraps to 0, which
        // leaves the path empty.
        path.erase(path.find_last_not_of('/') + 1);
    }
    if (!query) return url + path;
    // Parameters with an empty value are left out of the address.
    std::erase_if(*query, [](const auto& pair) { return pair.second.empty(); });
    return url + path + "?" + Platform::Http::EncodeForm(*query);
}

HttpRequest CreateRequest(const std::string& url, const std::string& path, HttpMethod method, const std::string& login,
                          const std::string& password, std::optional<std::string> content, const Query& query) {
    HttpRequest request{.url = Address(url, path, query),
                        .method = method,
                        .headers = {{"Content-Type", "application/json; charset=UTF-8"}},
                        .body = std::move(content),
                        .timeoutSeconds = TimeoutSeconds};
    // Credentials need both parts; a login without a password is sent as no credentials at all.
    if (!login.empty() && !password.empty()) request.credentials = {login, password};
    return request;
}

std::string DictionaryToDataArray(const Dictionary& parameters) {
    return ToJson(parameters).ToString();
}

// The value of the first part that holds "CN=": "CN=Example,O=Org" gives "Example". Nothing when
// no part has one.
std::optional<std::string> GetSubjectCommonName(const std::string& distinguishedName) {
    for (const std::string& part : Text::Split(distinguishedName, ',')) {
        if (Text::Contains(part, "CN=")) return Text::Split(part, '=').back();
    }
    return std::nullopt;
}

/// The key alone decides; the chain and the host name are not looked at.
bool CustomCerticateValidator(const PinnedKeys& pinned, const Crypto::Certificate& certificate) {
    const auto subject = GetSubjectCommonName(certificate.Subject());
    const auto issuer = GetSubjectCommonName(certificate.Issuer());
    if (!subject || !issuer) return false;
    // Equal common names count as self-signed. This comes before the key check, so such a
    // certificate is refused even when its key is pinned.
    if (subject == issuer) {
        monitor.LogEvent("selfSignedCertificate");
        return false;
    }
    if (pinned.Contains(certificate)) return true;
    monitor.LogEvent("certificateDenied");
    return false;
}

// Without the archive there is no identity, and GetResponse goes on without one.
std::optional<Crypto::Identity> ClientIdentity() {
    const auto archive = Platform::BackendFolder::Read(Platform::BackendFolder::ClientIdentityFile);
    if (!archive) return std::nullopt;
    return Crypto::Identity::FromPkcs12(*archive, SecureNetworkingData::Data().clientCertificatePassword);
}

// A null response means that the request failed, and is reported with the status "null".
void ReportRequest(const HttpRequest& request, const Response* response, DateTime sentAt) {
    Parameters report{{"url", request.url},
                      {"method", request.method},
                      {"statusCode", response ? ToText(response->StatusCode) : "null"},
                      {"duration", static_cast<int64_t>((AppDateTime::UtcNow() - sentAt).TotalMilliseconds())}};
    if (request.body) report.Set("contentLength", request.body->size());
    monitor.LogEvent("request", report);
}

// Throws before anything is sent when no pinned key could be loaded; the callback is then not
// called. The keys and the identity are read again for each request.
void GetResponse(HttpRequest request, Callback callback) {
    const PinnedKeys pinned(Platform::BackendFolder::PinnedFiles);
    if (pinned.IsEmpty()) {
        monitor.LogEvent("noServerCertificates");
        throw Error(ErrorKind::InvalidOperation,
                    "SecureNetwokring Exception: No server certificates found. Cannot verify server!");
    }
    // The check gets its own copy of the keys, because it may run after this function has
    // returned.
    request.acceptServer = std::bind_front(&CustomCerticateValidator, pinned);
    request.clientIdentity = ClientIdentity();

    const DateTime sentAt = AppDateTime::UtcNow();
    Platform::Http::Send(request,
                         [request, callback = std::move(callback), sentAt](const Platform::HttpResponse& answer) {
                             const Response received(answer.status, answer.body);
                             // Null only for an error of the transfer; a status such as 404 still
                             // gives a response, so callers must check IsSuccess as well. It
                             // points to a local, so a callback must copy what it wants to keep.
                             const Response* response = answer.error.empty() ? &received : nullptr;
                             if (callback) callback(response);
                             // Runs after the callback, so the reported duration includes the
                             // callback's own time.
                             ReportRequest(request, response, sentAt);
                         });
}

} // namespace

bool Response::IsSuccess() const {
    // 304 means that the caller's copy is still current, so it counts as success although it lies
    // outside 200 to 299.
    return StatusCode == 304 || (StatusCode >= 200 && StatusCode <= 299);
}

std::shared_ptr<const Engine::Picture> Response::DataAsTexture2D() const {
    // A decoded picture is kept and shared by later calls. A failed decoding gives null and is not
    // remembered, so the next call tries again.
    if (_texture) return _texture;
    auto picture = Engine::Picture::Decode({reinterpret_cast<const uint8_t*>(Data.data()), Data.size()});
    if (picture) _texture = std::make_shared<Engine::Picture>(std::move(*picture));
    return _texture;
}

void Get(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
         Callback callback, const Query& query) {
    // No body at all, which differs from an empty one: the report then has no contentLength.
    GetResponse(CreateRequest(url, path, HttpMethod::Get, login, password, std::nullopt, query), std::move(callback));
}

// Sends the data unchanged, but CreateRequest still labels it as JSON, so it should already be
// JSON text.
void Post(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
          std::string data, Callback callback, const Query& query) {
    GetResponse(CreateRequest(url, path, HttpMethod::Post, login, password, std::move(data), query),
                std::move(callback));
}

void Post(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
          const Dictionary& parameters, Callback callback, const Query& query) {
    Post(url, path, login, password, DictionaryToDataArray(parameters), std::move(callback), query);
}

void Put(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
         const Dictionary& parameters, Callback callback, const Query& query) {
    const std::string body = DictionaryToDataArray(parameters);
    GetResponse(CreateRequest(url, path, HttpMethod::Put, login, password, body, query), std::move(callback));
}

void Patch(const std::string& url, const std::string& path, const std::string& login, const std::string& password,
           const Dictionary& parameters, Callback callback, const Query& query) {
    const std::string body = DictionaryToDataArray(parameters);
    GetResponse(CreateRequest(url, path, HttpMethod::Patch, login, password, body, query), std::move(callback));
}

} // namespace SecureNetworking
} // namespace Vexlo::Modules
