/*
 * Makes one UDP exchange over IPv4 in two separate blocking steps: `Resolve` turns a name into a
 * dotted address, and `Ask` sends the question to such an address. An unknown name or a requested
 * stop gives an empty result, while failed socket calls go through `Checked` and throw.
 */
#include "platform/sockets/Datagram.h"

#include "base/Error.h"
#include "base/ScopeExit.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

namespace Platform::Datagram {
namespace {

constexpr int StopCheckMilliseconds = 50;
constexpr size_t MaxAnswerBytes = 512;

// Wrap the system call itself, so that `errno` is read before anything else can change it.
template <class Result> Result Checked(Result result) {
    if (result < 0) throw Error(ErrorKind::Io, std::generic_category().message(errno));
    return result;
}

} // namespace

std::optional<std::string> Resolve(const std::string& host) {
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), nullptr, &wanted, &found);
    if (status == EAI_NONAME) return std::nullopt;
    if (status != 0) throw Error(ErrorKind::Io, gai_strerror(status));
    const ScopeExit release{[found] { freeaddrinfo(found); }};

    char dotted[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, dotted, sizeof dotted);
}

std::optional<std::string> Ask(const std::string& address, int port, std::string_view question,
                               const std::stop_token& stop) {
    const int link = Checked(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const ScopeExit release{[link] { close(link); }};
    const sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {inet_addr(address.c_str())}};
    // Connecting a UDP socket sends nothing. It fixes the peer, so `send` needs no address and
    // `recv` takes datagrams from that peer alone.
    Checked(connect(link, reinterpret_cast<const sockaddr*>(&peer), sizeof peer));
    Checked(send(link, question.data(), question.size(), 0));

    // Waiting in slices of 50 ms lets a stop be noticed soon after it is requested. The stop is
    // looked at only after a slice without data, so an answer that is already there is still
    // returned.
    for (pollfd waiting{link, POLLIN}; poll(&waiting, 1, StopCheckMilliseconds) <= 0;)
        if (stop.stop_requested()) return std::nullopt;
    std::string answer(MaxAnswerBytes, '\0');
    // A datagram above 512 bytes is cut to that length; a shorter one shrinks the string to what
    // arrived.
    answer.resize(Checked(recv(link, answer.data(), answer.size(), 0)));
    return answer;
}

} // namespace Platform::Datagram
