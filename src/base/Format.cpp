/*
 * Turns numbers into text and text into numbers, and fills composite patterns. A number to be
 * formatted mostly becomes a Decimal, is rounded on its decimal digits, and is written by LayOut
 * according to a Layout that the format string determines. FormatList cuts a pattern into items,
 * and FormatItem passes each item's format through FormatArgument::ToString to FormatNumber.
 * Parsing of numbers goes through TryParseNumber, which the formatting side also uses for
 * precisions, indexes and exponents.
 */
#include "base/Format.h"

#include "base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <cstdint>
#include <fmt/core.h>
#include <utility>

namespace {

constexpr int FloatDigits = 7, DoubleDigits = 15, IntegerDigits = 19;

/// A number as decimal digits: 0.`digits` times ten to the `point`. Rounding these, rather than the binary value, is
/// what makes 2.675 give "2.68".
struct Decimal {
    bool negative = false;
    std::string digits;
    // Where the decimal point falls, counted from the front of `digits`: 1234.5 is "12345" with
    // point 4, and 0.05 is "5" with point -1.
    int point = 0;

    /// From "-1.250e+03".
    static Decimal FromScientific(std::string_view text) {
        Decimal number{.negative = text.starts_with('-')};
        const size_t mark = text.find('e');
        for (const char digit : text.substr(0, mark))
            if (digit != '-' && digit != '.') number.digits += digit;
        // Scientific text has one digit before its point and this form has none, hence the 1:
        // "-1.250e+03" gives "125" and point 4. ParseInt accepts the plus sign of the exponent.
        number.point = ParseInt(text.substr(mark + 1)) + 1;
        number.Tidy();
        return number;
    }

    static Decimal FromInteger(int64_t value) {
        // The comparison doubles as the offset that skips the minus sign. Taking the text first
        // avoids negating the lowest int64_t, which would overflow.
        Decimal number{value < 0, std::to_string(value).substr(value < 0)};
        number.point = static_cast<int>(number.digits.size());
        number.Tidy();
        return number;
    }

    // Keeps the form unique: no trailing zeros, and zero is empty digits, point 0 and no sign. A
    // value that rounds to nothing thus loses its minus, so -0.04 under "F1" gives "0.0".
    void Tidy() {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty()) *this = {};
    }

    // Rounds to the first `count` digits by looking at the next one alone. `count` may be zero or
    // negative when the value is smaller than the last place kept: 0.6 without decimals has count
    // 0 and still becomes 1, while a negative count gives zero.
    void KeepDigits(int count) {
        if (count >= static_cast<int>(digits.size())) return;
        const bool up = count >= 0 && digits[count] >= '5';
        digits.resize(std::max(count, 0));
        if (up) {
            // Nines at the end would carry and become zeros, so they are dropped and the digit
            // before them goes up. If all were nines, a new leading 1 moves the point: 9.996 to
            // two decimals goes from "999" to "1" with point 2, or 10.00.
            digits.erase(digits.find_last_not_of('9') + 1);
            if (!digits.empty()) {
                ++digits.back();
            } else {
                digits = "1";
                ++point;
            }
        }
        Tidy();
    }

    // Positions outside the stored digits read as zero, which lets LayOut pad on both sides
    // without special cases.
    char DigitAt(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
    const char* Sign() const { return negative ? "-" : ""; }
};

struct Layout {
    int minWhole = 1, minDecimals = 0, maxDecimals = 0;
    bool grouped = false;
    std::string prefix, suffix;
};

std::string LayOut(Decimal number, const Layout& layout) {
    // Rounding comes first, as it can change the sign, the point and the number of digits that the
    // lines below use.
    number.KeepDigits(number.point + layout.maxDecimals);
    std::string text = number.Sign() + layout.prefix;
    // `left` is how many whole digits remain, this one included. 42 with minWhole 5 starts at
    // index -3 and gives "00042". With grouping, 1234567 gets a comma after the digits where left
    // is 7 and 4.
    for (int left = std::max(number.point, layout.minWhole); left > 0; --left) {
        text += number.DigitAt(number.point - left);
        if (layout.grouped && left > 1 && left % 3 == 1) text += ',';
    }
    const int decimals = std::max(layout.minDecimals, static_cast<int>(number.digits.size()) - number.point);
    if (decimals > 0) text += '.';
    for (int i = 0; i < decimals; ++i) text += number.DigitAt(number.point + i);
    return text + layout.suffix;
}

std::string General(Decimal number, int precision) {
    number.KeepDigits(precision);
    // Taken after rounding, since a carry can raise it: 99.6 under "G2" becomes 1 with point 3,
    // and its exponent 2 is no longer below the precision, so the result is "1E+02".
    const int exponent = number.point - 1;
    // At exponent -4 the point is -3, so precision + 4 decimals leave room for every digit kept
    // and LayOut rounds no further.
    if (exponent < precision && exponent >= -4) return LayOut(number, {.maxDecimals = precision + 4});
    number.point = 1;
    return LayOut(number, {.maxDecimals = precision, .suffix = fmt::format("E{:+03}", exponent)});
}

std::string ByPattern(Decimal number, std::string_view pattern) {
    const size_t first = pattern.find_first_of("0#"), last = pattern.find_last_of("0#");
    if (first == std::string_view::npos) return std::string(pattern);
    // A point right before the first placeholder belongs to the number, not to the prefix, so
    // ".00" shows 0.5 as ".50".
    const size_t start = first > 0 && pattern[first - 1] == '.' ? first - 1 : first;
    const std::string_view core = pattern.substr(start, last + 1 - start);
    const std::string_view whole = core.substr(0, core.find('.'));
    const std::string_view decimals = core.substr(std::min(whole.size() + 1, core.size()));

    // Whole digits are compulsory from the first '0' on, commas not counted: "#,##0" requires one
    // and "0,000" four. Without a '0' none is required, so "#.##" shows 0.5 as ".5".
    const std::string_view required = whole.substr(std::min(whole.find('0'), whole.size()));
    // Moving the point two places multiplies by 100 without arithmetic. Zero is left alone so that
    // its point stays 0.
    if (Text::Contains(pattern, "%") && !number.digits.empty()) number.point += 2;
    return LayOut(number, {.minWhole = static_cast<int>(required.size() - std::ranges::count(required, ',')),
                           .minDecimals = static_cast<int>(decimals.rfind('0') + 1),
                           .maxDecimals = static_cast<int>(decimals.size()),
                           .grouped = Text::Contains(whole, ","),
                           .prefix = std::string(pattern.substr(0, start)),
                           .suffix = std::string(pattern.substr(last + 1))});
}

/// A letter and up to two digits.
struct StandardFormat {
    char letter;
    std::optional<int> precision;

    // Nullopt means that the text is to be read as a pattern. A lone letter leaves the precision
    // empty, because TryParseInt rejects empty text.
    static std::optional<StandardFormat> Parse(std::string_view format) {
        if (format.empty()) return StandardFormat{'G'};
        if (!std::isalpha(static_cast<unsigned char>(format[0])) || format.size() > 3) return std::nullopt;
        if (format.find_first_not_of("0123456789", 1) != std::string_view::npos) return std::nullopt;
        return StandardFormat{format[0], TryParseInt(format.substr(1))};
    }
    bool Is(char upperCase) const { return std::toupper(letter) == upperCase; }
};

std::string FormatDecimal(Decimal number, std::string_view format, int precision) {
    const auto standard = StandardFormat::Parse(format);
    if (!standard) return ByPattern(std::move(number), format);
    // "G" and "G0" both fall back to the precision of the number's type.
    if (standard->Is('G'))
        return General(std::move(number), standard->precision.value_or(0) > 0 ? *standard->precision : precision);

    const int decimals = standard->precision.value_or(2);
    Layout layout{.minDecimals = decimals, .maxDecimals = decimals, .grouped = !standard->Is('F')};
    if (standard->Is('P')) {
        if (!number.digits.empty()) number.point += 2;
        layout.suffix = " %";
    } else if (!standard->Is('F') && !standard->Is('N')) {
        throw Error(ErrorKind::Format, "'" + std::string(format) + "' is not a format for this number");
    }
    return LayOut(std::move(number), layout);
}

template <class Real> std::string FormatReal(Real value, std::string_view format, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (format == "R" || format == "r") {
        char shortest[32];
        const char* end =
            std::to_chars(std::begin(shortest), std::end(shortest), value, std::chars_format::scientific).ptr;
        // The shortest digits that read back as the same value may outnumber the usual precision,
        // so the precision is widened to keep General from rounding them.
        const Decimal number = Decimal::FromScientific({shortest, end});
        return General(number, std::max(precision, static_cast<int>(number.digits.size())));
    }
    // One digit before the point plus precision - 1 after it make `precision` significant digits.
    // This first rounding removes binary noise: 1.005 arrives as "1005" and "F2" gives "1.01".
    return FormatDecimal(Decimal::FromScientific(fmt::format("{:.{}e}", value, precision - 1)), format, precision);
}

template <class Number> std::optional<Number> TryParseNumber(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    text = text.substr(0, text.find_last_not_of(Blanks) + 1);
    // from_chars takes no leading plus, so one is removed here. "+-5" keeps its plus and is
    // therefore rejected.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early is a failure too, so "12abc" is no number; a value too large for the type
    // sets `error`.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

[[noreturn]] void ThrowBadFormat() {
    throw Error(ErrorKind::Format, "Input string was not in a correct format.");
}

template <class T> T Parsed(std::optional<T> value) {
    if (!value) ThrowBadFormat();
    return *value;
}

/// The inside of "{index[,width][:format]}".
std::string FormatItem(std::string_view item, std::span<const FormatArgument> arguments) {
    constexpr int MaxWidth = 1000;
    const size_t colon = std::min(item.find(':'), item.size());
    // A comma after the colon belongs to the format, as in "0:#,##0", and must not start a width.
    const size_t comma = std::min(item.find(','), colon);
    const auto index = static_cast<size_t>(ParseInt(item.substr(0, comma)));
    const int width = comma < colon ? ParseInt(item.substr(comma + 1, colon - comma - 1)) : 0;
    // A negative index became a huge size_t above and fails the same test. The width is bounded
    // before it sizes the padding.
    if (index >= arguments.size() || width > MaxWidth || width < -MaxWidth) ThrowBadFormat();

    const std::string text = arguments[index].ToString(item.substr(std::min(colon + 1, item.size())));
    const std::string padding(std::max(0, std::abs(width) - Text::Utf16Length(text)), ' ');
    return width < 0 ? text + padding : padding + text;
}

} // namespace

std::string FormatNumber(int64_t value, std::string_view format) {
    if (format.empty()) return std::to_string(value);
    const auto standard = StandardFormat::Parse(format);
    const int width = standard ? std::max(1, standard->precision.value_or(1)) : 1;
    if (standard && standard->Is('D')) return LayOut(Decimal::FromInteger(value), {.minWhole = width});
    if (standard && standard->Is('X')) {
        const uint64_t bits =
            std::in_range<int32_t>(value) ? static_cast<uint32_t>(value) : static_cast<uint64_t>(value);
        return standard->letter == 'X' ? fmt::format("{:0{}X}", bits, width) : fmt::format("{:0{}x}", bits, width);
    }
    return FormatDecimal(Decimal::FromInteger(value), format, IntegerDigits);
}

std::string FormatNumber(float value, std::string_view format) {
    return FormatReal(value, format, FloatDigits);
}
std::string FormatNumber(double value, std::string_view format) {
    return FormatReal(value, format, DoubleDigits);
}

std::string FormatArgument::ToString(std::string_view format) const {
    return std::visit(
        [format]<class T>(const T& value) {
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else
                return FormatNumber(value, format);
        },
        _value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string text;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char character = pattern[at];
        if (character != '{' && character != '}') {
            text += character;
        } else if (pattern.substr(at + 1).starts_with(character)) {
            // Steps onto the second brace of a pair, so that the two give one.
            text += pattern[++at];
        } else {
            // An item ends at the first closing brace, so its format cannot contain one.
            const size_t end = pattern.find('}', at);
            if (character == '}' || end == std::string_view::npos) ThrowBadFormat();
            text += FormatItem(pattern.substr(at + 1, end - at - 1), arguments);
            at = end;
        }
    }
    return text;
}

std::optional<int> TryParseInt(std::string_view text) {
    return TryParseNumber<int>(text);
}
std::optional<int64_t> TryParseInt64(std::string_view text) {
    return TryParseNumber<int64_t>(text);
}
std::optional<float> TryParseFloat(std::string_view text) {
    return TryParseNumber<float>(text);
}
std::optional<double> TryParseDouble(std::string_view text) {
    return TryParseNumber<double>(text);
}

std::optional<bool> TryParseBool(std::string_view text) {
    const std::string word = Text::ToLower(Text::Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

int ParseInt(std::string_view text) {
    return Parsed(TryParseInt(text));
}
float ParseFloat(std::string_view text) {
    return Parsed(TryParseFloat(text));
}
bool ParseBool(std::string_view text) {
    return Parsed(TryParseBool(text));
}
