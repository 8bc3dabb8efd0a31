#include "engine/assets/Archive.h"
#include "base/Error.h"
#include "base/Files.h"
#include "support/TestScope.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

const std::vector<ArchiveEntry> Written = {
    {.path = "arenas/harbour", .kind = EntryKind::Scene, .name = "Harbour", .sceneIndex = 2},
    {.path = "calibration/weapons", .type = "Engine.TextAsset", .name = "weapons"},
    {.path = "player/player", .kind = EntryKind::Template},
    {.path = "player/player~3", .type = "Engine.Sprite"},
    // A name that is another entry's path: the path is found.
    {.path = "sounds/click", .type = "Engine.AudioClip", .name = "player/player"},
};

std::string Contents(const ArchiveEntry& entry) {
    return Json::Object({{"of", entry.path}}).ToBinary();
}

std::string WrittenBytes() {
    std::vector<std::string> contents;
    for (const ArchiveEntry& entry : Written) contents.push_back(Contents(entry));
    std::vector<std::pair<ArchiveEntry, std::string_view>> entries;
    for (size_t i = 0; i < Written.size(); ++i) entries.emplace_back(Written[i], contents[i]);
    return Archive::Write("arenas", std::move(entries));
}

/// An archive whose index is the binary form of `index`, with a checksum that lets it through.
std::string WithIndex(const Json& index, std::string_view contents = "") {
    const std::string packed = index.ToBinary();
    const uint32_t header[] = {1, static_cast<uint32_t>(packed.size()), Crc32(packed)};
    std::string bytes = "GRVB";
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
    return bytes + packed + std::string(contents);
}

Json Entry(Json::Member changed) {
    Json entry = Json::Object(
        {{"path", "a"}, {"kind", "Asset"}, {"type", "Engine.TextAsset"}, {"offset", 0}, {"size", 0}, {"crc", 0}});
    entry.Set(changed.first, changed.second);
    return entry;
}

} // namespace

TEST(Archive, ReadsWhatWasWrittenFromAFileAndFromBytes) {
    const TestScope scope;
    const std::filesystem::path file = TestScope::Current().Folder() / "arenas.bundle";
    Files::WriteAtomically(file, WrittenBytes());

    for (const auto& archive : {Archive::Open(file), Archive::FromBytes(WrittenBytes())}) {
        EXPECT_EQ(archive->Name(), "arenas");
        ASSERT_EQ(archive->Entries().size(), Written.size());
        for (size_t i = 0; i < Written.size(); ++i) {
            const IndexEntry& read = archive->Entries()[i];
            const ArchiveEntry& written = Written[i];
            EXPECT_EQ(read.path, written.path);
            EXPECT_EQ(read.kind, written.kind);
            EXPECT_EQ(read.type, written.type);
            EXPECT_EQ(read.name, written.name);
            EXPECT_EQ(read.sceneIndex, written.sceneIndex);
            EXPECT_EQ(archive->Read(read), Json::FromBinary(Contents(written)));
            EXPECT_EQ(archive->FindPath(written.path), &read);
        }
        EXPECT_EQ(archive->Find("weapons"), archive->FindPath("calibration/weapons"));
        EXPECT_EQ(archive->Find("player/player"), archive->FindPath("player/player"));
        EXPECT_EQ(archive->Find("Harbour"), nullptr) << "a scene is found by its name only among scenes";
        EXPECT_EQ(archive->FindPath("weapons"), nullptr);
        EXPECT_EQ(archive->Find("player"), nullptr);
        EXPECT_TRUE(archive->Entries()[3].IsUnnamed());
    }
}

TEST(Archive, RefusesADamagedIndexThatItsChecksumLetsThrough) {
    const TestScope scope;
    const struct {
        const char* what;
        Json index;
    } cases[] = {
        {"an entry of no known kind", Json::Object({{"entries", Json::Array({Entry({"kind", "Sound"})})}})},
        {"a path that is no text", Json::Object({{"entries", Json::Array({Entry({"path", 7})})}})},
        {"an offset out of range", Json::Object({{"entries", Json::Array({Entry({"offset", -1})})}})},
        {"contents past the end", Json::Object({{"entries", Json::Array({Entry({"size", 4})})}})},
        {"an entry that is no object", Json::Object({{"entries", Json::Array({"a"})}})},
        {"an index that is no object", Json::Array()},
    };
    for (const auto& [what, index] : cases) {
        SCOPED_TRACE(what);
        try {
            Archive::FromBytes(WithIndex(index, "abc"));
            ADD_FAILURE() << "it was read";
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::Format);
        }
    }
    // What it does not know it passes over.
    const auto archive = Archive::FromBytes(WithIndex(Json::Object(
        {{"made", Json::Object({{"by", 1}})}, {"entries", Json::Array({Entry({"later", Json::Array({1})})})}})));
    ASSERT_EQ(archive->Entries().size(), 1u);
    EXPECT_EQ(archive->Entries()[0].path, "a");
}
