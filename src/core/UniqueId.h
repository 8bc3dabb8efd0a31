#pragma once
#include "base/Described.h"

#include <array>
#include <compare>
#include <cstdint>
#include <fmt/core.h>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {
class NetworkReader;
class NetworkWriter;
} // namespace Engine

/// The 128-bit identifier of every item, player, clan, order and match, laid out as in RFC 4122.
/// Ids order like their texts. A default-constructed id is `Empty`.
class UniqueId {
public:
    static constexpr std::size_t Size = 16;
    /// The big-endian form: the bytes in the order of the text.
    using Bytes = std::array<std::uint8_t, Size>;

    static const UniqueId Empty;
    static const UniqueId NamespaceDNS;
    static const UniqueId NamespaceURL;
    static const UniqueId NamespaceOID;
    static const UniqueId NamespaceX500;

    constexpr UniqueId() = default;
    constexpr explicit UniqueId(const Bytes& bytes) : _bytes(bytes) {}
    UniqueId(std::uint32_t a, std::uint16_t b, std::uint16_t c, std::uint8_t d, std::uint8_t e, std::uint8_t f,
             std::uint8_t g, std::uint8_t h, std::uint8_t i, std::uint8_t j, std::uint8_t k);

    /// Reads the big-endian form from the first 16 bytes; fewer is an argument error.
    static UniqueId FromBytes(std::span<const std::uint8_t> bytes);
    static UniqueId FromBytes(std::span<const std::uint8_t> bytes, unsigned version);

    /// Reads 32 digits, plain or dashed. Anything before the first hexadecimal digit and after the last is ignored.
    /// Raises a format error. Usable in constants: `constexpr UniqueId Id = UniqueId::Parse("...")`.
    static constexpr UniqueId Parse(std::string_view text);
    static std::optional<UniqueId> TryParse(std::string_view text);

    // The generators may be called from any thread.
    /// Random (version 4), from the cryptographic generator.
    static UniqueId Generate();
    /// Time-based (version 1).
    static UniqueId GenerateSequential();
    /// Name-based (version 5): the same for every call and every peer.
    static UniqueId GenerateName(const UniqueId& namespaceId, std::string_view name);

    /// 36 characters, lower case, 8-4-4-4-12.
    std::string ToString() const;
    constexpr const Bytes& ToByteArray() const { return _bytes; }
    /// Writes the big-endian form at `offset` and returns 16.
    std::size_t GetBytes(std::span<std::uint8_t> data, std::size_t offset) const;

    /// The match-network form, whose first three fields are little-endian: `writer.Write(id)`, `reader.Read(id)`.
    void Serialize(Engine::NetworkWriter& writer) const;
    void Deserialize(Engine::NetworkReader& reader);

    // The fields of RFC 4122: time low, mid and high; clock sequence high and low; then the node.
    std::uint32_t A() const;
    std::uint16_t B() const;
    std::uint16_t C() const;
    std::uint8_t D() const { return _bytes[8]; }
    std::uint8_t E() const { return _bytes[9]; }
    std::span<const std::uint8_t, 6> Node() const { return std::span(_bytes).last<6>(); }

    /// 0 unless the id has the variant bits of RFC 4122.
    unsigned Version() const;
    void SetVersion(unsigned version);

    constexpr bool IsEmpty() const { return *this == UniqueId(); }
    /// -1, 0 or 1.
    int CompareTo(const UniqueId& other) const;
    std::int32_t GetHashCode() const;
    constexpr auto operator<=>(const UniqueId&) const = default;

    /// Orders time-based ids by their time; any other id is a format error.
    struct SequentialComparer {
        static int Compare(const UniqueId& x, const UniqueId& y);
        bool operator()(const UniqueId& x, const UniqueId& y) const { return Compare(x, y) < 0; }
    };

private:
    [[noreturn]] static void FailToParse(const char* reason);
    static constexpr bool IsHex(char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    }
    static constexpr int HexToNumber(char ch) {
        if (!IsHex(ch)) FailToParse("Not a hex character");
        return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
    }
    static constexpr bool DashPrecedes(std::size_t byte) { return byte == 4 || byte == 6 || byte == 8 || byte == 10; }

    Bytes _bytes{};
};

DECLARE_VALUE_CODEC(UniqueId);

constexpr UniqueId UniqueId::Parse(std::string_view text) {
    while (!text.empty() && !IsHex(text.front())) text.remove_prefix(1);
    const bool dashed = text.size() >= 36 && text[8] == '-' && text[13] == '-' && text[18] == '-' && text[23] == '-';
    if (text.size() < 2 * Size) FailToParse("Unrecognized format");

    Bytes bytes{};
    for (std::size_t byte = 0; byte < Size; ++byte) {
        if (dashed && DashPrecedes(byte)) text.remove_prefix(1);
        bytes[byte] = static_cast<std::uint8_t>(16 * HexToNumber(text[0]) + HexToNumber(text[1]));
        text.remove_prefix(2);
    }
    return UniqueId(bytes);
}

inline constexpr UniqueId UniqueId::Empty{};
inline constexpr UniqueId UniqueId::NamespaceDNS = Parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
inline constexpr UniqueId UniqueId::NamespaceURL = Parse("6ba7b811-9dad-11d1-80b4-00c04fd430c8");
inline constexpr UniqueId UniqueId::NamespaceOID = Parse("6ba7b812-9dad-11d1-80b4-00c04fd430c8");
inline constexpr UniqueId UniqueId::NamespaceX500 = Parse("6ba7b814-9dad-11d1-80b4-00c04fd430c8");

template <>
struct std::hash<UniqueId> {
    std::size_t operator()(const UniqueId& id) const { return static_cast<std::uint32_t>(id.GetHashCode()); }
};

template <>
struct fmt::formatter<UniqueId> {
    constexpr auto parse(format_parse_context& context) { return context.begin(); }
    auto format(const UniqueId& id, format_context& context) const {
        auto out = context.out();
        for (const char character : id.ToString()) *out++ = character;
        return out;
    }
};
