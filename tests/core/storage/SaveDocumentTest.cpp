/*
 * Checks the binary save format from its bytes up to its recovery after damage. Saving under a
 * path writes a ".bin" file and keeps the previous one as ".bin.bkp", and loading turns to that
 * backup when the main file cannot be read. Sample builds a document that differs between calls
 * only in its version, so LoadedVersion is enough to tell which of the two files was used. Other
 * tests fix the cipher, the checksum and the layout, since changing them would make existing saves
 * unreadable.
 */
#include "core/storage/SaveDocument.h"
#include "base/Files.h"
#include "base/Text.h"
#include "core/storage/SaveUtils.h"
#include "support/EngineTest.h"

using namespace Vexlo::Core;
using namespace std::string_literals;

namespace {

std::string SavePath() {
    return TestFolder() / "save";
}

SaveDocument Sample(int version) {
    const auto inner = std::make_shared<SaveObject>();
    inner->Set("name", SaveValue::From(std::string(200, 'x')));
    const auto list = std::make_shared<SaveArray>();
    // Null entries do not survive a save. After loading, the inner object has moved to index 0,
    // and the key "nothing" is gone.
    list->Add(nullptr);
    list->Add(inner);
    SaveDocument document(version);
    document.Root->Set("name", SaveValue::From("Marlo"));
    document.Root->Set("nothing", nullptr);
    document.Root->Set("list", list);
    document.Root->Set("alive", SaveValue::From(true));
    document.Root->Set("coins", SaveValue::From(-7.9));
    return document;
}

// Gives -1 when neither file can be loaded with this key.
int LoadedVersion(const SaveKey& key = std::nullopt) {
    const auto document = SaveDocument::Load(SavePath(), key);
    return document ? document->Version : -1;
}

TEST(SaveDocument, CipherAndSumMatchPublishedVectors) {
    std::string text = "Attack at dawn";
    SaveStream::Rc4("Secret").ProcessInPlace(text);
    EXPECT_EQ(Text::ToHex(text), "45a01f645fc35b383552544b9bf5");
    EXPECT_EQ(SaveStream::GetCrc("123456789"), 0xCBF43926);
}

TEST(SaveDocument, AnEmptyOneIsTheKnownSeventeenBytes) {
    ASSERT_TRUE(SaveDocument().Save(SavePath()));
    // The bytes are the marker "FSD1", a four-byte checksum of the body, one zero byte and the
    // body, which here is version 0 and an entry count of 0: 4 + 4 + 1 + 8 = 17.
    EXPECT_EQ(Text::ToHex(Files::Read(SavePath() + ".bin")), "4653443169df2265000000000000000000");
}

TEST(SaveDocument, KeepsItsTreeAndShortensRepeatedKeys) {
    // The key "name" is written first in the root and again in the inner object, where the
    // two-character reference "$0" replaces it.
    EXPECT_THAT(Sample(3).ToRawBytes(), testing::HasSubstr("\x02$0"));
    ASSERT_TRUE(Sample(3).Save(SavePath(), "long key"));

    const auto root = SaveDocument::Load(SavePath(), "long key").value().Root;
    EXPECT_EQ(SaveValue::ToText(root->Get("name")), "Marlo");
    EXPECT_TRUE(SaveValue::ToBool(root->Get("alive")));
    // The conversion cuts toward zero; rounding down would give -8.
    EXPECT_EQ(SaveValue::ToInt(root->Get("coins")), -7);
    EXPECT_FALSE(root->Has("nothing"));
    const auto& inner = dynamic_cast<SaveObject&>(*dynamic_cast<SaveArray&>(*root->Get("list")).At(0));
    EXPECT_EQ(SaveValue::ToText(SaveObject::FromBase64String(inner.ToBase64String())->Get("name")).size(), 200u);

    EXPECT_EQ(LoadedVersion(), -1);
    EXPECT_EQ(LoadedVersion("wrong key"), -1);
}

TEST(SaveDocument, ASaveCutShortAtAnyByteLoadsTheEarlierDocument) {
    for (const SaveKey& key : {SaveKey(), SaveKey("long key")}) {
        ASSERT_TRUE(Sample(1).Save(SavePath(), key));
        // The second save moves version 1 into the backup, which is what the shortened file must
        // fall back to.
        ASSERT_TRUE(Sample(2).Save(SavePath(), key));
        const std::string whole = Files::Read(SavePath() + ".bin");
        EXPECT_EQ(LoadedVersion(key), 2);
        for (size_t size = 0; size < whole.size(); ++size) {
            // The file loses one more byte per pass, down to zero, so it never has to be written
            // anew.
            std::filesystem::resize_file(SavePath() + ".bin", whole.size() - 1 - size);
            ASSERT_EQ(LoadedVersion(key), 1) << size;
        }
    }
}

TEST(SaveDocument, AMalformedBodyFailsTheReadAndTheBackupServes) {
    // The s suffix keeps the zero bytes; a plain literal would turn into an empty string.
    const std::string version = "\0\0\0\0"s;
    const std::string one = "\1\0\0\0"s;
    std::string nested = version;
    // Each level is an object with one entry, the key "k", whose value is again an object, so a
    // reader that recurses gets a thousand levels deep.
    for (int depth = 0; depth < 1000; ++depth) nested += one + "\1k\1";
    const std::string bodies[] = {
        version + one + "\1k\x09\0"s,            // an unknown type
        version + "\xff\xff\xff\x7f",            // more entries than bytes
        version + one + "\1k\3\xff\xff\xff\x7f", // a text longer than the file
        version + one + "\2$4\5\1",              // a back-reference to no key
        nested,
    };
    // Writes the backup directly, because the main file is replaced by hand for each body.
    ASSERT_TRUE(Sample(1).SaveToBinary(SavePath() + ".bin.bkp", std::nullopt));
    for (const std::string& body : bodies) {
        EXPECT_THROW(SaveDocument::FromRawBytes(body), Error);
        SaveWriter checkWord;
        // The checksum matches the malformed body, so the refusal must come from reading the body
        // and not from the checksum.
        checkWord.WriteInt32(static_cast<int32_t>(Crc32(body)));
        Files::WriteAtomically(SavePath() + ".bin", "FSD1" + checkWord.Bytes() + '\0' + body);
        EXPECT_EQ(LoadedVersion(), 1);
    }
    EXPECT_TRUE(WasLogged("Error reading savegame: Unknown value type 9"));
}

TEST(SaveDocument, ARefusedSaveLeavesTheDocument) {
    ASSERT_TRUE(Sample(1).Save(SavePath()));
    const SaveDocument ambiguous = Sample(2);
    // A real key named "$0" could not be told from a reference to the first key, so the whole save
    // is refused and the stored version 1 stays.
    ambiguous.Root->Set("$0", SaveValue::From(1));

    EXPECT_FALSE(ambiguous.Save(SavePath()));
    EXPECT_FALSE(Sample(3).Save(SavePath(), "abc"));
    EXPECT_TRUE(WasLogged("Error writing savegame: "));
    EXPECT_EQ(LoadedVersion(), 1);
}

TEST(SaveDocument, CommonValuesKeepTheirShape) {
    using namespace SaveUtils;
    const DateTime date = DateTime(2019, 3, 5, 10, 20, 30).AddMilliseconds(456);
    // One day, 2 hours, 3 minutes and 4.005 seconds, negative, so that the sign and the
    // milliseconds both have to survive.
    const TimeSpan span = -TimeSpan::FromMilliseconds(93'784'005);
    EXPECT_EQ(LoadDateTime(SaveDateTime(date), {}), date);
    // Text that is no date gives the fallback, but an object lacking the date's fields throws, as
    // the last line shows.
    EXPECT_EQ(LoadDateTime(SaveValue::From("soon"), date), date);
    EXPECT_EQ(LoadTimeSpan(SaveTimeSpan(span)), span);
    EXPECT_EQ(LoadVector3(SaveVector3({1, 2, 3})).z, 3);
    // Local times are refused on saving.
    EXPECT_THROW(SaveDateTime(DateTime(0, DateTimeKind::Local)), Error);
    EXPECT_THROW(LoadDateTime(SaveVector3({}), {}), std::out_of_range);
}

} // namespace
