/*
 * Turns colour text into a Color, and a Color back into hex digits or a packed integer. Names and
 * hex digits both pass through one 32-bit value with red in the highest byte, the opposite byte
 * order to Packed.
 */
#include "engine/math/Color.h"

#include "base/Text.h"

#include <algorithm>
#include <charconv>

#include <fmt/core.h>

namespace {

// Names must be lower case here, because the text is lowered before the comparison.
constexpr std::pair<std::string_view, uint32_t> NamedColors[] = {
    {"white", 0xFFFFFFFF},  {"black", 0x000000FF},   {"clear", 0x00000000},     {"grey", 0x808080FF},
    {"red", 0xFF0000FF},    {"green", 0x008000FF},   {"lime", 0x00FF00FF},      {"blue", 0x0000FFFF},
    {"yellow", 0xFFFF00FF}, {"orange", 0xFFA500FF},  {"purple", 0x800080FF},    {"silver", 0xC0C0C0FF},
    {"cyan", 0x00FFFFFF},   {"magenta", 0xFF00FFFF}, {"lightblue", 0xADD8E6FF},
};

Color FromRgba(uint32_t rgba) {
    return Color::FromBytes(rgba >> 24, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF);
}

// Out-of-range channels saturate and NaN gives 0, as it fails the comparison. 0.5 becomes 127.5,
// which rounds to 128.
uint32_t ToByte(float channel) {
    return channel > 0 ? static_cast<uint32_t>(std::lround(std::fmin(channel, 1.0f) * 255)) : 0;
}

} // namespace

std::optional<Color> Color::TryParse(std::string_view text) {
    if (!text.starts_with('#')) {
        const std::string wanted = Text::ToLower(text);
        for (const auto& [name, rgba] : NamedColors)
            if (name == wanted) return FromRgba(rgba);
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::string digits;
    // Short forms double each digit: "#F80" becomes FF8800, then gains FF as its alpha.
    for (const char digit : text) digits.append(text.size() <= 4 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "FF";
    uint32_t rgba = 0;
    const char* end = digits.data() + digits.size();
    // Eight hex digits fill 32 bits exactly, so overflow cannot occur; stopping before the end
    // means a character was not a hex digit.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, rgba, 16).ptr != end) return std::nullopt;
    return FromRgba(rgba);
}

std::string Color::ToHexRgb() const {
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b));
}
std::string Color::ToHexRgba() const {
    return fmt::format("{}{:02X}", ToHexRgb(), ToByte(a));
}
uint32_t Color::Packed() const {
    return ToByte(r) | ToByte(g) << 8 | ToByte(b) << 16 | ToByte(a) << 24;
}
