#pragma once
#include "core/tasks/OperationTasks.h"
#include "platform/http/Download.h"

namespace Framework {

/// A download that failed or stalled. Such a failure is never reported as unobserved.
class DownloadException : public Error {
public:
    DownloadException(int statusCode, const std::string& message) : Error(message), _statusCode(statusCode) {}
    int StatusCode() const { return _statusCode; }

private:
    int _statusCode;
};

class WWWException final : public DownloadException {
public:
    using DownloadException::DownloadException;
    /// The status is the number before the text's first blank, or 0.
    explicit WWWException(const std::string& errorText);
};

class EngineWebRequestException final : public DownloadException {
public:
    using DownloadException::DownloadException;
    explicit EngineWebRequestException(const Platform::WebRequest& request);
};

/// What the two download tasks share: progress reports, and failing with "Timeout 408" when progress stalls.
/// Cancelling or dropping the task aborts the download.
class DownloadTask : public Task, public IUpdatableTask {
public:
    /// The bundle cache held it when the task was made.
    bool IsCached() const { return _isCached; }
    /// From 0 to 1, as last polled.
    virtual float Progress() const { return std::max(_lastProgress, 0.0f); }
    int64_t DownloadedBytes() const { return _request->DownloadedBytes(); }
    const std::string& Text() const { return _request->Body(); }
    Ref<Engine::Bundle> AssetBundle() const { return _request->GetLoadedBundle(); }
    Platform::WebRequest& Request() const { return *_request; }

    /// Real seconds without progress after which it fails; kept between 1 and 300.
    float Timeout() const { return _timeout; }
    void SetTimeout(float seconds) { _timeout = std::clamp(seconds, 1.0f, 300.0f); }
    /// Called whenever the progress changes, and once more when the download is done.
    DownloadTask& OnProgress(std::function<void(DownloadTask&)> callback);

    bool Update() override;

protected:
    static constexpr int TimeoutStatus = 408;

    DownloadTask(std::shared_ptr<Platform::WebRequest> request, bool isCached);
    /// For the end of a subclass's constructor.
    void Watch();
    /// The status of the failure that ended the task, if one did.
    std::optional<int> FailureStatus() const { return _failureStatus; }

    void Finish(bool ranToCompletion) override;
    void OnDisposed() override { _onProgress.Clear(); }
    bool ShouldObserveException(const std::exception_ptr& exception) const override;

private:
    /// The progress as this poll counts it.
    virtual float PollProgress() { return _request->DownloadProgress(); }
    /// Null when the finished download succeeded.
    virtual std::exception_ptr Failure() const = 0;
    virtual std::exception_ptr StallFailure(const std::string& message) const = 0;
    void Conclude(const std::exception_ptr& failure);

    std::shared_ptr<Platform::WebRequest> _request;
    bool _isCached;
    float _lastProgress = -1;
    double _lastProgressTime = -1;
    float _timeout = 61;
    std::optional<int> _failureStatus;
    Event<DownloadTask&> _onProgress;
};

/// A download that starts as it is made.
class WWWTask final : public DownloadTask {
public:
    explicit WWWTask(std::string url) : WWWTask(Platform::WebRequest::Get(std::move(url))) {}
    /// Sends any request: a post, a form, a bundle download.
    explicit WWWTask(const std::shared_ptr<Platform::WebRequest>& request, bool isCached = false);

    static std::shared_ptr<WWWTask> LoadFromCacheOrDownload(const std::string& url, Hash128 hash, uint32_t crc = 0);
    static std::shared_ptr<WWWTask> LoadFromCacheOrDownload(const std::string& url, uint32_t version, uint32_t crc = 0);

    /// -1 until the download has ended, then 200 or the failure's status.
    int StatusCode() const;
    /// 0 until the download has reported a real value or has ended.
    float Progress() const override { return _progressKnown || IsFinished() ? _www.Progress() : 0; }

private:
    /// A fresh download reports 0.5 before it knows its size, so progress counts as 0 until it reports anything else.
    float PollProgress() override;
    std::exception_ptr Failure() const override;
    std::exception_ptr StallFailure(const std::string& message) const override;

    Platform::Download _www;
    bool _progressKnown = false;
};

/// A request that waits for `Send`.
class EngineWebRequestTask final : public DownloadTask {
public:
    using WaitSendTask = AsyncOperationTask;

    explicit EngineWebRequestTask(std::shared_ptr<Platform::WebRequest> request, bool isCached = false);

    static std::shared_ptr<EngineWebRequestTask> Get(std::string uri);
    static std::shared_ptr<EngineWebRequestTask> GetAssetBundle(std::string uri, uint32_t crc = 0);
    static std::shared_ptr<EngineWebRequestTask> GetAssetBundle(const std::string& uri, Hash128 hash, uint32_t crc);
    static std::shared_ptr<EngineWebRequestTask> GetAssetBundle(const std::string& uri, uint32_t version, uint32_t crc);

    std::shared_ptr<WaitSendTask> Send();
    /// The live response code, or 408 after a stall.
    int StatusCode() const { return FailureStatus().value_or(Request().ResponseCode()); }

private:
    std::exception_ptr Failure() const override;
    std::exception_ptr StallFailure(const std::string& message) const override;
};

} // namespace Framework
