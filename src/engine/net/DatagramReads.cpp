#include "engine/net/DatagramReads.h"

#include <enet/enet.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <utility>

namespace Engine {
namespace {

/// Enough for a frame's packets from several players; a fuller socket is read again.
constexpr int BatchSize = 16;
/// The most that the library reads into, and so the longest datagram it takes.
constexpr size_t DatagramBytes = ENET_PROTOCOL_MAXIMUM_MTU;

thread_local DatagramReads* active = nullptr;
thread_local int activeSocket = -1;

/// One datagram, as the library reads it itself.
int ReadOne(int socket, iovec* parts, size_t count, uint32_t* fromHost, uint16_t* fromPort) {
    sockaddr_in sender{};
    msghdr header{.msg_name = &sender, .msg_namelen = sizeof sender, .msg_iov = parts, .msg_iovlen = count};
    const ssize_t length = recvmsg(socket, &header, MSG_NOSIGNAL);
    if (length < 0) return errno == EWOULDBLOCK || errno == EAGAIN ? 0 : -1;
    if (header.msg_flags & MSG_TRUNC) return -2;
    if (fromHost) *fromHost = sender.sin_addr.s_addr;
    if (fromPort) *fromPort = ntohs(sender.sin_port);
    return static_cast<int>(length);
}

} // namespace

struct DatagramReads::Batch {
    std::array<std::array<uint8_t, DatagramBytes>, BatchSize> bytes;
    std::array<sockaddr_in, BatchSize> senders;
    std::array<iovec, BatchSize> parts;
    std::array<mmsghdr, BatchSize> headers;
};

DatagramReads::DatagramReads(bool markEnd) : _batch(std::make_unique<Batch>()), _markEnd(markEnd) {}

DatagramReads::~DatagramReads() = default;

DatagramReads::Scope::Scope(DatagramReads& reads, int socket) : _outer(active), _outerSocket(activeSocket) {
    // That the socket was dry holds for the read it was found in, not for the next one.
    reads._dry = false;
    active = &reads;
    activeSocket = socket;
}

DatagramReads::Scope::~Scope() {
    active = _outer;
    activeSocket = _outerSocket;
}

bool DatagramReads::TakeEndMark() {
    return active && std::exchange(active->_markHanded, false);
}

int DatagramReads::Read(int socket, uint32_t* fromHost, uint16_t* fromPort, uint8_t* room, size_t roomBytes) {
    if (active && socket == activeSocket) return active->ReadBatched(socket, fromHost, fromPort, room, roomBytes);
    iovec part{room, roomBytes};
    return ReadOne(socket, &part, 1, fromHost, fromPort);
}

int DatagramReads::ReadBatched(int socket, uint32_t* fromHost, uint16_t* fromPort, uint8_t* room, size_t roomBytes) {
    if (_next == _count) {
        if (std::exchange(_dry, false)) return EndOfRead();
        if (const int refilled = Refill(socket); refilled <= 0) return refilled < 0 ? -1 : EndOfRead();
    }
    const int at = _next++;
    _handedOut = true;
    const mmsghdr& header = _batch->headers[at];
    if ((header.msg_hdr.msg_flags & MSG_TRUNC) || header.msg_len > roomBytes) return -2;
    std::memcpy(room, _batch->bytes[at].data(), header.msg_len);
    if (fromHost) *fromHost = _batch->senders[at].sin_addr.s_addr;
    if (fromPort) *fromPort = ntohs(_batch->senders[at].sin_port);
    return static_cast<int>(header.msg_len);
}

/// The number of datagrams read, 0 when none was waiting, -1 on a failure.
int DatagramReads::Refill(int socket) {
    Batch& batch = *_batch;
    for (int at = 0; at < BatchSize; ++at) {
        batch.parts[at] = {batch.bytes[at].data(), DatagramBytes};
        batch.headers[at] = {.msg_hdr = {.msg_name = &batch.senders[at],
                                         .msg_namelen = sizeof(sockaddr_in),
                                         .msg_iov = &batch.parts[at],
                                         .msg_iovlen = 1}};
    }
    const int read = recvmmsg(socket, batch.headers.data(), BatchSize, MSG_DONTWAIT | MSG_NOSIGNAL, nullptr);
    if (read < 0) return errno == EWOULDBLOCK || errno == EAGAIN ? 0 : -1;
    _next = 0;
    _count = read;
    _dry = read < BatchSize;
    return read;
}

/// Nothing more is waiting: a read that handed out datagrams ends with the mark, when one is asked for. The mark is
/// one byte, so that the library does not take it for nothing; it never reaches the library's handling.
int DatagramReads::EndOfRead() {
    if (!_markEnd || !std::exchange(_handedOut, false)) return 0;
    _markHanded = true;
    return 1;
}

} // namespace Engine

/// The packet library's own read of its socket. Defined here, the program's definition is the one that the library's
/// calls reach, so that its reads come through `DatagramReads`.
extern "C" int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers, size_t bufferCount) {
    if (bufferCount == 1)
        return Engine::DatagramReads::Read(socket, address ? &address->host : nullptr,
                                           address ? &address->port : nullptr, static_cast<uint8_t*>(buffers->data),
                                           buffers->dataLength);
    // The library reads into one buffer; a read into several is a plain one. Its buffers are laid out as the system's.
    static_assert(sizeof(ENetBuffer) == sizeof(iovec));
    return Engine::ReadOne(socket, reinterpret_cast<iovec*>(buffers), bufferCount, address ? &address->host : nullptr,
                           address ? &address->port : nullptr);
}
