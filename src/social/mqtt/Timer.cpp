#include "social/mqtt/Timer.h"

#include <mutex>
#include <utility>

namespace ChatMqtt::Core {

using std::chrono::steady_clock;

Timer::Timer(std::function<void()> action) : _action(std::move(action)), _thread(&Timer::Run, this) {}

void Timer::Start(std::chrono::milliseconds interval) {
    const std::scoped_lock lock(_mutex);
    _interval = interval;
    _due = steady_clock::now() + interval;
    _changed.notify_one();
}

void Timer::Postpone(std::chrono::milliseconds interval) {
    const std::scoped_lock lock(_mutex);
    _interval = interval;
    if (_due) _due = steady_clock::now() + interval;
    _changed.notify_one();
}

bool Timer::Stop() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(_due, std::nullopt).has_value();
}

void Timer::Join() {
    {
        const std::scoped_lock lock(_mutex);
        _ending = true;
        _changed.notify_one();
    }
    if (_thread.joinable()) _thread.join();
}

void Timer::Run() {
    for (std::unique_lock lock(_mutex); !_ending;) {
        if (!_due) {
            _changed.wait(lock);
        } else if (const auto due = *_due; steady_clock::now() < due) {
            _changed.wait_until(lock, due);
        } else {
            _due = steady_clock::now() + _interval;
            lock.unlock();
            _action();
            lock.lock();
        }
    }
}

} // namespace ChatMqtt::Core
