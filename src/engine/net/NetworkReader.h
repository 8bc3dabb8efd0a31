#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

/// The multiplayer layer answers this by dropping the packet with a warning. A message's `Deserialize` may throw it
/// too, for a value that makes no sense.
class MalformedPacket : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads what `NetworkWriter` wrote, from bytes that must outlive it. Reading past the end throws `MalformedPacket`.
class NetworkReader {
public:
    explicit NetworkReader(std::span<const uint8_t> bytes) : _rest(bytes) {}

    /// Only 1 is true.
    bool ReadBool() { return ReadByte() == 1; }
    uint8_t ReadByte() { return Read<uint8_t>(); }
    int16_t ReadInt16() { return Read<int16_t>(); }
    uint16_t ReadUInt16() { return Read<uint16_t>(); }
    int32_t ReadInt32() { return Read<int32_t>(); }
    uint32_t ReadUInt32() { return Read<uint32_t>(); }
    float ReadFloat() { return Read<float>(); }
    uint32_t ReadPacked();
    std::string ReadText();
    std::span<const uint8_t> ReadBytes(size_t count);

    /// Fills each value by its type, as `NetworkWriter::Write` wrote it; a message through its
    /// `void Deserialize(NetworkReader&)`.
    template <class... Values> void Read(Values&... values)
        requires(sizeof...(Values) > 0)
    {
        (ReadOne(values), ...);
    }

    template <class T> T Read() {
        T value{};
        ReadOne(value);
        return value;
    }

    size_t Remaining() const { return _rest.size(); }

private:
    template <class T> void ReadOne(T& value) {
        if constexpr (requires { value.Deserialize(*this); }) {
            value.Deserialize(*this);
        } else if constexpr (std::same_as<T, bool>) {
            value = ReadBool();
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::memcpy(&value, ReadBytes(sizeof value).data(), sizeof value);
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(ReadInt32());
        } else if constexpr (std::same_as<T, std::string>) {
            value = ReadText();
        } else {
            Read(value.x, value.y);
            if constexpr (requires { value.z; }) Read(value.z);
            if constexpr (requires { value.w; }) Read(value.w);
        }
    }

    std::span<const uint8_t> _rest;
};

} // namespace Engine
