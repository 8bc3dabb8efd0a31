#pragma once
#include "core/Singleton.h"

#include <deque>
#include <functional>
#include <memory>

namespace Platform {
class WebRequest;
}

/// Downloads for the social network, a few at a time, in the order asked for. It lives until the game quits.
class FacebookBehaviourHelper final : public Vexlo::AutoCreateManager<FacebookBehaviourHelper> {
    ENGINE_COMPONENT(FacebookBehaviourHelper)

public:
    using Result = std::function<void(const Platform::WebRequest& finished)>;
    struct DownloadTask {
        std::string Url;
        Result Result;
    };

    static constexpr int MaxConnections = 10;

    /// `result` hears the finished request, whatever its outcome, on the main thread. It cannot be cancelled.
    static void Download(std::string url, Result result);
    int Running() const { return _numConnections; }

private:
    void OnFrame() override;
    Routine Run(DownloadTask task);

    std::deque<DownloadTask> _downloads;
    int _numConnections = 0;
};
