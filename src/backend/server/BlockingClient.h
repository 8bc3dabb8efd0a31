#pragma once
#include "base/Json.h"

#include <deque>
#include <filesystem>
#include <memory>

namespace Backend {

/// A plain connection to a back end that waits for each answer: for the operator's commands, tests and benchmarks.
class BlockingClient {
public:
    /// Throws `Io` when it cannot connect, or the server's certificate is not of that authority. From the local
    /// address `from` when one is named.
    BlockingClient(const std::string& address, const std::filesystem::path& authority, const std::string& from = {});
    ~BlockingClient();

    /// The answer's body. Throws `Refusal` for an error answer and `Io` when the connection ends or stays silent.
    Json Call(std::string_view route, Json body = Json::Object());
    /// The body of the next push on this route.
    Json AwaitPush(std::string_view route);
    /// Whether a push on this route has come with the answers so far, without waiting for one.
    bool HasPush(std::string_view route) const;
    /// Bytes as they are, without a frame around them.
    void SendRaw(std::string_view bytes);

private:
    class Stream;

    Json NextFrame();

    std::unique_ptr<Stream> _stream;
    std::deque<Json> _pushes;
    int _lastId = 0;
};

} // namespace Backend
