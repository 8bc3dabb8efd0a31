/*
 * Carries one HTTP request through libcurl without blocking, using a multi handle that holds a
 * single easy handle. The constructor sets all options and Advance then moves the transfer on,
 * while libcurl hands headers and body to the static callbacks, which fill the response. Each way
 * to end, be it success, failure or abort, goes through Finish, which frees the handles; the null
 * multi handle is what marks the exchange as done. RunToEnd is the same loop with waits between
 * the steps.
 */
#include "platform/http/HttpExchange.h"

#include "base/Text.h"
#include "platform/backend/BackendFolder.h"
#include "platform/crypto/OpenSsl.h"
#include "platform/crypto/TlsSettings.h"
#include "platform/http/Curl.h"
#include "platform/sockets/SourceAddress.h"

#include <openssl/ssl.h>

namespace Platform {
namespace {

// 512 * 2^20 = 536,870,912 bytes; OnBody breaks off a transfer that would exceed this.
constexpr size_t MaxBodySize = 512 << 20;
constexpr long ReceiveBufferSize = 512 << 10;
constexpr long MaxRedirects = 8;
constexpr int PollMilliseconds = 100;

// Takes the place of OpenSSL's own chain check, so the request's acceptServer sees just the
// server's own certificate, and no chain is built or verified.
int VerifyServer(X509_STORE_CTX* store, void* request) {
    bool accepted = false;
    try {
        const Crypto::Certificate presented(Crypto::OpenSsl::ToDer(X509_STORE_CTX_get0_cert(store)));
        accepted = static_cast<HttpRequest*>(request)->acceptServer(presented);
    } catch (const std::exception&) {
        // An exception cannot pass through the TLS library; a check that fails refuses the server.
    }
    X509_STORE_CTX_set_error(store, accepted ? X509_V_OK : X509_V_ERR_CERT_REJECTED);
    return accepted;
}

// CURL_BLOB_COPY is needed because the data is a parameter that is gone once this returns.
void SetBlob(const CurlLibrary& curl, CURL* easy, CURLoption option, std::string data) {
    curl_blob blob{data.data(), data.size(), CURL_BLOB_COPY};
    curl.easy_setopt(easy, option, &blob);
}

// libcurl reports an unknown total as -1, which gives 0 here; 512 of 2048 bytes give 0.25.
float Fraction(const CurlLibrary& curl, CURL* easy, CURLINFO doneInfo, CURLINFO totalInfo) {
    curl_off_t done = 0;
    curl_off_t total = 0;
    curl.easy_getinfo(easy, doneInfo, &done);
    curl.easy_getinfo(easy, totalInfo, &total);
    return total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0;
}

} // namespace

HttpExchange::HttpExchange(HttpRequest request) : _request(std::move(request)), _curl(CurlLibrary::Get()) {
    // Both handles stay null, so the exchange counts as done from the start and no later call
    // reaches the absent library.
    if (!_curl) {
        _response.error = "The HTTP library could not be loaded";
        return;
    }
    _multi = _curl->multi_init();
    _easy = _curl->easy_init();
    ConfigureRequest();
    ConfigureSecurity();
    _curl->multi_add_handle(_multi, _easy);
}

HttpExchange::~HttpExchange() {
    Abort();
}

void HttpExchange::ConfigureRequest() {
    _curl->easy_setopt(_easy, CURLOPT_URL, _request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which would be unsafe with exchanges on
    // several threads.
    _curl->easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
    // The "host!" prefix makes libcurl take the text as an address or host name and not as the
    // name of a network interface.
    if (const std::string& from = SourceAddress(); !from.empty())
        _curl->easy_setopt(_easy, CURLOPT_INTERFACE, ("host!" + from).c_str());
    _curl->easy_setopt(_easy, CURLOPT_TIMEOUT, static_cast<long>(_request.timeoutSeconds));
    _curl->easy_setopt(_easy, CURLOPT_BUFFERSIZE, ReceiveBufferSize);
    _curl->easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &OnBody);
    _curl->easy_setopt(_easy, CURLOPT_WRITEDATA, this);
    _curl->easy_setopt(_easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    _curl->easy_setopt(_easy, CURLOPT_HEADERDATA, this);

    _curl->easy_setopt(_easy, CURLOPT_PROXY, Http::Proxy().c_str());
    _curl->easy_setopt(_easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
    // Keeps the proxy's reply to CONNECT away from OnHeader, so the response holds the server's
    // headers only.
    _curl->easy_setopt(_easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    _curl->easy_setopt(_easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");

    // This changes only the word sent, such as "DELETE". HEAD also needs the option below, or
    // libcurl would wait for a body that never comes.
    _curl->easy_setopt(_easy, CURLOPT_CUSTOMREQUEST, Text::ToUpper(EnumName(_request.method)).c_str());
    if (_request.method == HttpMethod::Head) _curl->easy_setopt(_easy, CURLOPT_NOBODY, 1L);
    if (_request.body) {
        // The explicit size lets a body contain zero bytes. libcurl does not copy the body but
        // reads it from _request, which must stay unchanged until Finish.
        _curl->easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body->size()));
        _curl->easy_setopt(_easy, CURLOPT_POSTFIELDS, _request.body->data());
    }
    for (const auto& [name, value] : _request.headers) {
        _headers = _curl->slist_append(_headers, (name + ": " + value).c_str());
    }
    // The list is not copied either, so it is freed only after the easy handle.
    _curl->easy_setopt(_easy, CURLOPT_HTTPHEADER, _headers);
}

void HttpExchange::ConfigureSecurity() {
    if (_request.credentials) {
        _curl->easy_setopt(_easy, CURLOPT_USERNAME, _request.credentials->user.c_str());
        _curl->easy_setopt(_easy, CURLOPT_PASSWORD, _request.credentials->password.c_str());
    }
    if (_request.clientIdentity) {
        SetBlob(*_curl, _easy, CURLOPT_SSLCERT_BLOB, _request.clientIdentity->certificate.Pem());
        SetBlob(*_curl, _easy, CURLOPT_SSLKEY_BLOB, _request.clientIdentity->keyPem);
    }
    // Parsing the system's bundle would stall a frame; its folder of single certificates is read on demand instead.
    _curl->easy_setopt(_easy, CURLOPT_CAINFO, nullptr);
    // The name check is off because acceptServer alone decides, and plain http is barred because
    // the callback would never run there. The early return leaves redirects at libcurl's default,
    // which is not to follow them.
    if (_request.acceptServer) {
        _curl->easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "https");
        _curl->easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 0L);
        _curl->easy_setopt(_easy, CURLOPT_SSL_CTX_FUNCTION, &OnTlsContext);
        _curl->easy_setopt(_easy, CURLOPT_SSL_CTX_DATA, this);
        return;
    }
    _curl->easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    _curl->easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 1L);
    _curl->easy_setopt(_easy, CURLOPT_MAXREDIRS, MaxRedirects);
    if (auto authority = BackendFolder::Read(BackendFolder::AuthorityFile)) {
        SetBlob(*_curl, _easy, CURLOPT_CAINFO_BLOB, std::move(*authority));
    }
}

void HttpExchange::Advance() {
    if (IsDone()) return;
    int count = 0;
    const CURLMcode status = _curl->multi_perform(_multi, &count);
    if (status != CURLM_OK) return Finish(_curl->multi_strerror(status));

    ReadProgress();
    // One message is enough, as the multi handle holds one transfer. Progress is read before this
    // because Finish frees the easy handle. A status such as 404 still counts as CURLE_OK and
    // leaves the error empty.
    if (const CURLMsg* message = _curl->multi_info_read(_multi, &count)) {
        Finish(message->data.result == CURLE_OK ? "" : _curl->easy_strerror(message->data.result));
    }
}

void HttpExchange::RunToEnd() {
    // Advancing before the first test means that an exchange already done never polls a null
    // handle. The wait ends early when a socket has work.
    for (Advance(); !IsDone(); Advance()) _curl->multi_poll(_multi, nullptr, 0, PollMilliseconds, nullptr);
}

void HttpExchange::Abort() {
    if (!IsDone()) Finish("Request aborted");
}

void HttpExchange::ReadProgress() {
    long status = 0;
    _curl->easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    _response.status = static_cast<int>(status);
    _downloadProgress = Fraction(*_curl, _easy, CURLINFO_SIZE_DOWNLOAD_T, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
    _uploadProgress = Fraction(*_curl, _easy, CURLINFO_SIZE_UPLOAD_T, CURLINFO_CONTENT_LENGTH_UPLOAD_T);
}

// Must run once only, so callers test IsDone first. The easy handle has to leave the multi handle
// before either is freed.
void HttpExchange::Finish(std::string error) {
    // Without a known length the fractions would have stayed at 0.
    if (error.empty()) _downloadProgress = _uploadProgress = 1;
    _response.error = std::move(error);
    _curl->multi_remove_handle(_multi, _easy);
    _curl->easy_cleanup(std::exchange(_easy, nullptr));
    _curl->multi_cleanup(std::exchange(_multi, nullptr));
    _curl->slist_free_all(std::exchange(_headers, nullptr));
}

size_t HttpExchange::OnBody(char* data, size_t, size_t size, HttpExchange* self) {
    // Returning fewer bytes than were given makes libcurl fail the transfer with a write error.
    if (self->_response.body.size() + size > MaxBodySize) return 0;
    self->_response.body.append(data, size);
    return size;
}

size_t HttpExchange::OnHeader(char* data, size_t, size_t size, HttpExchange* self) {
    std::string_view line(data, size);
    // For the blank line that ends the headers the search gives npos, and npos + 1 wraps to 0, so
    // the line becomes empty and is skipped.
    line = line.substr(0, line.find_last_not_of("\r\n") + 1);
    if (line.starts_with("HTTP/")) {
        self->_response.headers.clear(); // only the last answer of a redirection counts
    } else if (const size_t colon = line.find(':'); colon != line.npos) {
        // In "ETag: x" the colon is at 4 and the value starts at 6. For "ETag:" the search finds
        // nothing, and the cap at the line's size yields an empty value instead of an exception.
        const size_t value = std::min(line.find_first_not_of(' ', colon + 1), line.size());
        self->_response.headers.emplace_back(line.substr(0, colon), line.substr(value));
    }
    return size;
}

// libcurl calls this before the handshake, and only for requests with acceptServer. OpenSSL keeps
// the pointer to _request, so the exchange must stay in place.
CURLcode HttpExchange::OnTlsContext(CURL*, void* context, HttpExchange* self) {
    Crypto::ApplyTlsSettings(static_cast<SSL_CTX*>(context));
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), &VerifyServer, &self->_request);
    return CURLE_OK;
}

} // namespace Platform
