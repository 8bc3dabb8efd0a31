#pragma once
#include "base/DateTime.h"
#include "base/Event.h"
#include "engine/routines/Routine.h"

#include <thread>

namespace Vexlo::Core::Ntp {

/// A source of the time that the player cannot set. Its answer arrives on the main thread.
class NetworkClock : public Tracked {
public:
    Event<> OnReady;

    /// The last synchronisation has been answered.
    bool Ready() const { return _serverTime.has_value(); }
    /// As of that answer.
    DateTime ServerTime() const { return Require(_serverTime); }

protected:
    void Forget() { _serverTime.reset(); }
    void Answer(DateTime serverTime);

private:
    std::optional<DateTime> _serverTime;
};

/// Asks by SNTP.
class NtpClock final : public NetworkClock {
public:
    /// The transmit time of an answer; nothing for a short or empty one.
    static std::optional<DateTime> ReadAnswer(std::string_view datagram);

    /// Each call asks the next of the servers, starting with the second.
    void Sync(const std::vector<std::string>& servers, int port);

private:
    size_t _lastServer = 0;
    std::jthread _asker;
};

/// Asks a web service that answers with Unix seconds.
class HTTPClock final : public NetworkClock {
public:
    Routine Sync(std::string endpoint);

private:
    static void DownloadFailed(const std::string& error);
};

} // namespace Vexlo::Core::Ntp
