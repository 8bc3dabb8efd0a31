#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <optional>
#include <thread>

namespace ChatMqtt::Core {

/// Calls an action at an interval, on a thread of its own. Safe on any thread, its own action included.
class Timer {
public:
    explicit Timer(std::function<void()> action);
    ~Timer() { Join(); }

    /// The next call comes a whole interval from now.
    void Start(std::chrono::milliseconds interval);
    /// Starts the interval afresh, if it is running.
    void Postpone(std::chrono::milliseconds interval);
    /// False when it was not running.
    bool Stop();
    /// Ends it for good, and waits for a call that is under way. Not from its own action.
    void Join();

private:
    void Run();

    std::function<void()> _action;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::chrono::milliseconds _interval{};
    std::optional<std::chrono::steady_clock::time_point> _due;
    bool _ending = false;
    std::thread _thread;
};

} // namespace ChatMqtt::Core
