#pragma once
#include "base/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

struct Color;

/// How counts, countdowns, sizes and colours are written for the player.
namespace Utils {

/// 1.234.567
std::string FormatNumber(int number);
/// 1 234 567
std::string FormatNumberSpace(int number);
/// 1,234,567 in English: grouped as the player's language groups digits.
std::string FormatNumberGrouped(int number);
/// 99,999, then 100K, and from a hundred million 100M.
std::string MinifyLong(int number);
/// "59" under a minute, else "3:07".
std::string ConvertToTimer(float seconds);
/// "0.25 / 1.50 MB", in the unit that suits the total. Empty when either count is negative.
std::string FormatBytes(int64_t done, int64_t total);

/// "1h 2m 5s" in the player's language. A part of a second counts as a whole one; zero units are left out, and the
/// text ends in a blank unless its last unit is the second.
std::string FormatTimeSpan(TimeSpan span);
/// The largest unit and the next: "1h 2m".
std::string FormatTimeSpanShorter(TimeSpan span);

/// Lower case, with a capital at the start of each word.
std::string Capitalize(std::string_view text);
std::optional<std::string> NullIfEmpty(std::string_view text);

/// 0 to 1 as 0 to 255, truncated.
uint8_t ToByte(float fraction);
/// "#RRGGBB"
std::string ToHex(const Color& color);

} // namespace Utils
