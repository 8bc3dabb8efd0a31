#include "core/utils/TextFormats.h"

#include "base/Format.h"
#include "base/Text.h"
#include "core/localization/GlobalLocalization.h"
#include "engine/math/Color.h"

namespace Utils {
namespace {

constexpr int64_t Kibi = 1024;

std::string Grouped(int number) {
    return ::FormatNumber(number, "#,##0");
}

struct TimeUnit {
    int amount;
    std::string abbreviation;

    std::string ToString() const { return std::to_string(amount) + abbreviation; }
};

/// From the largest unit that the span reaches down to the second.
std::vector<TimeUnit> CountdownUnits(TimeSpan span) {
    span += TimeSpan::FromMilliseconds(999);
    std::vector<TimeUnit> units;
    if (span.TotalDays() >= 1) units.push_back({span.Days(), GlobalLocalization::DaysAbbreviation()});
    if (span.TotalHours() >= 1) units.push_back({span.Hours(), GlobalLocalization::HoursAbbreviation()});
    if (span.TotalMinutes() >= 1) units.push_back({span.Minutes(), GlobalLocalization::MinutesAbbreviation()});
    units.push_back({span.Seconds(), GlobalLocalization::SecondsAbbreviation()});
    return units;
}

} // namespace

std::string FormatNumber(int number) {
    return Text::Replace(Grouped(number), ",", ".");
}

std::string FormatNumberSpace(int number) {
    return Text::Replace(Grouped(number), ",", " ");
}

std::string FormatNumberGrouped(int number) {
    return Text::Replace(Grouped(number), ",", GlobalLocalization::GroupSeparator());
}

std::string MinifyLong(int number) {
    if (number == std::numeric_limits<int>::max()) return "2B";
    if (number >= 100'000'000) return Grouped(number / 1'000'000) + "M";
    if (number >= 100'000) return Grouped(number / 1000) + "K";
    return Grouped(number);
}

std::string ConvertToTimer(float seconds) {
    const int whole = static_cast<int>(seconds);
    return whole < 60 ? std::to_string(whole % 60) : Format("{0}:{1:00}", whole / 60, whole % 60);
}

std::string FormatBytes(int64_t done, int64_t total) {
    if (done < 0 || total < 0) return {};
    const auto inUnitsOf = [](int64_t bytes, int64_t unit) {
        return static_cast<double>(bytes / (unit / Kibi)) / Kibi;
    };
    const auto format = [&](std::string_view pattern, int64_t unit) {
        return Format(pattern, inUnitsOf(done, unit), inUnitsOf(total, unit));
    };
    if (total < Kibi / 2) return Format("{0} / {1} B", done, total);
    if (total < Kibi * Kibi / 2) return format("{0:0.00} / {1:0.0} KB", Kibi);
    if (total < Kibi * Kibi * Kibi / 2) return format("{0:0.00} / {1:0.00} MB", Kibi * Kibi);
    return format("{0:0.00} / {1:0.00} GB", Kibi * Kibi * Kibi);
}

std::string FormatTimeSpan(TimeSpan span) {
    const std::vector<TimeUnit> units = CountdownUnits(span);
    std::string text;
    for (const TimeUnit& unit : units)
        if (unit.amount != 0 || units.size() == 1) text += unit.ToString() + (&unit == &units.back() ? "" : " ");
    return text;
}

std::string FormatTimeSpanShorter(TimeSpan span) {
    const std::vector<TimeUnit> units = CountdownUnits(span);
    const bool showSecondUnit = units.size() > 1 && units[1].amount != 0;
    return showSecondUnit ? units[0].ToString() + " " + units[1].ToString() : units[0].ToString();
}

std::string Capitalize(std::string_view text) {
    std::string result;
    bool inWord = false;
    for (const char32_t character : Text::Decode(Text::ToLower(text))) {
        result += inWord ? Text::Encode(character) : Text::ToUpper(Text::Encode(character));
        inWord = Text::IsLetter(character) || (inWord && (character == U'\'' || Text::IsDigit(character)));
    }
    return result;
}

std::optional<std::string> NullIfEmpty(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

uint8_t ToByte(float fraction) {
    return fraction > 0 ? static_cast<uint8_t>(std::min(fraction, 1.0f) * 255) : 0;
}

std::string ToHex(const Color& color) {
    return Format("#{0:X2}{1:X2}{2:X2}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

} // namespace Utils
