/*
 * Sends datagrams over loopback and reads them back through DatagramReads. While a Scope is open
 * on a socket, the static Read hands out one datagram a call from batches taken off it; outside a
 * scope it takes them one by one. A read gives the datagram's length, 0 when there is no more, or
 * -2 for one that does not fit. The object must outlive its scopes, so each test declares it
 * first.
 */
#include "engine/net/DatagramReads.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Engine;

namespace {

/// Two loopback sockets, the first one's reads not blocking.
struct SocketPair {
    int reader = socket(AF_INET, SOCK_DGRAM, 0);
    int writer = socket(AF_INET, SOCK_DGRAM, 0);
    // The port is left at 0, so that bind picks a free one. The constructor then overwrites this
    // address with the one really bound, which is where Send aims.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    uint16_t writerPort = 0;

    SocketPair() {
        bind(reader, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(reader, reinterpret_cast<sockaddr*>(&address), &length);
        // Without this, a read on an empty socket would wait forever instead of ending with 0.
        fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) | O_NONBLOCK);
        sockaddr_in from{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        // The writer is bound as well, so that its port is known and the sender's port given by a
        // read can be compared with it.
        bind(writer, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        length = sizeof from;
        getsockname(writer, reinterpret_cast<sockaddr*>(&from), &length);
        writerPort = ntohs(from.sin_port);
    }
    ~SocketPair() {
        close(reader);
        close(writer);
    }

    void Send(size_t size, uint8_t fill) const {
        const std::vector<uint8_t> bytes(size, fill);
        sendto(writer, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
};

struct Datagram {
    int length = 0;
    uint8_t first = 0;
    uint16_t port = 0;
};

Datagram ReadOne(int socket, size_t room = 4096) {
    std::vector<uint8_t> bytes(room);
    uint32_t host = 0;
    Datagram read;
    read.length = DatagramReads::Read(socket, &host, &read.port, bytes.data(), bytes.size());
    // With a length of 0 or -2 there is no datagram to look at, and first stays 0.
    if (read.length > 0) read.first = bytes[0];
    return read;
}

} // namespace

// Once a batch has left the socket empty, the read ends without asking it again; the next read asks.
TEST(DatagramReads, AReadEndsWhereTheSocketWasFoundEmpty) {
    const SocketPair sockets;
    DatagramReads reads(false);
    // Lengths 10, 20 and 30 with fills 1, 2 and 3: a mixed-up order shows in both.
    for (const uint8_t fill : {1, 2, 3}) sockets.Send(fill * 10, fill);
    {
        const DatagramReads::Scope scope(reads, sockets.reader);
        for (const uint8_t fill : {1, 2, 3}) {
            const Datagram read = ReadOne(sockets.reader);
            EXPECT_EQ(read.length, fill * 10);
            EXPECT_EQ(read.first, fill);
            EXPECT_EQ(read.port, sockets.writerPort);
        }
        // This one arrives after the batch was taken, so the open scope ends without it. It is not
        // lost: the next scope hands it out first.
        sockets.Send(5, 4);
        EXPECT_EQ(ReadOne(sockets.reader).length, 0);
    }
    const DatagramReads::Scope scope(reads, sockets.reader);
    EXPECT_EQ(ReadOne(sockets.reader).first, 4);
    EXPECT_EQ(ReadOne(sockets.reader).length, 0);
}

// More than one batch, one too long for the room given among them; and outside a scope, one datagram a read.
TEST(DatagramReads, ManyDatagramsComeInOrderAndAnOverlongOneIsPassedOver) {
    const SocketPair sockets;
    DatagramReads reads(false);
    for (int index = 0; index < 40; ++index) sockets.Send(index == 20 ? 200 : 8, static_cast<uint8_t>(index));
    {
        const DatagramReads::Scope scope(reads, sockets.reader);
        for (int index = 0; index < 40; ++index) {
            // The room is 100 bytes, so the datagram of 200 at index 20 gives -2. It uses up its
            // turn, and the ones after it keep their order.
            const Datagram read = ReadOne(sockets.reader, 100);
            EXPECT_EQ(read.length, index == 20 ? -2 : 8) << index;
            if (index != 20) EXPECT_EQ(read.first, index);
        }
        EXPECT_EQ(ReadOne(sockets.reader).length, 0);
    }
    // The scope closed with the block above, so these two are read straight from the socket, and
    // the second must still be there after the first read.
    sockets.Send(3, 7);
    sockets.Send(3, 8);
    EXPECT_EQ(ReadOne(sockets.reader).first, 7);
    EXPECT_EQ(ReadOne(sockets.reader).first, 8);
    EXPECT_EQ(ReadOne(sockets.reader).length, 0);
}

// With the end marked, a read that handed out datagrams ends with the mark, once; one that found none ends as before.
TEST(DatagramReads, AMarkedReadEndsWithTheMarkOnlyAfterDatagrams) {
    const SocketPair sockets;
    DatagramReads reads(true);
    {
        const DatagramReads::Scope scope(reads, sockets.reader);
        // Nothing was handed out in this scope, so it ends with a plain 0 and leaves no mark to
        // take.
        EXPECT_EQ(ReadOne(sockets.reader).length, 0);
        EXPECT_FALSE(DatagramReads::TakeEndMark());
    }
    sockets.Send(12, 5);
    const DatagramReads::Scope scope(reads, sockets.reader);
    EXPECT_EQ(ReadOne(sockets.reader).length, 12);
    EXPECT_FALSE(DatagramReads::TakeEndMark());
    // The mark comes as a read of length 1, which a datagram of one byte would give too.
    // TakeEndMark tells them apart: it is true right after the mark, and asking clears it.
    EXPECT_EQ(ReadOne(sockets.reader).length, 1);
    EXPECT_TRUE(DatagramReads::TakeEndMark());
    EXPECT_FALSE(DatagramReads::TakeEndMark());
    EXPECT_EQ(ReadOne(sockets.reader).length, 0);
}
