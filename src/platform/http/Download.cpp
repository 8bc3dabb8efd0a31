/*
 * Wraps a WebRequest that is sent on construction, with the constructors for addresses, bodies and
 * forms all ending in the one that sends.
 */
#include "platform/http/Download.h"

#include <fmt/core.h>

namespace Platform {

Download::Download(std::shared_ptr<WebRequest> request) : _request(std::move(request)) {
    _request->Send();
}

Download::Download(std::string url) : Download(WebRequest::Get(std::move(url))) {}

Download::Download(std::string url, std::string body, NameValues headers)
    : Download(std::make_shared<WebRequest>(
          HttpRequest{std::move(url), HttpMethod::Post, std::move(headers), std::move(body)})) {}

Download::Download(std::string url, const NameValues& form) : Download(std::move(url), Http::EncodeForm(form)) {}

// The status goes before the request's own error: a 404 gives "404 HTTP error", even if the
// transfer broke off afterwards.
std::string Download::ErrorText() const {
    return _request->IsHttpError() ? fmt::format("{} HTTP error", _request->ResponseCode()) : _request->ErrorText();
}

} // namespace Platform
