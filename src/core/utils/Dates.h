#pragma once
#include "base/DateTime.h"
#include "base/Described.h"

namespace Utils {

/// The round-trip form, 2019-03-05T10:20:30.5000000, then "Z" for a universal date or the offset for a local one.
std::string SerializeToDateTimeUTC(DateTime date);
/// Reads exactly that form. A text with a zone gives a universal date.
std::optional<DateTime> TryParseDateTimeUTC(std::string_view text);
/// Throws `Format`.
DateTime ConvertFromDateTimeUTC(std::string_view text);

/// A span that content writes unit by unit.
class TimeSpanWrapper {
    DESCRIBED(TimeSpanWrapper)

public:
    TimeSpan ToTimeSpan() const;
    operator TimeSpan() const { return ToTimeSpan(); }
    void SetFromTimeSpan(TimeSpan span);

private:
    int _days = 0, _hours = 0, _minutes = 0, _seconds = 0, _milliseconds = 0;
};

/// A date that content writes unit by unit.
class DateTimeWrapper {
    DESCRIBED(DateTimeWrapper)

public:
    /// Of unspecified kind.
    DateTime ToDateTime() const;
    operator DateTime() const { return ToDateTime(); }

private:
    int _year = 1, _month = 1, _day = 1, _hour = 0, _minute = 0, _second = 0, _millisecond = 0;
};

} // namespace Utils

/// Unix time. A local date counts from 1970 on the local clock, unconverted.
namespace Vexlo::DateTimeExtensions {

inline DateTime FromEpoch(int64_t seconds) {
    return DateTime::FromUnixSeconds(seconds);
}
inline int64_t ToMillis(DateTime date) {
    return date.UnixMilliseconds();
}
inline int64_t ToEpoch(DateTime date) {
    return date.UnixSeconds();
}

} // namespace Vexlo::DateTimeExtensions
