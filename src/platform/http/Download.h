#pragma once
#include "platform/http/WebRequest.h"

namespace Platform {

/// A request that starts as it is made, and reports every failure as one text. A routine can await its `shared_ptr`.
class Download {
public:
    /// Sends the request, which may be a bundle download.
    explicit Download(std::shared_ptr<WebRequest> request);
    explicit Download(std::string url);
    /// These post.
    Download(std::string url, std::string body, NameValues headers = {});
    Download(std::string url, const NameValues& form);

    bool IsDone() const { return _request->IsDone(); }
    /// Empty unless it failed. For an HTTP error it begins with the status and a blank.
    std::string ErrorText() const;
    float Progress() const { return _request->DownloadProgress(); }
    const std::string& Text() const { return _request->Body(); }
    void Abort() { _request->Abort(); }

    WebRequest& Request() const { return *_request; }

private:
    std::shared_ptr<WebRequest> _request;
};

} // namespace Platform
