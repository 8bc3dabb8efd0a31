#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

/// Builds the bytes of a match message. Numbers are little-endian. `NetworkReader` mirrors it.
class NetworkWriter {
public:
    static constexpr size_t MaxTextBytes = 32767;

    NetworkWriter() = default;
    NetworkWriter(const NetworkWriter&) = default;
    NetworkWriter& operator=(const NetworkWriter&) = default;
    NetworkWriter(NetworkWriter&& other) noexcept
        : _bytes(std::move(other._bytes)), _size(std::exchange(other._size, 0)) {}
    NetworkWriter& operator=(NetworkWriter&& other) noexcept {
        if (this != &other) {
            _bytes = std::move(other._bytes);
            _size = std::exchange(other._size, 0);
        }
        return *this;
    }

    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteByte(uint8_t value) { *Claim(1) = value; }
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
    void WriteBytes(std::span<const uint8_t> bytes) {
        if (!bytes.empty()) std::memcpy(Claim(bytes.size()), bytes.data(), bytes.size());
    }

    /// Writes each value by its type: a number in its own width, an enumeration in four bytes, a text, a vector or a
    /// rotation as its floats, a message through its `void Serialize(NetworkWriter&) const`.
    template <class... Values> void Write(const Values&... values) { (WriteOne(values), ...); }

    std::span<const uint8_t> Bytes() const { return {_bytes.data(), _size}; }
    size_t Size() const { return _size; }

private:
    /// Most messages fit in this, which the first write sets aside instead of growing a byte at a time.
    static constexpr size_t FirstCapacity = 128;

    /// Where the next `count` bytes go, which the caller writes. A message is written a few bytes at a time, a state
    /// some twenty times each frame, so each write is a copy into room already there.
    uint8_t* Claim(size_t count) {
        if (_size + count > _bytes.size()) Grow(count);
        return _bytes.data() + std::exchange(_size, _size + count);
    }
    void Grow(size_t more);

    template <class T> void WriteOne(const T& value) {
        if constexpr (requires { value.Serialize(*this); }) {
            value.Serialize(*this);
        } else if constexpr (std::same_as<T, bool>) {
            WriteBool(value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::memcpy(Claim(sizeof value), &value, sizeof value);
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

    /// Its room: the first `_size` bytes are written.
    std::vector<uint8_t> _bytes;
    size_t _size = 0;
};

} // namespace Engine
