#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

/// Builds the bytes of a match message. Numbers are little-endian. `NetworkReader` mirrors it.
class NetworkWriter {
public:
    static constexpr size_t MaxTextBytes = 32767;

    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteByte(uint8_t value) {
        MakeRoom(1);
        _bytes.push_back(value);
    }
    void WriteInt16(int16_t value) { Write(value); }
    void WriteUInt16(uint16_t value) { Write(value); }
    void WriteInt32(int32_t value) { Write(value); }
    void WriteUInt32(uint32_t value) { Write(value); }
    void WriteFloat(float value) { Write(value); }
    /// One to five bytes, fewer for smaller values. A signed value travels as its bit pattern.
    void WritePacked(uint32_t value);
    /// A 16-bit byte count, then UTF-8. Throws when the text is longer than `MaxTextBytes`.
    void WriteText(std::string_view text);
    /// The bytes alone, with no count.
    void WriteBytes(std::span<const uint8_t> bytes);

    /// Writes each value by its type: a number in its own width, an enumeration in four bytes, a text, a vector or a
    /// rotation as its floats, a message through its `void Serialize(NetworkWriter&) const`.
    template <class... Values> void Write(const Values&... values) { (WriteOne(values), ...); }

    std::span<const uint8_t> Bytes() const { return _bytes; }
    size_t Size() const { return _bytes.size(); }

private:
    /// Most messages fit in this, which the first write sets aside instead of growing a byte at a time.
    static constexpr size_t FirstCapacity = 128;

    void MakeRoom(size_t more) {
        if (_bytes.size() + more > _bytes.capacity()) Grow(more);
    }
    void Grow(size_t more);

    template <class T> void WriteOne(const T& value) {
        if constexpr (requires { value.Serialize(*this); }) {
            value.Serialize(*this);
        } else if constexpr (std::same_as<T, bool>) {
            WriteBool(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            WriteBytes({reinterpret_cast<const uint8_t*>(&value), sizeof value});
        } else if constexpr (std::is_enum_v<T>) {
            WriteInt32(static_cast<int32_t>(value));
        } else if constexpr (std::convertible_to<T, std::string_view>) {
            WriteText(value);
        } else {
            Write(value.x, value.y);
            if constexpr (requires { value.z; }) Write(value.z);
            if constexpr (requires { value.w; }) Write(value.w);
        }
    }

    std::vector<uint8_t> _bytes;
};

} // namespace Engine
