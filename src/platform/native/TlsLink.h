#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

/// A TLS client connection that carries the frames of Wire.h and keeps up the heartbeat, on a thread of its own.
/// `Post` is safe from any thread. Every other method, and every callback, belongs to the link's thread.
class TlsLink {
public:
    enum class CloseReason { Unreachable, Refused, Lost, BrokenFrame };

    struct Listener {
        virtual ~Listener() = default;
        virtual void OnOpened() = 0;
        virtual void OnFrame(const std::string& payload) = 0;
        /// Not called for `Close`.
        virtual void OnClosed(CloseReason reason, const std::string& detail) = 0;
        /// While the link is open, by the moment that it last gave or that `CallBy` asked for. Gives when it next
        /// needs a call, if ever.
        virtual std::optional<std::chrono::steady_clock::time_point> OnTick() = 0;
    };

    explicit TlsLink(Listener& listener);
    /// Joins the thread; no callback follows.
    ~TlsLink();

    void Post(std::function<void()> work);

    /// The server's certificate must be signed by the authority in `caFile` and name `host`.
    void Open(const std::string& host, int port, const std::string& caFile, std::chrono::seconds timeout);
    void Send(std::string frame);
    /// `OnTick` comes by then. The thread sleeps until something is due, so that an idle link costs nothing.
    void CallBy(std::chrono::steady_clock::time_point due);
    void Close();

private:
    struct Worker;
    std::unique_ptr<Worker> _worker;
};

} // namespace Platform
