/*
 * Write holds its lock until the line is out, so lines from several threads do not mix, while
 * Read, which takes no lock and so belongs to one thread, keeps what follows a newline for its
 * next call.
 */
#include "engine/control/LineSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Engine {

LineSocket::~LineSocket() {
    close(_descriptor);
}

void LineSocket::Write(std::string line) {
    line += '\n';
    const std::scoped_lock lock(_writing);
    for (std::string_view rest = line; !rest.empty();) {
        // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE. A send may take
        // only part of the line, hence the loop.
        const ssize_t sent = TEMP_FAILURE_RETRY(send(_descriptor, rest.data(), rest.size(), MSG_NOSIGNAL));
        if (sent <= 0) return;
        rest.remove_prefix(sent);
    }
}

std::optional<std::string> LineSocket::Read(std::chrono::milliseconds limit) {
    while (_received.find('\n') == std::string::npos) {
        pollfd waiting{_descriptor, POLLIN};
        if (_closed || TEMP_FAILURE_RETRY(poll(&waiting, 1, static_cast<int>(limit.count()))) <= 0) return std::nullopt;
        char buffer[4096];
        const ssize_t count = TEMP_FAILURE_RETRY(read(_descriptor, buffer, sizeof buffer));
        _closed = count <= 0;
        if (!_closed) _received.append(buffer, count);
    }
    std::string line = _received.substr(0, _received.find('\n'));
    _received.erase(0, line.size() + 1);
    return line;
}

} // namespace Engine
