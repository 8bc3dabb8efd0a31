/*
 * Sends a request once and keeps its outcome, with a disk cache in front for bundles. Send first
 * tries the cache and starts an HttpTransfer only when that yields nothing usable. A transfer's
 * end and an abort both arrive in OnFinished, which checks and stores the body and then finishes
 * the shared operation. While a transfer exists the accessors read its live response, and
 * afterwards the stored one.
 */
#include "platform/http/WebRequest.h"

#include "base/Files.h"
#include "base/Log.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/UserFolders.h"

namespace Platform {
namespace {

constexpr int StatusOk = 200;

std::optional<Engine::BundleCache> cache;

ENGINE_ON_RESET([] { cache.reset(); })

std::string CacheName(const std::string& url) {
    // "host/a/b.bundle?x=1" gives "b.bundle". Without a slash, npos + 1 wraps to 0 and the whole
    // path is the name.
    const std::string path = url.substr(0, url.find('?'));
    return path.substr(path.rfind('/') + 1);
}

// Hashes the decimal text, so version 7 becomes the hash of "7". Lookups and downloads must both
// use this to find the same entry.
Hash128 HashOfVersion(uint32_t version) {
    return Hash128::Of(std::to_string(version));
}

} // namespace

Engine::BundleCache& DownloadCache() {
    if (!cache) cache.emplace(Engine::UserFolders::Cache() / "bundles");
    return *cache;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(HttpRequest{std::move(url)});
}

std::shared_ptr<WebRequest> WebRequest::GetBundle(std::string url, uint32_t crc) {
    const auto request = Get(std::move(url));
    request->_crc = crc;
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetBundle(std::string url, Hash128 hash, uint32_t crc) {
    const auto request = GetBundle(std::move(url), crc);
    // A name unfit for a file leaves the hash unset, and the bundle is then downloaded without the
    // cache.
    if (Files::IsPlainName(CacheName(request->Url()))) request->_cacheHash = hash;
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetBundle(std::string url, uint32_t version, uint32_t crc) {
    return GetBundle(std::move(url), HashOfVersion(version), crc);
}

bool WebRequest::IsCached(const std::string& url, Hash128 hash) {
    return Files::IsPlainName(CacheName(url)) && DownloadCache().Contains(CacheName(url), hash);
}

bool WebRequest::IsCached(const std::string& url, uint32_t version) {
    return IsCached(url, HashOfVersion(version));
}

WebRequest::~WebRequest() {
    Abort();
}

std::shared_ptr<Engine::Operation> WebRequest::Send() {
    // The transfer marks a request under way; IsDone covers one that has ended, also from the
    // cache or by an abort before it was sent.
    if (_transfer || IsDone()) throw Error(ErrorKind::InvalidOperation, "The request has already been sent");
    if (TakeFromCache()) {
        // On a cache hit the returned operation is already finished.
        _operation->Finish();
    } else {
        _transfer = std::make_unique<HttpTransfer>(_request, std::bind_front(&WebRequest::OnFinished, this));
    }
    return _operation;
}

void WebRequest::Abort() {
    // Keeps the status received so far but drops the headers and body.
    if (!IsDone()) OnFinished({.status = ResponseCode(), .error = "Request aborted"});
}

Ref<Engine::Bundle> WebRequest::GetLoadedBundle() {
    if (!IsDone() || IsNetworkError() || IsHttpError()) return nullptr;
    if (_bundle) return *_bundle;
    // Set to an empty reference before opening, so a failed attempt is remembered and neither
    // repeated nor logged again.
    _bundle.emplace();
    try {
        _bundle = Engine::Bundle::OpenBytes(Body());
    } catch (const Error& error) {
        Log::Error("Cannot open the bundle {}: {}", Url(), error.what());
        // Only a malformed bundle is removed from the cache, so that a later request downloads it
        // afresh; other errors leave the entry.
        if (_cacheHash && error.Kind() == ErrorKind::Format) DownloadCache().Remove(CacheName(Url()), *_cacheHash);
    }
    return *_bundle;
}

float WebRequest::DownloadProgress() const {
    // Without a transfer this is 0 before sending and 1 once done, even after a failure.
    return _transfer ? _transfer->DownloadProgress() : IsDone();
}

float WebRequest::UploadProgress() const {
    return _transfer ? _transfer->UploadProgress() : IsDone();
}

bool WebRequest::TakeFromCache() {
    const std::string name = CacheName(Url());
    if (!_cacheHash || !DownloadCache().MarkUsed(name, *_cacheHash)) return false;
    std::optional<std::string> bytes = Files::TryRead(DownloadCache().FileOf(name, *_cacheHash));
    // An entry that cannot be read or has the wrong CRC is removed below, and Send then turns to
    // the network.
    _fromCache = bytes && MatchesCrc(*bytes);
    if (_fromCache)
        _response = {.status = StatusOk, .body = std::move(*bytes)};
    else
        DownloadCache().Remove(name, *_cacheHash);
    return _fromCache;
}

void WebRequest::OnFinished(HttpResponse response) {
    // Must come before the checks below, because Response() would otherwise still read the
    // transfer and not the stored answer.
    _transfer.reset();
    _response = std::move(response);
    try {
        if (!IsNetworkError() && !IsHttpError()) {
            // Thrown before the store, so damaged bytes never reach the cache. The handler turns
            // this, or a failed store, into the request's error while the status stays as it was.
            if (!MatchesCrc(Body())) throw Error(ErrorKind::Format, "CRC mismatch");
            if (_cacheHash) DownloadCache().Store(CacheName(Url()), *_cacheHash, Body());
        }
    } catch (const std::exception& error) {
        _response.error = error.what();
    }
    // A listener may let go of this request.
    std::shared_ptr(_operation)->Finish(ErrorText());
}

bool WebRequest::MatchesCrc(std::string_view bytes) const {
    return _crc == 0 || Crc32(bytes) == _crc;
}

} // namespace Platform
