/*
 * Checks how ids are parsed, generated, ordered and written to JSON and network packets, and how
 * lists use them. Expected texts are fixed values, so a change in hashing, byte order or layout
 * shows up at once. The time-based test freezes the clock to control what the generator sees. The
 * list tests cover reading a counted list from a packet and keeping positions right in a list that
 * is looked up by id.
 */
#include "core/UniqueId.h"

#include "base/DateTime.h"
#include "base/JsonMapping.h"
#include "base/OrderedMap.h"
#include "core/TutorialSteps.h"
#include "core/UniquelyIdentifiedList.h"
#include "core/utils/NetworkLists.h"
#include "support/FailureOf.h"

using testing::ElementsAre;
using testing::StartsWith;

TEST(UniqueId, ParsesLenientlyAndNamesWhatIsWrong) {
    // Braces, upper case and missing dashes are accepted, and so are surplus characters after a
    // complete id, such as the final "abc".
    for (const char* text : {"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", "6ba7b8109dad11d180b400c04fd430c8",
                             "6ba7b810-9dad-11d1-80b4-00c04fd430c8abc"})
        EXPECT_EQ(UniqueId::Parse(text).ToString(), "6ba7b810-9dad-11d1-80b4-00c04fd430c8");

    // The second text is one digit short of 32. The last has exactly 32 characters, dashes
    // included, so it is taken for the form without dashes and stumbles on the first dash.
    const std::pair<const char*, const char*> refused[] = {
        {"", "Unrecognized format"},
        {"6ba7b8109dad11d180b400c04fd430c", "Unrecognized format"},
        {"id=6ba7b810-9dad-11d1-80b4-00c04fd430c8", "Not a hex character"},
        {"6ba7b810-9dad-11d1-80b4-00c04fd4", "Not a hex character"},
    };
    for (const auto& [text, message] : refused) {
        EXPECT_EQ(FailureOf([&] { UniqueId::Parse(text); }), message) << text;
        EXPECT_FALSE(UniqueId::TryParse(text));
    }
}

// The expected texts come from Python's `uuid.uuid5`.
TEST(UniqueId, NameBasedIdsMatchAnOutsideImplementation) {
    const auto named = [](UniqueId space, const std::string& name) {
        return UniqueId::GenerateName(space, name).ToString();
    };
    EXPECT_EQ(named(UniqueId::NamespaceDNS, "www.example.com"), "2ed6657d-e927-568b-95e1-2665a8aea6a2");
    // Python hashes the name as UTF-8, so the accented letters must go in as UTF-8 bytes here too.
    EXPECT_EQ(named(UniqueId::NamespaceURL, "https://exämple.org/ç"), "bc070600-0159-52e0-887e-180876ab6460");
    EXPECT_EQ(named(UniqueId::NamespaceOID, ""), "0a68eb57-c88a-5f34-9e9d-27f85e68af4f");
    // 300 characters span several 64-byte blocks of SHA-1.
    EXPECT_EQ(named(UniqueId::NamespaceX500, std::string(300, 'x')), "29f2e46e-fffc-5233-aa60-6b9cf60e8e1b");
}

TEST(UniqueId, TimeBasedIdsAdvanceOnAStoppedClockAndChangeSequenceWhenItGoesBack) {
    Clock::Freeze(DateTime(2030, 1, 1));
    // Both ids are made at the same frozen instant, so the generator has to move the time on by
    // itself to keep them in order.
    const UniqueId first = UniqueId::GenerateSequential(), second = UniqueId::GenerateSequential();
    EXPECT_EQ(UniqueId::SequentialComparer::Compare(first, second), -1);

    Clock::Freeze(DateTime::UnixEpoch());
    const UniqueId third = UniqueId::GenerateSequential();
    // The tick count 0x1B21DD213814000 is written with its low 32 bits first, then 1dd2, then 1b2
    // behind the version digit 1.
    EXPECT_THAT(third.ToString(), StartsWith("13814000-1dd2-11b2-")); // the Unix epoch in RFC 4122 ticks
    // The cast lets the expected value wrap from 255 to 0.
    EXPECT_EQ(third.E(), static_cast<uint8_t>(second.E() + 1));

    EXPECT_EQ(UniqueId::Generate().Version(), 4u);
    // A random id carries no time to order by, so comparing it is refused.
    EXPECT_THROW(UniqueId::SequentialComparer::Compare(first, UniqueId::Generate()), Error);
}

TEST(UniqueId, TheNetworkFormReversesTheFirstThreeFields) {
    Engine::NetworkWriter writer;
    writer.Write(UniqueId::NamespaceDNS);
    // 6ba7b810 goes out as 10 b8 a7 6b, 9dad as ad 9d and 11d1 as d1 11; the last eight bytes keep
    // their order.
    EXPECT_THAT(
        std::vector(writer.Bytes().begin(), writer.Bytes().end()),
        ElementsAre(0x10, 0xb8, 0xa7, 0x6b, 0xad, 0x9d, 0xd1, 0x11, 0x80, 0xb4, 0, 0xc0, 0x4f, 0xd4, 0x30, 0xc8));
    EXPECT_EQ(Engine::NetworkReader(writer.Bytes()).Read<UniqueId>(), UniqueId::NamespaceDNS);
}

TEST(UniqueId, TravelsInJsonAsText) {
    using Steps = OrderedMap<UniqueId, bool>;
    const Steps steps{{Constants::TutorialSteps::BuyLoadout, true}};
    EXPECT_EQ(ToJson(steps).ToString(), R"({"d861b65d-cd24-547f-db3d-ec1877545f02":true})");
    EXPECT_EQ(FromJson<Steps>(ToJson(steps)), steps);
    EXPECT_THROW(FromJson<UniqueId>(""), Error);
}

TEST(NetworkLists, ACountThatCannotBeTrueIsRefusedBeforeAnythingIsRead) {
    // The packet holds a single four-byte number after the count, so 5 claims more than is there,
    // and the largest count would ask for a huge allocation if it were believed.
    for (const int32_t count : {-1, 5, std::numeric_limits<int32_t>::max()}) {
        Engine::NetworkWriter writer;
        writer.Write(count, int32_t{7});
        Engine::NetworkReader reader(writer.Bytes());
        std::vector<int> list{1};
        EXPECT_THROW(ExtensionMethods::ReadList(reader, list), Engine::MalformedPacket);
        EXPECT_THAT(list, ElementsAre(1));
    }

    Engine::NetworkWriter writer;
    ExtensionMethods::WriteList(writer, std::vector{4, 5});
    Engine::NetworkReader reader(writer.Bytes());
    std::vector<int> list{1};
    ExtensionMethods::ReadList(reader, list);
    // Reading replaces the old contents: the 1 is gone.
    EXPECT_THAT(list, ElementsAre(4, 5));
}

namespace {

struct Thing final : IUniquelyIdentified {
    // The id follows from the number alone, so two objects made from the same number are equal as
    // far as the list is concerned.
    explicit Thing(int number) : id(UniqueId::GenerateName({}, std::to_string(number))) {}
    UniqueId GetUniqueId() const override { return id; }
    UniqueId id;
};

} // namespace

TEST(UniquelyIdentifiedList, KeepsItsIndexTrueThroughChangesAndRefusals) {
    const auto thing = [](int number) { return std::make_shared<Thing>(number); };
    for (const int length : {3, 9, 12}) { // scanned, about to be indexed, indexed
        const auto items = std::make_shared<std::vector<std::shared_ptr<Thing>>>();
        for (int i = 0; i < length; ++i) items->push_back(thing(i));
        UniquelyIdentifiedList<std::shared_ptr<Thing>> list(items);

        // With length 3 the items go from 0 1 2 to 100 0 1 2, then 100 1 2, and end as 100 1 200.
        // Setting position 1 to a new object with the id it already has is allowed; the same id at
        // position 0 would be a duplicate.
        list.Insert(0, thing(100));
        list.RemoveAt(1);
        list.Set(1, thing(1));
        list.Set(2, thing(200));
        EXPECT_THAT(FailureOf([&] { list.Set(0, thing(1)); }), StartsWith("Duplicated key: "));
        // One past the last position at which an insertion is possible.
        EXPECT_THROW(list.Insert(length + 1, thing(300)), Error);

        // The list works on the vector it was given, so the changes can be read there, and the two
        // refused calls must have left no mark on it.
        ASSERT_EQ(std::ssize(*items), length);
        for (int i = 0; i < length; ++i) EXPECT_EQ(list.IndexOf((*items)[i]->id), i);
        for (const int gone : {0, 2, 300}) EXPECT_FALSE(list.Contains(thing(gone)));
    }
}
