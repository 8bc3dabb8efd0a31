/*
 * Implements dates and time spans as counts of ticks, with parsing, formatting and a clock that
 * can be frozen or moved. A date counts from the start of year 1 and is checked against the end of
 * year 9999 when it is built. Calendar work goes through `std::chrono`, local offsets come from
 * the C library, and both parsers share `Scanner`, which notes a failure and lets the caller ask
 * once at the end. The clock's functions share one lock.
 */
#include "base/DateTime.h"

#include "base/Error.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include <fmt/core.h>
#include <utility>

namespace {

using namespace std::chrono;

constexpr int64_t DaysBeforeUnixEpoch = 719'162;
constexpr int64_t UnixEpochTicks = DaysBeforeUnixEpoch * TimeSpan::TicksPerDay;
// The last tick of the year 9999: the days of all 9999 years, less one tick.
constexpr int64_t MaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;
constexpr size_t FractionDigits = 7;

year_month_day CalendarDate(int64_t ticks) {
    return sys_days(days(ticks / TimeSpan::TicksPerDay - DaysBeforeUnixEpoch));
}

int64_t TimeTicks(int64_t hour, int64_t minute, int64_t second) {
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// Gives nothing for a field out of range or a day that its month lacks, so that parsers can refuse
// quietly and the constructor can throw.
std::optional<int64_t> CalendarTicks(int y, int m, int d, int hour, int minute, int second) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!within(y, 1, 9999) || !within(m, 1, 12) || !within(d, 1, 31)) return std::nullopt;
    if (!within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59)) return std::nullopt;
    const year_month_day date{year(y), month(m), day(d)};
    // 31 April passes the ranges above. Without this check, `sys_days` would count it on into 1
    // May.
    if (!date.ok()) return std::nullopt;
    return (sys_days(date).time_since_epoch().count() + DaysBeforeUnixEpoch) * TimeSpan::TicksPerDay +
           TimeTicks(hour, minute, second);
}

[[noreturn]] void ThrowOutOfRange() {
    throw Error(ErrorKind::OutOfRange, "The date is not between the years 1 and 9999");
}

// The offset depends on the moment because of daylight time, and the argument must be in UTC. It
// is positive east of Greenwich, and 0 when the system cannot convert the moment.
int64_t LocalOffsetTicks(int64_t utcTicks) {
    const std::time_t moment = (utcTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    std::tm local{};
    return localtime_r(&moment, &local) ? local.tm_gmtoff * TimeSpan::TicksPerSecond : 0;
}

/// Reads digits and separators; once anything fails to match, `Finished` is false.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _rest(text) {}

    bool Accept(char character) {
        if (!_rest.starts_with(character)) return false;
        _rest.remove_prefix(1);
        return true;
    }
    void Expect(char character) { _failed |= !Accept(character); }

    // Too few digits only set the flag, and reading goes on, so a value means nothing until
    // `Finished` has been asked. Digits beyond `maxDigits` stay for the next step, which usually
    // fails on them.
    int Number(size_t minDigits, size_t maxDigits) {
        int value = 0;
        size_t count = 0;
        for (; count < maxDigits && AtDigit(); ++count) value = value * 10 + TakeDigit();
        _failed |= count < minDigits;
        return value;
    }
    int NumberAfter(char separator) {
        Expect(separator);
        return Number(2, 2);
    }

    /// An optional fraction of a second, in ticks. Digits beyond a tick are dropped.
    int64_t Fraction() {
        if (!Accept('.')) return 0;
        _failed |= !AtDigit();
        int64_t ticks = 0;
        // For ".25" this adds 2 × 1,000,000 and 5 × 100,000, which is 2,500,000 ticks. After seven
        // digits the weight is 0, so further digits are consumed but add nothing.
        for (int64_t weight = TimeSpan::TicksPerSecond / 10; AtDigit(); weight /= 10) ticks += TakeDigit() * weight;
        return ticks;
    }

    bool Finished() const { return !_failed && _rest.empty(); }

private:
    bool AtDigit() const { return !_rest.empty() && _rest[0] >= '0' && _rest[0] <= '9'; }
    int TakeDigit() {
        const int digit = _rest[0] - '0';
        _rest.remove_prefix(1);
        return digit;
    }

    std::string_view _rest;
    bool _failed = false;
};

} // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    constexpr auto Limit = static_cast<double>(std::numeric_limits<int64_t>::max() / TicksPerMillisecond);
    // Written as a negation so that NaN, which fails every comparison, throws too. The limit keeps
    // the product below within 64 bits.
    if (!(std::fabs(milliseconds) < Limit)) throw Error(ErrorKind::Overflow, "The time span is too long");
    // Rounds to whole milliseconds: 1.6 becomes 2.
    return TimeSpan(std::llround(milliseconds) * TicksPerMillisecond);
}

// The sign is written once in front and each part without it. The fraction has either seven digits
// or is left out.
std::string TimeSpan::ToString() const {
    std::string text = _ticks < 0 ? "-" : "";
    if (Days() != 0) text += fmt::format("{}.", std::abs(Days()));
    text += fmt::format("{:02}:{:02}:{:02}", std::abs(Hours()), std::abs(Minutes()), std::abs(Seconds()));
    if (const int64_t fraction = _ticks % TicksPerSecond) text += fmt::format(".{:07}", std::abs(fraction));
    return text;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    Scanner scanner(text);
    const bool negative = scanner.Accept('-');
    int dayCount = 0;
    // Seven digits may be days, and 9,999,999 days still fit in 64 bits of ticks; eight digits
    // could overflow.
    int hour = scanner.Number(1, 7);
    // The first number is the hours unless a point follows. In "1.02:03:04" the 1 moves to
    // `dayCount` and `hour` becomes 2. Without days, "26:00:00" is refused below.
    if (scanner.Accept('.')) dayCount = std::exchange(hour, scanner.Number(1, 2));
    const int minute = scanner.NumberAfter(':');
    const int second = scanner.NumberAfter(':');
    const int64_t fraction = scanner.Fraction();
    if (!scanner.Finished() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const int64_t ticks = dayCount * TicksPerDay + TimeTicks(hour, minute, second) + fraction;
    return TimeSpan(negative ? -ticks : ticks);
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) ThrowOutOfRange();
}

// An impossible date becomes -1 tick, which the other constructor rejects.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(CalendarTicks(year, month, day, hour, minute, second).value_or(-1), kind) {}

DateTime DateTime::MaxValue() {
    return DateTime(MaxTicks);
}
DateTime DateTime::UnixEpoch() {
    return DateTime(UnixEpochTicks);
}
DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return UnixEpoch().AddSeconds(static_cast<double>(seconds));
}
DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(_ticks).day()));
}
int DateTime::DayOfWeek() const {
    // Day 0 was a Monday, hence the added 1, and Sunday is 0. For 1 January 1970, 719,163 % 7
    // gives 4, a Thursday.
    return static_cast<int>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Checked first so that the sum cannot overflow; the constructor then refuses a sum outside
    // the range, negative ones included.
    if (span.Ticks() > MaxTicks) ThrowOutOfRange();
    return DateTime(_ticks + span.Ticks(), _kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset needs a UTC moment, but only local time is known, so a first guess is refined
    // once. Where UTC-5 becomes UTC-4 at 07:00 UTC, local 03:30 is first looked up as if it were
    // UTC and gives -5, hence 08:30 UTC; there the offset is -4, and the result is 07:30.
    const int64_t offset = LocalOffsetTicks(_ticks - LocalOffsetTicks(_ticks));
    return DateTime(std::clamp<int64_t>(_ticks - offset, 0, MaxTicks));
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    // Clamped because the offset can carry a date near either end out of range, where the
    // constructor would throw.
    return DateTime(std::clamp<int64_t>(_ticks + LocalOffsetTicks(_ticks), 0, MaxTicks), DateTimeKind::Local);
}

std::string DateTime::ToString(std::string_view pattern) const {
    std::string text;
    for (size_t at = 0; at < pattern.size();) {
        const char letter = pattern[at];
        // A run of one letter is one field, and its length is the least width: at five past nine
        // "HH:mm" gives "09:05" and "H:mm" gives "9:05". A run of `f` cuts the fraction without
        // rounding.
        size_t run = std::min(pattern.find_first_not_of(letter, at), pattern.size()) - at;
        const auto number = [&](int value) { text += fmt::format("{:0{}}", value, run); };
        switch (letter) {
        case 'y': number(run <= 2 ? Year() % 100 : Year()); break;
        case 'M': number(Month()); break;
        case 'd': number(Day()); break;
        case 'H': number(Hour()); break;
        case 'm': number(Minute()); break;
        case 's': number(Second()); break;
        case 'f': text += fmt::format("{:07}", _ticks % TimeSpan::TicksPerSecond).substr(0, run); break;
        case '\\':
            text += pattern.substr(at + 1, 1);
            // Skips the backslash and the character it protects, whatever run was found above. A
            // backslash at the end adds nothing and ends the loop.
            run = 2;
            break;
        default: text.append(run, letter);
        }
        at += run;
    }
    return text;
}

// Stored records hold many dates, so this is written out rather than read from a pattern.
std::string DateTime::ToIso() const {
    // Written digit by digit: a stored player holds many dates, and a formatted pattern was most of their cost.
    const DateTime utc = ToUniversalTime();
    const year_month_day date = CalendarDate(utc._ticks);
    char text[] = "0000-00-00T00:00:00.0000000Z";
    // Fills `digits` places from right to left, ending just before `end`: `put(7, 3, 2)` writes
    // "03" at 5 and 6.
    const auto put = [&text](size_t end, int64_t value, size_t digits) {
        for (size_t at = end; at-- > end - digits; value /= 10) text[at] = static_cast<char>('0' + value % 10);
    };
    put(4, static_cast<int>(date.year()), 4);
    put(7, static_cast<unsigned>(date.month()), 2);
    put(10, static_cast<unsigned>(date.day()), 2);
    put(13, utc.Hour(), 2);
    put(16, utc.Minute(), 2);
    put(19, utc.Second(), 2);
    put(20 + FractionDigits, utc._ticks % TimeSpan::TicksPerSecond, FractionDigits);
    // The fraction loses its trailing zeros, and its point with them when nothing is left.
    size_t end = 20 + FractionDigits;
    while (text[end - 1] == '0') --end;
    // The loop stops at the point at the latest, so the zeros of the seconds stay: a whole second
    // ends in "00Z", half a second more in "00.5Z".
    if (text[end - 1] == '.') --end;
    return std::string(text, end) + 'Z';
}

// Without an offset the text is taken as UTC, with or without the `Z`. An offset is subtracted:
// "12:00:00+02:00" becomes 10:00 UTC.
std::optional<DateTime> DateTime::TryParseIso(std::string_view text) {
    Scanner scanner(text);
    const int y = scanner.Number(4, 4), m = scanner.NumberAfter('-'), d = scanner.NumberAfter('-');
    const int hour = scanner.NumberAfter('T'), minute = scanner.NumberAfter(':'), second = scanner.NumberAfter(':');
    int64_t extra = scanner.Fraction();
    if (const int sign = scanner.Accept('+') ? 1 : scanner.Accept('-') ? -1 : 0) {
        // Read in its own statement, since the order in which call arguments are evaluated is not
        // fixed and the hours must be consumed before the minutes.
        const int offsetHours = scanner.Number(2, 2);
        extra -= sign * TimeTicks(offsetHours, scanner.NumberAfter(':'), 0);
    } else {
        scanner.Accept('Z');
    }
    const auto ticks = CalendarTicks(y, m, d, hour, minute, second);
    // The range is tested here so that the constructor does not throw: midnight on the first day
    // of year 1 with "+01:00" falls before tick 0 and gives nothing.
    if (!scanner.Finished() || !ticks || *ticks + extra < 0 || *ticks + extra > MaxTicks) return std::nullopt;
    return DateTime(*ticks + extra);
}

namespace Clock {
namespace {

// Guards both values below, which together decide the time: the frozen moment, or else the
// system's, plus the shift.
std::mutex mutex;
std::optional<DateTime> frozen;
TimeSpan shift;

DateTime SystemNow() {
    using Ticks = duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return DateTime(UnixEpochTicks + duration_cast<Ticks>(system_clock::now().time_since_epoch()).count());
}

} // namespace

DateTime UtcNow() {
    const std::scoped_lock lock(mutex);
    // The shift applies to a frozen clock too: frozen at noon and advanced by an hour, it stays at
    // 13:00.
    return (frozen ? *frozen : SystemNow()) + shift;
}

DateTime Now() {
    return UtcNow().ToLocalTime();
}

void Freeze(DateTime utc) {
    const std::scoped_lock lock(mutex);
    frozen = utc.ToUniversalTime();
    // An earlier shift is dropped, so the clock shows exactly the given moment.
    shift = {};
}

void Advance(TimeSpan span) {
    const std::scoped_lock lock(mutex);
    // Shifts add up, and a negative span moves the clock back.
    shift += span;
}

void Release() {
    const std::scoped_lock lock(mutex);
    frozen.reset();
    shift = {};
}

} // namespace Clock
