/*
 * Checks Json as text and as binary, and the mapping between Json and described structs.
 * FromJson() fills a struct from a tree and ToJson() builds a tree from it, while AppendJsonText()
 * writes a struct directly and must give the very text that the tree would.
 */
#include "base/DateTime.h"
#include "base/JsonMapping.h"
#include "base/OrderedMap.h"

#include <gmock/gmock.h>

namespace {

enum class Metal { Iron, Gold = 5 };
ENUM_NAMES(Metal, Iron, Gold)

struct Named {
    DESCRIBED(Named)
    std::string _name = "unnamed";
};
DESCRIBE(Named, FIELDS(_name))

struct Padding {
    // This base is not described, so its field does not appear in the JSON expected below.
    int64_t unused = 0;
};

struct Purse : Padding, Named {
    DESCRIBED(Purse)
    uint8_t pockets = 2;
    float weight = 0;
    OrderedMap<Metal, int> coins;
    std::optional<DateTime> lostAt;
    // Pointers let a purse hold purses, and let an entry be null.
    std::vector<std::shared_ptr<Purse>> inner;
};
DESCRIBE(Purse, FIELDS(pockets, weight, coins, lostAt, inner))

struct Tag {
    DESCRIBED(Tag)
    bool sealed = false;
    Metal lining = Metal::Gold;
    int64_t serial = 0;
};
DESCRIBE(Tag, FIELDS(sealed, lining, serial))

} // namespace

TEST(Json, KeepsOrderThroughBothForms) {
    const std::string text = R"({"z":[1,-2,0.1,1E+30,null,true],"a":{"q\"\n":"é\u0001"}})";
    EXPECT_EQ(Json::Parse(text).ToString(), text);
    EXPECT_EQ(Json::FromBinary(Json::Parse(text).ToBinary()).ToString(), text);
    // The float is written with its own short digits, NAN becomes null because JSON has no such
    // number, and the invalid byte is replaced.
    EXPECT_EQ(Json::Array({0.1f, NAN, "\xFF"}).ToString(), "[0.1,null,\"\uFFFD\"]");
}

TEST(Json, RefusesBrokenAndBottomlessInput) {
    // The last text opens 100,000 lists, which must be refused before the nesting exhausts the
    // stack.
    for (const std::string& text :
         {std::string(), std::string("{\"a\":}"), std::string("[1] 2"), std::string(100'000, '[')})
        EXPECT_FALSE(Json::TryParse(text));
    const std::string bytes = Json::Parse(R"({"a":[1,"two",3.5]})").ToBinary();
    // Wherever the bytes are cut short, reading must throw.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(Json::FromBinary(bytes.substr(0, length)), Error);
}

TEST(JsonMapping, FillsWhatIsNamedAndKeepsTheRest) {
    // Keys must match exactly: "_name" and "Pockets" fit no field, so "unnamed" and 2 stay. A
    // whole number written as 2.0 fits an int, an enum key may be a name or a number ("0" is
    // Iron), and an empty text leaves the date unset.
    const auto purse =
        FromJson<Purse>(Json::Parse(R"({"_name":"x", "Pockets":9, "weight":3, "coins":{"Gold":2.0,"0":7}, "lostAt":"",
        "inner":[null, {"name":"small", "lostAt":"2020-01-02T03:04:05Z"}]})"));
    EXPECT_EQ(ToJson(purse).ToString(),
              R"({"name":"unnamed","pockets":2,"weight":3,"coins":{"Gold":2,"Iron":7},"lostAt":null,"inner":[null,)"
              R"({"name":"small","pockets":2,"weight":0,"coins":{},"lostAt":"2020-01-02T03:04:05Z","inner":[]}]})");
}

TEST(JsonMapping, NamesTheFieldThatDoesNotFit) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"pockets":256})", "pockets: the number is out of range"},
        {R"({"inner":[{"weight":"heavy"}]})", "inner: weight: expected a number, found a text"},
        {R"({"coins":{"gold":1}})", "'gold' is not a Metal"},
        {"[]", "expected an object, found a list"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { FromJson<Purse>(Json::Parse(text)); },
                    testing::ThrowsMessage<JsonError>(testing::HasSubstr(message)));
}

TEST(JsonMapping, WritesTheSameTextWithoutBuildingTheTree) {
    // The empty object gives inner[1] a purse to change below; inner[0] is null.
    auto purse = FromJson<Purse>(Json::Parse(R"({"weight":0.1,"coins":{"Gold":2,"Iron":7},"inner":[null,{}]})"));
    purse._name = "a \"quoted\"\tname\x01 é \xFF";
    purse.inner[1]->lostAt = DateTime::FromUnixSeconds(1'577'934'245);
    // The bracket shows that the text is appended and what stood there is kept.
    std::string written = "[";
    AppendJsonText(written, purse);
    EXPECT_EQ(written, "[" + ToJson(purse).ToString());

    // The second tag has a Metal without a name, and a serial that a double cannot hold exactly,
    // being one past 2^53 in size.
    for (const Tag& tag : {Tag{}, Tag{true, static_cast<Metal>(3), -9'007'199'254'740'993}}) {
        written.clear();
        AppendJsonText(written, tag);
        EXPECT_EQ(written, ToJson(tag).ToString());
    }
}
