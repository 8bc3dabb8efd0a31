#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace Engine {

/// Lines of text over a connected stream socket, which it owns.
class LineSocket {
public:
    explicit LineSocket(int descriptor) : _descriptor(descriptor) {}
    ~LineSocket();

    /// Safe on any thread. A line to a peer that has gone is lost.
    void Write(std::string line);
    /// Nothing when no whole line came within the limit, or the peer has gone.
    std::optional<std::string> Read(std::chrono::milliseconds limit);
    bool IsClosed() const { return _closed; }

private:
    int _descriptor;
    std::string _received;
    bool _closed = false;
    std::mutex _writing;
};

} // namespace Engine
