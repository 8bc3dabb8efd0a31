/*
 * Turns web requests into tasks by polling them. Each subclass constructor ends in Watch, which
 * concludes a request that is already done or registers the task so that Update runs once a frame.
 * Update reports progress, restarts the stall clock when progress changes, and passes the outcome
 * to Conclude. Success, failure and cancellation all end in Finish, which aborts the request
 * unless it succeeded. The subclasses supply the exceptions, and one of them its own reading of
 * progress.
 */
#include "core/tasks/WebTasks.h"

#include "base/Format.h"
#include "engine/scene/Time.h"

using Platform::WebRequest;

namespace Framework {
namespace {

// "404 Not Found" gives 404. Text without a blank, or with no number before it, gives 0.
int LeadingNumber(const std::string& text) {
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? 0 : TryParseInt(text.substr(0, blank)).value_or(0);
}

std::string StatusName(int status) {
    switch (status) {
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "NotFound";
    case 405: return "MethodNotAllowed";
    case 408: return "RequestTimeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 412: return "PreconditionFailed";
    case 500: return "InternalServerError";
    case 501: return "NotImplemented";
    case 502: return "BadGateway";
    case 503: return "ServiceUnavailable";
    case 504: return "GatewayTimeout";
    default: return std::to_string(status);
    }
}

// With no error text, 404 reads "NotFound" and an unlisted 418 reads "418". Otherwise the code
// follows the text, even when it is 0.
std::string FailureText(const WebRequest& request) {
    if (request.ErrorText().empty()) return StatusName(request.ResponseCode());
    return request.ErrorText() + " " + std::to_string(request.ResponseCode());
}

template <class Kind, class Version>
std::shared_ptr<Kind> ThroughCache(const std::string& url, Version version, uint32_t crc) {
    // Asked before the request is made, so the flag tells how the cache stood beforehand.
    const bool isCached = WebRequest::IsCached(url, version);
    return std::make_shared<Kind>(WebRequest::GetBundle(url, version, crc), isCached);
}

} // namespace

WWWException::WWWException(const std::string& errorText) : DownloadException(LeadingNumber(errorText), errorText) {}

EngineWebRequestException::EngineWebRequestException(const WebRequest& request)
    : DownloadException(request.ResponseCode(), FailureText(request)) {}

DownloadTask::DownloadTask(std::shared_ptr<WebRequest> request, bool isCached)
    : _request(std::move(request)), _isCached(isCached) {}

DownloadTask& DownloadTask::OnProgress(std::function<void(DownloadTask&)> callback) {
    _onProgress.Add(std::move(callback));
    return *this;
}

// Failure is pure virtual here and may be called at once, so this must run from the subclass's
// constructor, not from DownloadTask's own.
void DownloadTask::Watch() {
    if (_request->IsDone())
        Conclude(Failure());
    else
        TaskUpdater::Register(*this);
}

bool DownloadTask::Update() {
    // A task cancelled between frames is still on the updater's list; false takes it off.
    if (IsFinished()) return false;
    const auto keepAlive = weak_from_this().lock(); // a callback may drop the last holder
    const double now = Engine::Time::RealNow();
    if (_request->IsDone()) {
        // Raised before the task finishes, so listeners still see the last polled progress here,
        // not the final 1.
        _onProgress.Raise(*this);
        Conclude(Failure());
    } else if (const float progress = PollProgress(); !Math::Approximately(progress, _lastProgress)) {
        // The field starts at -1, so a first poll of 0 already counts as a change and starts the
        // stall clock.
        _lastProgress = progress;
        _lastProgressTime = now;
        _onProgress.Raise(*this);
    } else if (now - _lastProgressTime > _timeout) {
        // With the default of 61, progress that last changed at second 100 fails on the first poll
        // after second 161.
        Conclude(StallFailure("Timeout 408"));
    }
    // A progress callback may have cancelled the task, so the answer is read afresh.
    return !IsFinished();
}

void DownloadTask::Conclude(const std::exception_ptr& failure) {
    if (!failure) return Finish(true);
    // Kept before Throw, because Throw runs the continuations and they may ask for the status.
    _failureStatus = Require(ErrorAs<DownloadException>(failure)).StatusCode();
    Throw(failure);
}

void DownloadTask::Finish(bool ranToCompletion) {
    // Task::Finish has the same guard, but by then the request would have been aborted again.
    if (IsFinished()) return;
    if (ranToCompletion)
        _lastProgress = 1;
    else
        _request->Abort();
    Task::Finish(ranToCompletion);
}

bool DownloadTask::ShouldObserveException(const std::exception_ptr& exception) const {
    return !ErrorAs<DownloadException>(exception) && Task::ShouldObserveException(exception);
}

WWWTask::WWWTask(const std::shared_ptr<WebRequest>& request, bool isCached)
    : DownloadTask(request, isCached), _www(request) {
    Watch();
}

std::shared_ptr<WWWTask> WWWTask::LoadFromCacheOrDownload(const std::string& url, Hash128 hash, uint32_t crc) {
    return ThroughCache<WWWTask>(url, hash, crc);
}

std::shared_ptr<WWWTask> WWWTask::LoadFromCacheOrDownload(const std::string& url, uint32_t version, uint32_t crc) {
    return ThroughCache<WWWTask>(url, version, crc);
}

int WWWTask::StatusCode() const {
    // A cancelled task counts as faulted but has no failure status, so it gives -1.
    return FailureStatus().value_or(IsFinished() && !IsFaulted() ? 200 : -1);
}

float WWWTask::PollProgress() {
    const float reported = _www.Progress();
    if (_progressKnown) return reported;
    // The poll that first sees a real value still returns 0. Reports of 0.5, 0.2 and 0.3 come out
    // as 0, 0 and 0.3.
    _progressKnown = reported != 0 && reported != 0.5f;
    return 0;
}

std::exception_ptr WWWTask::Failure() const {
    const std::string errorText = _www.ErrorText();
    return errorText.empty() ? nullptr : std::make_exception_ptr(WWWException(errorText));
}

std::exception_ptr WWWTask::StallFailure(const std::string& message) const {
    // The status is passed on its own, since "Timeout 408" has its number after the blank and
    // would parse as 0.
    return std::make_exception_ptr(WWWException(TimeoutStatus, message));
}

EngineWebRequestTask::EngineWebRequestTask(std::shared_ptr<WebRequest> request, bool isCached)
    : DownloadTask(std::move(request), isCached) {
    // Polling begins here, before Send, so the wait for Send also counts towards the stall
    // timeout.
    Watch();
}

std::shared_ptr<EngineWebRequestTask> EngineWebRequestTask::Get(std::string uri) {
    return std::make_shared<EngineWebRequestTask>(WebRequest::Get(std::move(uri)));
}

std::shared_ptr<EngineWebRequestTask> EngineWebRequestTask::GetAssetBundle(std::string uri, uint32_t crc) {
    return std::make_shared<EngineWebRequestTask>(WebRequest::GetBundle(std::move(uri), crc));
}

std::shared_ptr<EngineWebRequestTask> EngineWebRequestTask::GetAssetBundle(const std::string& uri, Hash128 hash,
                                                                           uint32_t crc) {
    return ThroughCache<EngineWebRequestTask>(uri, hash, crc);
}

std::shared_ptr<EngineWebRequestTask> EngineWebRequestTask::GetAssetBundle(const std::string& uri, uint32_t version,
                                                                           uint32_t crc) {
    return ThroughCache<EngineWebRequestTask>(uri, version, crc);
}

// The returned task follows the send operation, while this one learns of the end from its own
// poll. Cancelling the returned task does not abort the request; cancelling this one does.
std::shared_ptr<EngineWebRequestTask::WaitSendTask> EngineWebRequestTask::Send() {
    return std::make_shared<WaitSendTask>(Request().Send());
}

std::exception_ptr EngineWebRequestTask::Failure() const {
    const bool failed = Request().IsNetworkError() || Request().IsHttpError();
    return failed ? std::make_exception_ptr(EngineWebRequestException(Request())) : nullptr;
}

std::exception_ptr EngineWebRequestTask::StallFailure(const std::string& message) const {
    return std::make_exception_ptr(EngineWebRequestException(TimeoutStatus, message));
}

} // namespace Framework
