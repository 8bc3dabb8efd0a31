/*
 * Relays UDP datagrams between clients and a target on loopback, losing and delaying them on the
 * way. One thread repeats a short turn: it reads what has arrived, holds each datagram until its
 * time, and sends those that are due. Clients talk to one front socket, and answers leave by it
 * too, so they come from the port that the client wrote to. Other threads may change the target
 * and the conditions meanwhile, through an atomic and a mutex; the held datagrams belong to the
 * relay thread alone.
 */
#include "support/LossyLink.h"

#include <arpa/inet.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <random>
#include <system_error>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(int port) {
    return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

// Port 0 lets the system pick a free one, which PortOf() then reads back. The socket must not
// block, as Pump() reads until nothing is left.
int OpenSocket() {
    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(0);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::system_error(errno, std::generic_category(), "Cannot open a UDP socket");
    return descriptor;
}

int PortOf(int descriptor) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

} // namespace

class LossyLink::Relay {
public:
    explicit Relay(int targetPort) : _targetPort(targetPort) {}

    ~Relay() {
        close(_front);
        for (const auto& [port, back] : _backByClientPort) close(back);
    }

    void Pump() {
        std::vector<pollfd> sockets{{_front, POLLIN}};
        for (const auto& [port, back] : _backByClientPort) sockets.push_back({back, POLLIN});
        // Waits 2 ms at most, so that held datagrams leave close to their time and a request to
        // stop is noticed without traffic.
        poll(sockets.data(), sockets.size(), 2);

        // Datagrams are read even without a target, so that old ones do not reach a target set
        // later.
        while (auto datagram = Receive(_front))
            if (_targetPort != 0) Hold({BackFor(datagram->port), _targetPort, datagram->bytes});
        for (const auto& [clientPort, back] : _backByClientPort)
            while (auto datagram = Receive(back)) Hold({_front, clientPort, datagram->bytes});
        SendDue();
    }

    int Port() const { return PortOf(_front); }
    void SetTarget(int port) { _targetPort = port; }
    int DroppedCount() const { return _dropped; }

    void SetConditions(Conditions conditions) {
        const std::scoped_lock lock(_mutex);
        _conditions = conditions;
    }

private:
    // As received, the socket it came in on and the sender's port; once held, the socket to send
    // from and the port to send to.
    struct Datagram {
        int socket;
        int port;
        std::string bytes;
    };

    static std::optional<Datagram> Receive(int socket) {
        char buffer[4096];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t length = recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        // Nothing left to read ends the caller's loop. A length of 0 is a valid, empty datagram.
        if (length < 0) return std::nullopt;
        return Datagram{socket, ntohs(from.sin_port), std::string(buffer, length)};
    }

    /// Each client gets a socket of its own towards the target, which thus tells them apart.
    int BackFor(int clientPort) {
        if (!_backByClientPort.contains(clientPort)) _backByClientPort[clientPort] = OpenSocket();
        return _backByClientPort[clientPort];
    }

    void Hold(Datagram datagram) {
        const std::scoped_lock lock(_mutex);
        if (std::bernoulli_distribution(_conditions.loss)(_random)) {
            ++_dropped;
            return;
        }
        const auto most = _conditions.jitter.count();
        // With a delay of 30 ms and a jitter of 10 ms, a datagram is held for 20 to 40 ms, so a
        // later one can overtake it. A jitter above the delay can give a time already past, which
        // means sending in the same turn.
        const std::chrono::milliseconds jitter(std::uniform_int_distribution(-most, most)(_random));
        // Only answers leave by the front socket, which tells the direction.
        const bool answer = datagram.socket == _front;
        const auto delay = answer && _conditions.answerDelay ? *_conditions.answerDelay : _conditions.delay;
        _held.emplace(Clock::now() + delay + jitter, std::move(datagram));
    }

    void SendDue() {
        while (!_held.empty() && _held.begin()->first <= Clock::now()) {
            const Datagram datagram = std::move(_held.extract(_held.begin()).mapped());
            const sockaddr_in to = Loopback(datagram.port);
            sendto(datagram.socket, datagram.bytes.data(), datagram.bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }

    std::atomic<int> _targetPort;
    const int _front = OpenSocket();
    std::map<int, int> _backByClientPort;
    // Sorted by the time to send, so SendDue() can stop at the first that is not due. Equal times
    // may occur.
    std::multimap<Clock::time_point, Datagram> _held;
    // Starts from the default seed, so the sequence of random numbers is the same in each run.
    std::mt19937 _random;
    std::atomic<int> _dropped = 0;
    std::mutex _mutex;
    Conditions _conditions;
};

LossyLink::LossyLink(int targetPort, Conditions conditions) : _relay(std::make_unique<Relay>(targetPort)) {
    // Set before the thread starts, so that no datagram passes under the default conditions.
    SetConditions(conditions);
    _thread = std::jthread([this](const std::stop_token& stop) {
        while (!stop.stop_requested()) _relay->Pump();
    });
}

// Members go in reverse order: the thread is stopped and joined first, and only then does the
// relay close its sockets. Defined here because Relay is incomplete in the header.
LossyLink::~LossyLink() = default;

int LossyLink::Port() const {
    return _relay->Port();
}

void LossyLink::SetConditions(Conditions conditions) {
    _relay->SetConditions(conditions);
}

// Datagrams already held still go to the target they were read for.
void LossyLink::SetTarget(int targetPort) {
    _relay->SetTarget(targetPort);
}

int LossyLink::DroppedCount() const {
    return _relay->DroppedCount();
}
