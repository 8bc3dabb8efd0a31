#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Vexlo::Core {

/// Bytes, or none for a plain document.
using SaveKey = std::optional<std::string>;

/// Wraps a stream that it does not own: enciphers what passes when it has a key, and sums the bytes as stored.
class SaveStream {
public:
    /// The CRC-32 of IEEE 802.3.
    class Crc32 {
    public:
        void Add(std::string_view bytes);
        uint32_t Value() const { return _value; }

    private:
        uint32_t _value = 0;
    };

    class Rc4 {
    public:
        explicit Rc4(std::string_view key) { SetKey(key); }

        void SetKey(std::string_view key);
        /// Rewinds the indices; the state is kept.
        void Reset() { _x = _y = 0; }
        uint8_t GetNextMask();
        void ProcessInPlace(std::span<char> bytes);

    private:
        std::array<uint8_t, 256> _state{};
        uint8_t _x = 0;
        uint8_t _y = 0;
    };

    explicit SaveStream(std::iostream& decoratedStream, const SaveKey& key = std::nullopt);

    /// Enciphers `buffer` in place.
    void Write(std::span<char> buffer);
    /// Gives the count read.
    size_t Read(std::span<char> buffer);
    void Flush();

    int64_t Length() const;
    int64_t Position() const;
    void SetPosition(int64_t position);

    uint32_t Crc() const { return _crc32.Value(); }
    /// Of the bytes from the stream's position to its end; the position is restored.
    static uint32_t GetCrc(std::iostream& stream);
    static uint32_t GetCrc(std::string_view text);

private:
    std::iostream& _decoratedStream;
    Crc32 _crc32;
    std::optional<Rc4> _rc4;
};

} // namespace Vexlo::Core
