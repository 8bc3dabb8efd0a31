/*
 * Pins down the exact text of formatted numbers, dates, time spans and country names, and the
 * edges of what the parsers take. Several tests are tables of a result and the text expected for
 * it, so a new case is one more row.
 */
#include "base/Format.h"
#include "base/CountryNames.h"
#include "base/DateTime.h"
#include "base/Text.h"

#include <gtest/gtest.h>

TEST(Format, WritesNumbersAsPlayersAndPeersExpect) {
    // Halves go away from zero: 2.5 gives 3 and -1234.5 gives -1,235. 2.675 gives 2.68 although
    // the nearest double lies slightly below it, so its decimal digits count. -0.04 rounds to zero
    // and loses its sign. Padding counts characters, not bytes: "é" gets three spaces to fill four
    // places.
    const std::pair<std::string, std::string> cases[] = {
        {Format("{0:0.00}", 2.675), "2.68"},
        {Format("{0:0.##}", 1.5f), "1.5"},
        {Format("{0:0.#}", 9.96f), "10"},
        {Format("{0:#.##}", 0.5), ".5"},
        {Format("{0:#,##0}", 1234567), "1,234,567"},
        {Format("{0:#,0}", 0), "0"},
        {Format("{0:00}:{1:D2}", 7, -3), "07:-03"},
        {Format("{0:F1}", -0.04f), "0.0"},
        {Format("{0:F0}", 2.5), "3"},
        {Format("{0:N0}", -1234.5), "-1,235"},
        {Format("{0:0%}", 0.256), "26%"},
        {Format("{0:X2}{1:x}", 10, -1), "0Affffffff"},
        {Format("{0} {1} {2}", 0.1f, 1 / 3.0f, 1 / 3.0), "0.1 0.3333333 0.333333333333333"},
        {Format("{0} {1} {2}", 1e7f, 0.0001f, 0.00001f), "1E+07 0.0001 1E-05"},
        {Format("{0:R}", 0.1 + 0.2), "0.30000000000000004"},
        {Format("{{{0}}} {1}", true, "text"), "{True} text"},
        {Format("[{0,4}][{0,-4}]", "é"), "[   é][é   ]"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Format, RefusesBadPatternsAndNumbers) {
    for (const char* pattern : {"{1}", "{0", "}", "{x}", "{-1}", "{0,99999999}"})
        EXPECT_THROW(Format(pattern, 1), Error) << pattern;
    // The last text is one more than the largest 32-bit int.
    for (const char* text : {"", "1.5", "12x", "+-1", "2147483648"}) EXPECT_FALSE(TryParseInt(text)) << text;
    EXPECT_EQ(TryParseInt(" +12 "), 12);
}

TEST(Text, CountsAndCutsInUtf16Units) {
    EXPECT_EQ(Text::Utf16Length("aé😀"), 4);
    // The emoji takes two units, so a cut at three would split it; the prefix stops before it.
    EXPECT_EQ(Text::Utf16Prefix("aé😀", 3), "aé");
    EXPECT_EQ(Text::FromUtf16(Text::ToUtf16("aé😀\xFF")), "aé😀\uFFFD");
    EXPECT_EQ(Text::ToUpper("ação ß"), "AÇÃO ß");
    EXPECT_EQ(Text::Trim("\u00A0 a b\n"), "a b");
    // By bytes "Á" would come after "b"; collation puts it with the letter A.
    EXPECT_LT(Text::Collate("Áustria", "brasil"), 0);
}

TEST(DateTime, ReadsAndWritesIsoText) {
    // Seven decimals are kept and the rest is cut, not rounded: .123456789 becomes .1234567. An
    // offset is taken off to reach UTC, a missing zone is read as UTC, and trailing zeros are not
    // written.
    const std::pair<const char*, const char*> cases[] = {
        {"2019-03-05T10:20:30.123456789Z", "2019-03-05T10:20:30.1234567Z"},
        {"2019-03-05T12:20:30.50+02:00", "2019-03-05T10:20:30.5Z"},
        {"2020-02-29T23:59:00", "2020-02-29T23:59:00Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"},
        {"2021-11-09T08:07:06.0500000Z", "2021-11-09T08:07:06.05Z"},
        {"2021-11-09T08:07:06.0000001Z", "2021-11-09T08:07:06.0000001Z"},
        {"0999-10-19T00:00:00.1Z", "0999-10-19T00:00:00.1Z"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DateTime::TryParseIso(text).value().ToIso(), expected);
    // In turn: no leap year, no time, no such hour, and an offset that would lead to before the
    // year one.
    for (const char* text : {"2019-02-29T00:00:00Z", "2019-03-05", "2019-03-05T24:00:00Z", "0001-01-01T00:00:00+01:00"})
        EXPECT_FALSE(DateTime::TryParseIso(text)) << text;
}

TEST(DateTime, CountsTicksFromTheYearOne) {
    // A tick is 100 nanoseconds: 719,162 days of 864,000,000,000 ticks each.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime(2026, 12, 26).DayOfWeek(), 6);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), Error);
    // 90061.5 seconds are one day, one hour, one minute and 1.5 seconds.
    EXPECT_EQ(TimeSpan::FromSeconds(-90061.5).ToString(), "-1.01:01:01.5000000");
    EXPECT_EQ(TimeSpan::TryParse("-1.01:01:01.5"), TimeSpan::FromSeconds(-90061.5));
}

TEST(Text, NamesCountriesInTheLanguageAsked) {
    EXPECT_EQ(Text::CountryName("BR", "pt"), "Brasil");
    EXPECT_EQ(Text::CountryName("DE", "pt"), "Alemanha");
    EXPECT_EQ(Text::CountryName("BR", "en"), "Brazil");
    EXPECT_EQ(Text::CountryName("QX", "pt"), "");
}
