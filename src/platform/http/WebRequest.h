#pragma once
#include "engine/assets/Hash128.h"
#include "engine/assets/Operation.h"
#include "platform/http/Http.h"

namespace Engine {
class Bundle;
class BundleCache;
} // namespace Engine

namespace Platform {

/// Where downloaded bundles are kept, in the cache folder.
Engine::BundleCache& DownloadCache();

/// A request that is polled: it starts on `Send` and advances once a frame. Destroying it aborts it.
/// A routine can await its `shared_ptr`.
class WebRequest {
public:
    explicit WebRequest(HttpRequest request) : _request(std::move(request)) {}
    static std::shared_ptr<WebRequest> Get(std::string url);

    /// Bundle downloads. With a hash or a version the bundle comes from the cache when it is there, and is put there
    /// otherwise. A CRC other than 0 is checked: a damaged download is a network error, and is not cached.
    static std::shared_ptr<WebRequest> GetBundle(std::string url, uint32_t crc = 0);
    static std::shared_ptr<WebRequest> GetBundle(std::string url, Hash128 hash, uint32_t crc);
    static std::shared_ptr<WebRequest> GetBundle(std::string url, uint32_t version, uint32_t crc);
    /// The cache knows a bundle by the last part of its address.
    static bool IsCached(const std::string& url, Hash128 hash);
    static bool IsCached(const std::string& url, uint32_t version);

    /// The operation finishes with the request. Throws `InvalidOperation` the second time.
    std::shared_ptr<Engine::Operation> Send();
    void Abort();

    const std::string& Url() const { return _request.url; }
    bool IsDone() const { return _operation->IsDone(); }
    /// No complete answer came.
    bool IsNetworkError() const { return !ErrorText().empty(); }
    bool IsHttpError() const { return ResponseCode() >= 400; }
    /// Why no complete answer came; empty otherwise.
    const std::string& ErrorText() const { return Response().error; }
    /// 0 until the server has answered; 200 for a bundle from the cache.
    int ResponseCode() const { return Response().status; }
    const NameValues& ResponseHeaders() const { return Response().headers; }
    const std::string& Body() const { return Response().body; }
    /// Opens the body as a bundle on the first call. Empty, with an error logged, when it is none.
    Ref<Engine::Bundle> GetLoadedBundle();

    float DownloadProgress() const;
    float UploadProgress() const;
    int64_t DownloadedBytes() const { return _fromCache ? 0 : std::ssize(Body()); }

    ~WebRequest();

private:
    const HttpResponse& Response() const { return _transfer ? _transfer->Response() : _response; }
    bool TakeFromCache();
    void OnFinished(HttpResponse response);
    bool MatchesCrc(std::string_view bytes) const;

    HttpRequest _request;
    uint32_t _crc = 0;
    std::optional<Hash128> _cacheHash;
    std::shared_ptr<Engine::Operation> _operation = std::make_shared<Engine::Operation>();
    /// Set while the request is under way.
    std::unique_ptr<HttpTransfer> _transfer;
    HttpResponse _response;
    bool _fromCache = false;
    std::optional<Ref<Engine::Bundle>> _bundle;
};

} // namespace Platform
