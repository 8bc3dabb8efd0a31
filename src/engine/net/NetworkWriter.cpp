/*
 * Writes the parts of a message whose length depends on the value, and enlarges the buffer when
 * Claim in the header finds too little room.
 */
#include "engine/net/NetworkWriter.h"

#include "engine/net/PackedNumber.h"

#include <algorithm>
#include <bit>
#include <fmt/core.h>
#include <stdexcept>

namespace Engine {

static_assert(std::endian::native == std::endian::little, "numbers are copied to the wire as they lie in memory");

void NetworkWriter::WritePacked(uint32_t value) {
    using namespace PackedNumber;
    if (value <= OneByteMax) {
        WriteByte(value);
    } else if (value <= TwoBytesMax) {
        // 506 is 266 above 240, and 266 = 1 * 256 + 10, so it becomes the bytes 242, 10.
        WriteByte((value - OneByteMax) / 256 + TwoBytesFirstMark);
        WriteByte((value - OneByteMax) % 256);
    } else if (value <= ThreeBytesMax) {
        WriteByte(ThreeBytesMark);
        WriteByte((value - TwoBytesMax - 1) / 256);
        WriteByte((value - TwoBytesMax - 1) % 256);
    } else if (value <= FourBytesMax) {
        WriteByte(FourBytesMark);
        WriteUInt16(value & 0xFFFF);
        WriteByte(value >> 16);
    } else {
        WriteByte(FiveBytesMark);
        WriteUInt32(value);
    }
}

void NetworkWriter::WriteText(std::string_view text) {
    // Checked before the count is written, so a throw adds nothing to the message.
    if (text.size() > MaxTextBytes)
        throw std::length_error(fmt::format("A text of {} bytes is too long for a message", text.size()));
    WriteUInt16(text.size());
    WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void NetworkWriter::Grow(size_t more) {
    // The vector's size is the room, not the length written. With 120 of 128 bytes used and 300
    // more wanted, doubling gives only 256, so the sum, 420, wins.
    _bytes.resize(std::max({FirstCapacity, 2 * _bytes.size(), _size + more}));
}

} // namespace Engine
