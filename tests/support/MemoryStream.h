/*
 * Serves text held elsewhere as a stream, used up from the front, and drops what is written.
 */
#pragma once
#include "platform/sockets/ByteStream.h"

/// Bytes to read, and nowhere to write.
class MemoryStream final : public Platform::ByteStream {
public:
    // The bytes are not copied, so they must outlive the stream.
    explicit MemoryStream(std::string_view bytes) : _rest(bytes) {}

    // "hello" read into a three-byte buffer gives 3, then 2, then 0 for the end.
    size_t Read(std::span<char> buffer) override {
        const size_t count = _rest.copy(buffer.data(), buffer.size());
        _rest.remove_prefix(count);
        return count;
    }
    void Write(std::string_view) override {}
    void Close() override {}

private:
    std::string_view _rest;
};
