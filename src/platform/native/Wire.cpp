#include "platform/native/Wire.h"

#include "base/Error.h"

namespace Platform::Wire {
namespace {

constexpr size_t LengthSize = 4;

} // namespace

std::string Frame(std::string_view payload) {
    if (payload.size() > MaxFrameSize) throw Error(ErrorKind::Argument, "The message is too large for a frame");
    std::string frame;
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>(payload.size() >> shift));
    return frame.append(payload);
}

std::optional<std::string> FrameReader::Next() {
    if (_buffer.size() < LengthSize) return std::nullopt;
    size_t length = 0;
    for (size_t i = 0; i < LengthSize; ++i) length = length << 8 | static_cast<unsigned char>(_buffer[i]);
    if (length > MaxFrameSize) throw Error(ErrorKind::Format, "The frame is too large");
    if (_buffer.size() < LengthSize + length) return std::nullopt;

    std::string payload = _buffer.substr(LengthSize, length);
    _buffer.erase(0, LengthSize + length);
    return payload;
}

} // namespace Platform::Wire
