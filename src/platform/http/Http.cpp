/*
 * Runs HTTP requests for the main thread, a step each frame, and blocking ones for other threads.
 * Send and HttpTransfer put an exchange on a shared list, which AdvanceRequests works through
 * before it calls back for those that are done. Fetch leaves the list alone and drives its own
 * exchange to the end.
 */
#include "platform/http/Http.h"

#include "base/Log.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/OutsideWait.h"
#include "platform/http/Curl.h"
#include "platform/http/HttpExchange.h"

#include <thread>

namespace Platform {
namespace {

struct Running {
    std::shared_ptr<HttpExchange> exchange;
    std::function<void(const HttpResponse&)> finished;
    Engine::OutsideWait wait;
};

std::vector<Running> running;
// Guards the proxy because Fetch may read it on any thread as it builds an exchange. The list of
// running requests has no lock and belongs to the main thread.
std::mutex proxyMutex;
std::string proxy;

void AdvanceRequests() {
    // A server check or a callback may start another request.
    for (const Running& request : std::vector(running)) request.exchange->Advance();
    // The list is rebuilt from the unfinished requests before any callback runs, so a request that
    // a callback starts is added to it and kept for the next frame.
    std::vector<Running> finished;
    for (Running& request : std::exchange(running, {})) {
        (request.exchange->IsDone() ? finished : running).push_back(std::move(request));
    }

    for (const Running& request : finished) {
        try {
            if (request.finished) request.finished(request.exchange->Response());
        } catch (...) {
            Log::Fault("HTTP completion");
        }
    }
}

ENGINE_SYSTEM(Loading, AdvanceRequests)
ENGINE_ON_RESET([] {
    // Dropped requests get no callback.
    running.clear();
    Http::SetProxy({});
})

} // namespace

HttpTransfer::HttpTransfer(HttpRequest request, std::function<void(const HttpResponse&)> finished)
    : _exchange(std::make_shared<HttpExchange>(std::move(request))) {
    // The list shares the exchange, so its entry can outlive this transfer. The callback therefore
    // first tests whether the transfer still exists.
    running.push_back({_exchange, [finished = std::move(finished), alive = Ref(this)](const HttpResponse& response) {
                           if (alive && finished) finished(response);
                       }});
}

HttpTransfer::~HttpTransfer() {
    Abort();
}

const HttpResponse& HttpTransfer::Response() const {
    return _exchange->Response();
}

float HttpTransfer::DownloadProgress() const {
    return _exchange->DownloadProgress();
}

float HttpTransfer::UploadProgress() const {
    return _exchange->UploadProgress();
}

void HttpTransfer::Abort() {
    // The callback is not called from here; the next pass over the list finds the exchange done
    // and reports the error.
    _exchange->Abort();
}

void Http::Send(HttpRequest request, std::function<void(const HttpResponse&)> finished) {
    running.push_back({std::make_shared<HttpExchange>(std::move(request)), std::move(finished)});
}

HttpResponse Http::Fetch(HttpRequest request) {
    HttpExchange exchange(std::move(request));
    exchange.RunToEnd();
    return exchange.Response();
}

void Http::LoadLibraryAhead() {
    // Joined as the program ends.
    static const std::jthread loader([] { CurlLibrary::Get(); });
}

void Http::SetProxy(std::string address) {
    const std::lock_guard lock(proxyMutex);
    proxy = std::move(address);
}

std::string Http::Proxy() {
    const std::lock_guard lock(proxyMutex);
    return proxy;
}

std::string Http::Escape(std::string_view text) {
    std::string escaped;
    for (const unsigned char byte : text) {
        // The range test comes first because a locale may count bytes from 0x80 up as letters. A
        // blank becomes "%20", and a two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9".
        const bool unreserved = byte < 0x80 && (std::isalnum(byte) || std::string_view("-._~").find(byte) != text.npos);
        escaped += unreserved ? std::string(1, static_cast<char>(byte)) : fmt::format("%{:02X}", byte);
    }
    return escaped;
}

std::string Http::EncodeForm(const NameValues& values) {
    std::string form;
    // The form is empty only before the first pair, since even an empty name and value add "=".
    for (const auto& [name, value] : values) form += (form.empty() ? "" : "&") + Escape(name) + "=" + Escape(value);
    return form;
}

} // namespace Platform
