/*
 * Queues downloads and starts them in order as routines, at most `MaxConnections` at once; a slot
 * freed by a finished one is refilled on a later frame.
 */
#include "social/accounts/FacebookBehaviourHelper.h"

#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "platform/http/WebRequest.h"

DESCRIBE(FacebookBehaviourHelper, ADDED_BY_CODE)

void FacebookBehaviourHelper::Download(std::string url, Result result) {
    Instance()->_downloads.push_back({std::move(url), std::move(result)});
}

void FacebookBehaviourHelper::OnFrame() {
    // With 12 queued and none running, 10 start now and 2 wait.
    while (!_downloads.empty() && _numConnections < MaxConnections) {
        ++_numConnections;
        StartRoutine(Run(std::move(_downloads.front())));
        _downloads.pop_front();
    }
}

Routine FacebookBehaviourHelper::Run(DownloadTask task) {
    // Gives the slot back however the routine ends.
    const ScopeExit release{[this] { --_numConnections; }};
    const auto request = Platform::WebRequest::Get(task.Url);
    co_await request->Send();
    task.Result(*request);
}
