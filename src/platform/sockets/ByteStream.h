#pragma once
#include <span>
#include <string_view>

namespace Platform {

/// A blocking stream. One thread may read while others write or close. Failures throw.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    /// At least one byte; none at the end of the stream.
    virtual size_t Read(std::span<char> buffer) = 0;
    virtual void Write(std::string_view bytes) = 0;
    /// Ends whatever is waiting on it.
    virtual void Close() = 0;
};

} // namespace Platform
