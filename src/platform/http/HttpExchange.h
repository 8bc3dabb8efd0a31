#pragma once
#include "platform/http/Http.h"

#include <curl/curl.h>

namespace Platform {

struct CurlLibrary;

/// One request and its answer over libcurl, on a connection of its own. Private to this folder.
class HttpExchange {
public:
    explicit HttpExchange(HttpRequest request);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    /// Does whatever work is possible without waiting.
    void Advance();
    void RunToEnd();
    void Abort();

    bool IsDone() const { return _multi == nullptr; }
    const HttpResponse& Response() const { return _response; }
    float DownloadProgress() const { return _downloadProgress; }
    float UploadProgress() const { return _uploadProgress; }

private:
    void ConfigureRequest();
    void ConfigureSecurity();
    void ReadProgress();
    void Finish(std::string error);

    static size_t OnBody(char* data, size_t, size_t size, HttpExchange* self);
    static size_t OnHeader(char* data, size_t, size_t size, HttpExchange* self);
    static CURLcode OnTlsContext(CURL*, void* context, HttpExchange* self);

    HttpRequest _request;
    HttpResponse _response;
    const CurlLibrary* _curl;
    CURLM* _multi = nullptr;
    CURL* _easy = nullptr;
    curl_slist* _headers = nullptr;
    float _downloadProgress = 0;
    float _uploadProgress = 0;
};

} // namespace Platform
