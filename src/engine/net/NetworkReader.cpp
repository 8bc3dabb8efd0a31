/*
 * Decodes a packet by taking its bytes from the front: each read ends up in ReadBytes, which
 * checks the length and shrinks `_rest`, so the other methods need no bounds checks of their own.
 */
#include "engine/net/NetworkReader.h"

#include "engine/net/NetworkWriter.h"
#include "engine/net/PackedNumber.h"

namespace Engine {

uint32_t NetworkReader::ReadPacked() {
    using namespace PackedNumber;
    const uint8_t mark = ReadByte();
    if (mark <= OneByteMax) return mark;
    // Bytes 242, 10 give 240 + (242 - 241) * 256 + 10 = 506.
    if (mark < ThreeBytesMark) return OneByteMax + (mark - TwoBytesFirstMark) * 256 + ReadByte();
    if (mark == ThreeBytesMark) {
        const auto bytes = ReadBytes(2);
        return TwoBytesMax + 1 + bytes[0] * 256 + bytes[1];
    }
    if (mark == FourBytesMark) {
        const auto bytes = ReadBytes(3);
        // Low byte first, while the two- and three-byte forms put the high byte first.
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16;
    }
    if (mark == FiveBytesMark) return ReadUInt32();
    throw MalformedPacket("a packed number is wider than 32 bits");
}

std::string NetworkReader::ReadText() {
    const size_t size = ReadUInt16();
    if (size > NetworkWriter::MaxTextBytes) throw MalformedPacket("a text is too long");
    const auto bytes = ReadBytes(size);
    return {bytes.begin(), bytes.end()};
}

std::span<const uint8_t> NetworkReader::ReadBytes(size_t count) {
    // Must come first: `first` with a count beyond the span's size is undefined.
    if (count > _rest.size()) throw MalformedPacket("it ends too soon");
    const auto bytes = _rest.first(count);
    _rest = _rest.subspan(count);
    return bytes;
}

} // namespace Engine
