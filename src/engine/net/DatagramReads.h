#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Engine {

/// Reads the datagrams waiting on a transport's socket for the packet library, many with one system call, and hands
/// them out one at a time as the library's own read would. The library reads until a read finds nothing; when the
/// last batch was short the socket was dry, so that read is answered without asking the socket again.
///
/// With `markEnd`, a read that handed out datagrams ends with a mark instead of with nothing (`TakeEndMark`), so that
/// the library's service returns as soon as it has taken them in, leaving their acknowledgements to go out with what
/// the program flushes next rather than in a datagram of their own.
class DatagramReads {
public:
    explicit DatagramReads(bool markEnd);
    ~DatagramReads();
    DatagramReads(const DatagramReads&) = delete;
    DatagramReads& operator=(const DatagramReads&) = delete;

    /// While one lives, the packet library's reads of `socket` on this thread come from `reads`; other reads go to the
    /// socket one datagram at a time.
    class Scope {
    public:
        Scope(DatagramReads& reads, int socket);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DatagramReads* _outer;
        int _outerSocket;
    };

    /// True, once, when the datagram the library has just read is the end mark of the reads in scope.
    static bool TakeEndMark();

    /// The library's read, as it is declared there: the datagram's length, 0 when none is waiting, -1 on a failure and
    /// -2 for a datagram too long for `room`. `from` receives the sender's address as the library keeps it.
    static int Read(int socket, uint32_t* fromHost, uint16_t* fromPort, uint8_t* room, size_t roomBytes);

private:
    struct Batch;

    int ReadBatched(int socket, uint32_t* fromHost, uint16_t* fromPort, uint8_t* room, size_t roomBytes);
    int Refill(int socket);
    int EndOfRead();

    std::unique_ptr<Batch> _batch;
    const bool _markEnd;
    int _next = 0;
    int _count = 0;
    /// The last batch left the socket empty.
    bool _dry = false;
    bool _handedOut = false;
    bool _markHanded = false;
};

} // namespace Engine
