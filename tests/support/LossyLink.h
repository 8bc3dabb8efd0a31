#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

/// A bad network on loopback: UDP sent to `Port()` reaches the target port late, out of order or not at all, and so
/// do the answers. Any number of clients may share one link.
class LossyLink {
public:
    /// Applied in each direction.
    struct Conditions {
        std::chrono::milliseconds delay{0};
        /// Each datagram's delay varies by up to this much either way.
        std::chrono::milliseconds jitter{0};
        /// The fraction of datagrams dropped.
        float loss = 0;
        /// When set, the delay of what the target sends back, in place of `delay`: a client that reads, and so
        /// acknowledges, late while what it sends arrives at once.
        std::optional<std::chrono::milliseconds> answerDelay;
    };

    LossyLink(int targetPort, Conditions conditions);
    /// Drops what it is sent until it has a target.
    explicit LossyLink(Conditions conditions) : LossyLink(0, conditions) {}
    ~LossyLink();

    int Port() const;
    void SetTarget(int targetPort);
    /// A loss of 1 cuts the link.
    void SetConditions(Conditions conditions);
    int DroppedCount() const;

private:
    class Relay;
    std::unique_ptr<Relay> _relay;
    std::jthread _thread;
};
