/*
 * Checks the small helpers for text, names, hashes, signatures, dates, JSON, vectors, collections
 * and random draws, along with SynchronizedRandom and CircularList. Most tests are independent
 * tables of input and expected output, picked at the limits where a format or a rule changes. The
 * random tests rely on many draws or on a fixed seed, so that their outcome doesn't depend on
 * luck.
 */
#include "core/CircularList.h"
#include "core/SynchronizedRandom.h"
#include "core/utils/Chance.h"
#include "core/utils/Collections.h"
#include "core/utils/Dates.h"
#include "core/utils/Hashes.h"
#include "core/utils/JsonUtils.h"
#include "core/utils/MathUtils.h"
#include "core/utils/Names.h"
#include "core/utils/TextFormats.h"
#include "engine/math/Color.h"

using testing::ElementsAre;

TEST(Utils, WritesCountsSizesAndCountdowns) {
    const auto seconds = TimeSpan::FromSeconds;
    // MinifyLong starts to shorten at 100000. FormatBytes picks one unit for both numbers from the
    // second, moving up at half of the next unit: 511 stays in B, 512 becomes 0.5 KB and 524288
    // becomes 0.50 MB. ConvertToTimer drops the fraction, whereas FormatTimeSpan rounds 59.5 s up
    // to a full minute. Units that are zero are left out, which leaves a space at the end of "1m
    // ". ToHex cuts 127.5 down to 7F and raises a negative channel to 00.
    const std::pair<std::string, std::string> cases[] = {
        {Utils::FormatNumber(-1234567), "-1.234.567"},
        {Utils::FormatNumberSpace(1000), "1 000"},
        {Utils::MinifyLong(99999), "99,999"},
        {Utils::MinifyLong(100000), "100K"},
        {Utils::MinifyLong(2147483646), "2,147M"},
        {Utils::ConvertToTimer(59.9f), "59"},
        {Utils::ConvertToTimer(187), "3:07"},
        {Utils::FormatBytes(100, 511), "100 / 511 B"},
        {Utils::FormatBytes(256, 512), "0.25 / 0.5 KB"},
        {Utils::FormatBytes(1536, 524288), "0.00 / 0.50 MB"},
        {Utils::FormatBytes(1ll << 30, 3ll << 30), "1.00 / 3.00 GB"},
        {Utils::FormatBytes(-1, 10), ""},
        {Utils::FormatTimeSpan({}), "0s"},
        {Utils::FormatTimeSpan(seconds(59.5)), "1m "},
        {Utils::FormatTimeSpan(seconds(3725)), "1h 2m 5s"},
        {Utils::FormatTimeSpan(seconds(2 * 86400 + 180)), "2d 3m "},
        {Utils::FormatTimeSpanShorter(seconds(59.5)), "1m"},
        {Utils::FormatTimeSpanShorter(seconds(3725)), "1h 2m"},
        {Utils::FormatTimeSpanShorter(seconds(2 * 86400 + 180)), "2d"},
        {Utils::ToHex({1, 0.5f, -1}), "#FF7F00"},
        {Utils::Capitalize("ÁGUA d'or x-ray"), "Água D'or X-Ray"},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(Utils, CleansAndJudgesNames) {
    // The leading dash goes because a name can't begin with one, and the exclamation mark isn't
    // allowed at all.
    EXPECT_EQ(Utils::ValidateName("   -Ann Lee! ", 16), "Ann Lee");
    EXPECT_EQ(Utils::ValidateName("Zoë\tLee", 16), "ZoëLee");
    // Once the first dash is dropped the underscore would come first, where it is refused, and so
    // on until nothing is left.
    EXPECT_EQ(Utils::ValidateName("-_-", 16), "");
    // The limit counts characters, not bytes: ten letters, of which Ç takes two bytes, and the
    // space make 11. The space left at the cut is kept.
    EXPECT_EQ(Utils::ValidateName("Çbcdefghij klmnopq", 11), "Çbcdefghij ");
    for (const char* name : {"Bob", "PLAYER"}) EXPECT_TRUE(Utils::IsValidNickName(name));
    // Zé takes three bytes but has two characters. Player is refused in these two spellings,
    // though PLAYER passes above.
    for (const char* name : {"Zé", "Player", "player"}) EXPECT_FALSE(Utils::IsValidNickName(name));
    EXPECT_TRUE(Utils::ValidateNameChar("", 0, U'_') == 0 && Utils::ValidateNameChar("a", 1, U'_') == U'_');
}

TEST(Utils, HashesEachUnitOutsideAsciiAsAQuestionMark) {
    EXPECT_EQ(Utils::CalculateMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Units are those of UTF-16: é is one and the gem is a surrogate pair, which gives three
    // question marks.
    EXPECT_EQ(Utils::CalculateSha1Hash("aé💎"), "e5b7088a692ee08cae3835b3f4806de8729baf58"); // of "a???"
    EXPECT_EQ(Utils::CalculateHMACSHA1Hash("what do ya want for nothing?", "Jefe"),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"); // RFC 2202
}

TEST(Utils, VerifiesASignatureMadeByTheOpenSslCommand) {
    const std::string key =
        "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA2rGBCIBLFnPBYvPv1ItTwmW0khzN8sAcSQ5iadZJT+E8wA0oKWhutIVX"
        "4VNCM9mEWEgzB7dDBXZ8gtM+0OT88xgZCSdU24nxzCxqleyeZg/ZhrQbv7+BgYp0v/96d3HQ/RyXJna7AXZd7U+RysGCW4/QFdHY"
        "XJEUpkABsQ2qGkfdmAUWeDhGPGHtGDnKZgtLtVmcrHv+BOZ6K4Wl6HbMHe9jm8So93C0WFAj+ZVCaaE+hLOG0DX1NML8F9jihX/8"
        "s1FvO9ulaclOOLKrHcBbH5i48GUFKsnw1PkvSjHyrwDUCYmFEd+MLj4cw8nujM3mcGzjoC6i1+n1wqp2yfwCPwIDAQAB";
    const std::string signature =
        "XsMcG3W0WpCwoocpWoVcfQZJjTnr6np3+WJzRSTfJm7Gwvu+JcWdN18OGecIA5Zh+MuycvPbMzmTWFhSrlrOMxRKSQnzPZzYYyT3"
        "y07doIc2wRns4YlpT9MEvDc06jCoqB6sualGs8CsYJ4s+5O6jYk3LdVvwT2b43q/Hb01c+eyi15UZTtrhU59JDkRW+W5gsU0ANK1"
        "ExwrpGDEOx15cEn6YQU41U1WCq5U6550Pdo7NPe4PwWZ9Eq48q9hNm6Xfr/xRF6sMwZo33dYEpnVtf2ukdlbfPnzgak2jF6H/7Wc"
        "KVRec3sfXVwVkqmseAKQtJkk+ycjU4jI3CB24UdSbQ==";
    EXPECT_TRUE(Utils::VerifyPKCSSignature("receipt", signature, key));
    // A single changed letter makes the check return false; the shortened key below can't be read,
    // which throws instead.
    EXPECT_FALSE(Utils::VerifyPKCSSignature("Receipt", signature, key));
    EXPECT_ANY_THROW(Utils::VerifyPKCSSignature("receipt", signature, key.substr(0, 100)));
}

TEST(Utils, ReadsOnlyTheRoundTripFormOfADate) {
    const DateTime date = DateTime(2019, 3, 5, 10, 20, 30).AddMilliseconds(500);
    EXPECT_EQ(Utils::SerializeToDateTimeUTC(date), "2019-03-05T10:20:30.5000000Z");
    // 12:20:30 at two hours ahead of UTC is the same instant as 10:20:30 UTC.
    EXPECT_EQ(Utils::ConvertFromDateTimeUTC("2019-03-05T12:20:30.5000000+02:00"), date);
    EXPECT_EQ(Utils::ConvertFromDateTimeUTC(Utils::SerializeToDateTimeUTC(date.ToLocalTime())), date);
    // The fraction must have exactly seven digits: none and eight are both refused.
    for (const char* text : {"", "2019-03-05T10:20:30Z", "2019-03-05T10:20:30.50000000Z"})
        EXPECT_FALSE(Utils::TryParseDateTimeUTC(text)) << text;
}

TEST(Utils, FindsAJsonNodeByPath) {
    const char* json = R"({"a": {"text": "hi", "flag": true, "digits": "1200", "count": 1234567, "big": 3000000000}})";
    EXPECT_EQ(Utils::GetJsonNode<std::string>(json, "a/text"), "hi");
    // The first name isn't in the document and is passed over, yet the rest of the path is still
    // found. A missing last name, or a name below a plain string, gives nothing.
    EXPECT_EQ(Utils::GetJsonNode<bool>(json, "skipped/a/flag"), true);
    for (const char* path : {"a/absent", "a/text/flag"}) EXPECT_FALSE(Utils::GetJsonNode(json, path)) << path;

    const Json object = *Utils::GetJsonNode(json, "a");
    EXPECT_EQ(Utils::FetchInt(object, "digits"), 1200);
    EXPECT_EQ(Utils::FetchInt(object, "count"), 1234567);
    // 3000000000 is beyond the largest 32-bit integer, 2147483647, so it gives the fallback just
    // as the text and the missing key do.
    for (const char* key : {"text", "big", "absent"}) EXPECT_EQ(Utils::FetchInt(object, key, -1), -1);
}

TEST(Utils, AxisHelpersChangeTheCallersVector) {
    Vector3 v{1, 2, 3};
    Utils::SetX(v, 10);
    Utils::SetY(v, 20);
    Utils::SetZ(v, 30);
    Utils::AddX(v, 1);
    Utils::AddY(v, 2);
    Utils::AddZ(v, 3);
    // The axes are first set to 10, 20 and 30 and then raised by 1, 2 and 3, so a call that worked
    // on a copy would show.
    EXPECT_EQ(v, (Vector3{11, 22, 33}));
    Vector2 flat{1, 2};
    Utils::AddX(flat, 1);
    Utils::SetY(flat, 5);
    EXPECT_EQ(flat, (Vector2{2, 5}));
}

TEST(Utils, CombinesCollections) {
    // Leaves out what the first list already has, but doesn't remove repeats within the second: 2
    // is dropped and 3 stays twice.
    EXPECT_THAT(Utils::Union<int>({1, 2}, {2, 3, 3}), ElementsAre(1, 2, 3, 3));
    using Map = OrderedMap<std::string, std::shared_ptr<int>>;
    const auto one = std::make_shared<int>(1);
    // The second map wins even with a null, so "a" is present without a value; Compact drops it
    // and Fetch gives the fallback for it.
    const Map merged = Utils::Merge(Map{{"a", one}, {"b", one}}, Map{{"a", nullptr}});
    EXPECT_EQ(Utils::Compact(merged), (Map{{"b", one}}));
    EXPECT_EQ(Utils::Fetch(merged, "a", one), one);
    // The smallest ratio scales every axis: 4/8 is 0.5 and 1/4 is 0.25, so the size shrinks to a
    // quarter. The zero puts no limit on its axis.
    EXPECT_EQ(Utils::ResizeToFit({8, 4, 2}, {4, 1, 0}), (Vector3{2, 1, 0.5f}));
    // Only angles above 180 are turned: 190 becomes -170, while -190 is left as it is.
    EXPECT_EQ(std::pair(Utils::Angle360to180(190), Utils::Angle360to180(-190)), std::pair(-170.0f, -190.0f));
}

TEST(Utils, DrawsInOneInstantDifferAndCoverTheirRange) {
    std::set<int> elements, ranged, rangedInt;
    std::set<std::vector<int>> orders;
    // With 200 draws the chance of missing one of the six orders is negligible.
    for (int i = 0; i < 200; ++i) {
        elements.insert(ExtensionMethods::RandomElement(std::vector{1, 2, 3}));
        orders.insert(ExtensionMethods::Randomize(std::vector{1, 2, 3}));
        ranged.insert(Utils::Range{1, 3}.RandomInt());
        rangedInt.insert(Utils::RangeInt{1, 3}.RandomInt());
    }
    EXPECT_THAT(elements, ElementsAre(1, 2, 3));
    EXPECT_EQ(orders.size(), 6u);
    // Range leaves out its upper end when drawing whole numbers, whereas RangeInt includes it.
    EXPECT_THAT(ranged, ElementsAre(1, 2));
    EXPECT_THAT(rangedInt, ElementsAre(1, 2, 3));
    EXPECT_THROW(Utils::Sample(std::vector<int>()), Error);
}

TEST(SynchronizedRandom, DependsOnItsSeedAloneAndLeavesTheSharedGeneratorBe) {
    const auto shared = Engine::Random::GetState();
    SynchronizedRandom stream(42);
    const Vector2 first = stream.InsideUnitCircle();
    EXPECT_NE(stream.InsideUnitCircle(), first);
    EXPECT_EQ(Engine::Random::GetState(), shared);
    Engine::Random::Value();
    // A clone starts again from the seed, not from where the stream stands after its two draws.
    EXPECT_EQ(stream.Clone().InsideUnitCircle(), first);
    stream.Reset();
    EXPECT_EQ(stream.InsideUnitCircle(), first);
}

TEST(CircularList, CountsBackFromTheNewest) {
    CircularList<int> ring(3);
    for (const int value : {1, 2, 3, 4}) ring.Add(value);
    // The fourth value pushed out the 1. Current is 4, one step back is 3, two steps back is 2,
    // and a third step comes round to 4 again.
    EXPECT_THAT((std::vector{ring.Length(), ring.Current(), ring[1], ring[2], ring[3]}), ElementsAre(3, 4, 3, 2, 4));
    EXPECT_ANY_THROW(ring[-1]);
    EXPECT_ANY_THROW(ring[4]);
}
