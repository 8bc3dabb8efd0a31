#include "core/utils/Dates.h"

#include "base/Fields.h"

#include <fmt/core.h>

namespace Utils {

DESCRIBE(TimeSpanWrapper, FIELDS(_days, _hours, _minutes, _seconds, _milliseconds))
DESCRIBE(DateTimeWrapper, FIELDS(_year, _month, _day, _hour, _minute, _second, _millisecond))

std::string SerializeToDateTimeUTC(DateTime date) {
    const std::string text = date.ToString("yyyy-MM-dd\\THH:mm:ss.fffffff");
    if (date.Kind() != DateTimeKind::Local) return date.Kind() == DateTimeKind::Utc ? text + "Z" : text;
    const TimeSpan offset = date - date.ToUniversalTime();
    return fmt::format("{}{}{:02}:{:02}", text, offset < TimeSpan() ? '-' : '+', std::abs(offset.Hours()),
                       std::abs(offset.Minutes()));
}

std::optional<DateTime> TryParseDateTimeUTC(std::string_view text) {
    constexpr size_t fractionStart = 20, zoneStart = 27;
    const bool hasSevenDigitFraction =
        text.size() >= zoneStart && text[fractionStart - 1] == '.' &&
        std::min(text.find_first_not_of("0123456789", fractionStart), text.size()) == zoneStart;
    if (!hasSevenDigitFraction) return std::nullopt;

    const auto date = DateTime::TryParseIso(text);
    if (date && text.size() == zoneStart) return DateTime(date->Ticks(), DateTimeKind::Unspecified);
    return date;
}

DateTime ConvertFromDateTimeUTC(std::string_view text) {
    if (const auto date = TryParseDateTimeUTC(text)) return *date;
    throw Error(ErrorKind::Format, "Not a round-trip date: " + std::string(text));
}

TimeSpan TimeSpanWrapper::ToTimeSpan() const {
    return TimeSpan::FromDays(_days) + TimeSpan::FromHours(_hours) + TimeSpan::FromMinutes(_minutes) +
           TimeSpan::FromSeconds(_seconds) + TimeSpan::FromMilliseconds(_milliseconds);
}

void TimeSpanWrapper::SetFromTimeSpan(TimeSpan span) {
    _days = span.Days();
    _hours = span.Hours();
    _minutes = span.Minutes();
    _seconds = span.Seconds();
    _milliseconds = span.Milliseconds();
}

DateTime DateTimeWrapper::ToDateTime() const {
    return DateTime(_year, _month, _day, _hour, _minute, _second, DateTimeKind::Unspecified)
        .AddMilliseconds(_millisecond);
}

} // namespace Utils
