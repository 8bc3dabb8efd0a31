/*
 * Hashes bytes with 128-bit FNV-1a and converts the result to and from hexadecimal text, which is
 * also its JSON form.
 */
#include "engine/assets/Hash128.h"

#include "base/Json.h"
#include "base/Text.h"

#include <bit>
#include <charconv>

/// FNV-1a.
Hash128 Hash128::Of(std::string_view data) {
    using Wide = unsigned __int128;
    constexpr Wide Prime = Wide{1} << 88 | 0x13B;
    Wide hash = Wide{0x6C62272E07BB0142} << 64 | 0x62B821756295C58D;
    // Bytes are taken as unsigned, since a negative char would flip the upper bits too; the
    // product wraps at 128 bits.
    for (const unsigned char byte : data) hash = (hash ^ byte) * Prime;
    return std::bit_cast<Hash128>(hash);
}

Hash128 Hash128::Parse(std::string_view text) {
    Hash128 hash;
    if (text.size() != hash.bytes.size() * 2) return {};
    for (const char* digits = text.data(); uint8_t& byte : hash.bytes) {
        // Both characters must be used up: "0x" stops after the 0 and gives the invalid hash.
        if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return {};
        digits += 2;
    }
    return hash;
}

std::string Hash128::ToString() const {
    return Text::ToHex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

Json ValueCodec<Hash128>::Write(const Hash128& value) {
    return value.ToString();
}
Hash128 ValueCodec<Hash128>::Read(const Json& json) {
    return Hash128::Parse(json.AsText());
}
