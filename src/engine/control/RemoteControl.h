#pragma once
#include "base/Json.h"
#include "base/Log.h"
#include "engine/control/LineSocket.h"

#include <atomic>

namespace Engine {

/// Lets the parent process play the game, over a socket that it handed down: the journeys' end is `DrivenGame`.
/// Each line is a request `{"op", ...}`, answered by `{"result"}` or `{"error"}`. A logged fault is sent at once,
/// as `{"fault"}`. On the driven clock frames run only when asked for.
class RemoteControl {
public:
    explicit RemoteControl(int descriptor);

    /// Takes the place of `RunLoop::Run`. The application quits when the socket closes.
    void Run();

private:
    void Answer(const std::string& line);
    void ReportFault(std::string_view text);

    LineSocket _socket;
    std::atomic<int> _faults = 0;
    Log::Listener _listener;
};

} // namespace Engine
