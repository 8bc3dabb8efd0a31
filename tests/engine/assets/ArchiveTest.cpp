/*
 * Exercises bundles in memory and on disk: entries are packed with Archive::Write, reopened
 * through Archive::Open or Archive::FromBytes, and compared with what went in. One shared list of
 * entries supplies both the bytes and the expected values for the round trip. Damaged indexes are
 * assembled by hand instead, because a valid checksum has to surround invalid data. Memory use is
 * measured from outside the archive, through the kernel's account of this process's mappings.
 */
#include "engine/assets/Archive.h"
#include "base/Error.h"
#include "base/Files.h"
#include "support/TestScope.h"

#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

using namespace Engine;

namespace {

// The round trip compares by position, so this order must match the order in which the archive
// lists its entries. The entry at index 3 must also stay the one without a name, since the test
// asks for it by number.
const std::vector<ArchiveEntry> Written = {
    {.path = "arenas/harbour", .kind = EntryKind::Scene, .name = "Harbour", .sceneIndex = 2},
    {.path = "calibration/weapons", .type = "Engine.TextAsset", .name = "weapons"},
    {.path = "player/player", .kind = EntryKind::Template},
    {.path = "player/player~3", .type = "Engine.Sprite"},
    // A name that is another entry's path: the path is found.
    {.path = "sounds/click", .type = "Engine.AudioClip", .name = "player/player"},
};

// Each entry's contents hold its own path, so reading the wrong piece of the bundle shows up as a
// mismatch.
std::string Contents(const ArchiveEntry& entry) {
    return Json::Object({{"of", entry.path}}).ToBinary();
}

std::string WrittenBytes() {
    // Write takes views, not strings, so this vector owns the bytes and must be complete before
    // the views below are made; growing it later could move short strings and leave views
    // dangling.
    std::vector<std::string> contents;
    contents.reserve(Written.size());
    for (const ArchiveEntry& entry : Written) contents.push_back(Contents(entry));
    std::vector<std::pair<ArchiveEntry, std::string_view>> entries;
    entries.reserve(Written.size());
    for (size_t i = 0; i < Written.size(); ++i) entries.emplace_back(Written[i], contents[i]);
    return Archive::Write("arenas", std::move(entries));
}

/// An archive whose index is the binary form of `index`, with a checksum that lets it through.
std::string WithIndex(const Json& index, std::string_view contents = "") {
    const std::string packed = index.ToBinary();
    // The length and CRC are taken from the packed index itself, so only the meaning of the index
    // can be at fault. The result is 4 bytes of tag, 12 of header, the index, then the contents.
    const uint32_t header[] = {1, static_cast<uint32_t>(packed.size()), Crc32(packed)};
    std::string bytes = "GRVB";
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
    return bytes + packed + std::string(contents);
}

// Starts from an entry that is accepted and sets a single member, so a refusal can be put down to
// that member. An unknown member can be passed too, as the last check of the damaged index test
// does.
Json Entry(const Json::Member& changed) {
    Json entry = Json::Object(
        {{"path", "a"}, {"kind", "Asset"}, {"type", "Engine.TextAsset"}, {"offset", 0}, {"size", 0}, {"crc", 0}});
    entry.Set(changed.first, changed.second);
    return entry;
}

/// What this process holds of its mappings of `file`, from /proc/self/smaps.
int MappedKilobytes(const std::filesystem::path& file) {
    std::istringstream maps(Files::Read("/proc/self/smaps"));
    int kilobytes = 0;
    // Carries over from a mapping's first line to the figures below it, until the next mapping
    // begins.
    bool inFile = false;
    // The dash must come before the first space as well, because a figure such as "AnonHugePages:"
    // also starts with a hexadecimal letter. With no dash, find gives npos, which is never less
    // than the position of a space.
    for (std::string line; std::getline(maps, line);) {
        // A mapping's line begins with its range of addresses; the lines of its figures follow.
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' '))
            inFile = line.ends_with(file.string());
        else if (inFile && line.starts_with("Rss:"))
            kilobytes += std::stoi(line.substr(4));
    }
    // A file mapped in several pieces counts with the sum of them.
    return kilobytes;
}

} // namespace

// The pages that reading maps stay until they are given back, together, so that entries read one after another map
// their piece of the file once; an entry read again after that reads as before.
TEST(Archive, WhatReadingMapsStaysUntilItIsGivenBack) {
    const TestScope scope;
    const std::filesystem::path file = TestScope::Current().Folder() / "large.bundle";
    const std::string large = Json::Object({{"of", std::string(3 << 20, 'x')}}).ToBinary();
    const std::string small = Json::Object({{"of", "small"}}).ToBinary();
    Files::WriteAtomically(file, Archive::Write("large", {{{.path = "large"}, large}, {{.path = "small"}, small}}));
    const auto archive = Archive::Open(file);
    // These references are used again after ReleaseRead, so giving back pages must leave the index
    // intact.
    const IndexEntry& first = archive->Entries()[0];
    const IndexEntry& second = archive->Entries()[1];

    // The results are dropped; the calls are made for the pages they bring in.
    archive->Read(first);
    archive->Read(second);
    // 3 << 10 is 3072 kB, the size of the run of x's alone.
    EXPECT_GT(MappedKilobytes(file), 3 << 10);
    archive->ReleaseRead();
    // The bound leaves room for a few resident pages instead of demanding none.
    EXPECT_LT(MappedKilobytes(file), 64);
    EXPECT_EQ(archive->Read(first), Json::FromBinary(large));
    EXPECT_EQ(archive->Read(second), Json::FromBinary(small));
}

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
            // Compares addresses: the lookup must give the very entry in the list, not an equal
            // copy.
            EXPECT_EQ(archive->FindPath(written.path), &read);
        }
        // The loop has already shown that FindPath gives a real entry for this path, so this
        // cannot pass by comparing two nulls.
        EXPECT_EQ(archive->Find("weapons"), archive->FindPath("calibration/weapons"));
        EXPECT_EQ(archive->Find("player/player"), archive->FindPath("player/player"));
        EXPECT_EQ(archive->Find("Harbour"), nullptr) << "a scene is found by its name only among scenes";
        EXPECT_EQ(archive->FindPath("weapons"), nullptr);
        // The beginning of a path is not a match.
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
    // Every index is followed by the three bytes "abc", so the entry of size 4 at offset 0 reaches
    // one byte past the end.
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
    // Stops here on a wrong count, as the next line would index an empty list.
    ASSERT_EQ(archive->Entries().size(), 1u);
    EXPECT_EQ(archive->Entries()[0].path, "a");
}
