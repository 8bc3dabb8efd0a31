/*
 * Packs named Json contents into one run of bytes and opens such bytes again. A fixed header comes
 * first, then a binary Json index, then the contents end to end. Opening checks the header, the
 * index checksum and the bounds of each entry, then sorts positions for lookup; an entry's own
 * checksum is tested only when `Read` decodes it. For a mapped file `Read` also notes which pieces
 * of address space it touched, and `ReleaseRead` hands them back to the system.
 */
#include "engine/assets/Archive.h"

#include "base/Files.h"
#include "base/JsonBinary.h"
#include "base/JsonMapping.h"
#include "base/ScopeExit.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Engine {

// These names become the keys of the stored index, and `ReadEntry` looks for the same ones. A
// field renamed here alone would be skipped on reading and keep its default.
DESCRIBE(ArchiveEntry, FIELDS(path, kind, type, name, sceneIndex, offset, size, crc))

namespace {

// Copied to and from the bytes as raw memory, so the order and width of the fields are the format
// itself: four fields of 4 bytes, so the index begins at byte 16.
struct Header {
    std::array<char, 4> tag{'G', 'R', 'V', 'B'};
    uint32_t version = 1;
    uint32_t indexSize = 0, indexCrc = 0;
};

/// A fault maps the whole piece of the page cache that holds the page, which may be as large as 2 MiB: pages are
/// given back by these pieces, numbered by address.
constexpr uintptr_t LargestPiece = 2 << 20;

/// The first and the last piece that a range of the mapping lies in.
std::pair<uintptr_t, uintptr_t> PiecesOf(std::string_view range) {
    const auto start = reinterpret_cast<uintptr_t>(range.data());
    // The second piece is the one that holds the address just past the range. A range that starts
    // at 3 MiB and is 2 MiB long gives pieces 1 and 2.
    return {start / LargestPiece, (start + range.size()) / LargestPiece};
}

/// Lets the system take back the pages of a read-only mapping in the pieces from `first` up to `end`: what is decoded
/// is a copy, and the file stays where it was, should the range be read again.
void ReleasePieces(std::string_view mapping, uintptr_t first, uintptr_t end) {
    // Pieces are aligned by address and the mapping need not be, so both ends are cut to the
    // mapping. The start stays on a page boundary, as `madvise` requires: it is either a multiple
    // of 2 MiB or the address that `mmap` gave.
    const auto start = std::max(first * LargestPiece, reinterpret_cast<uintptr_t>(mapping.data()));
    const auto stop = std::min(end * LargestPiece, reinterpret_cast<uintptr_t>(mapping.data() + mapping.size()));
    if (start < stop) madvise(reinterpret_cast<void*>(start), stop - start, MADV_DONTNEED);
}

[[noreturn]] void Damaged(std::string_view how) {
    throw Error(ErrorKind::Format, "The bundle is damaged: " + std::string(how));
}

/// The members of the index that is read in place, by the names that `ArchiveEntry`'s field table writes.
template <class T> struct Member {
    std::string_view key;
    T IndexEntry::* field;
};
constexpr Member<std::string_view> TextMembers[] = {
    {"path", &IndexEntry::path}, {"type", &IndexEntry::type}, {"name", &IndexEntry::name}};
constexpr Member<uint32_t> CountMembers[] = {
    {"offset", &IndexEntry::offset}, {"size", &IndexEntry::size}, {"crc", &IndexEntry::crc}};

template <class Number> Number NumberIn(JsonBinaryCursor& index, Json::Kind kind) {
    if (kind != Json::Kind::Integer) Damaged("its index holds a number of another kind");
    // Taken as signed before the range check, so that a `sceneIndex` of -1 passes as an `int`,
    // while a negative offset or size is refused.
    const auto number = static_cast<int64_t>(index.Number());
    if (!std::in_range<Number>(number)) Damaged("its index holds a number out of range");
    return static_cast<Number>(number);
}

std::string_view TextIn(JsonBinaryCursor& index, Json::Kind kind) {
    if (kind != Json::Kind::Text) Damaged("its index holds a text of another kind");
    return index.Bytes();
}

/// The members that it does not know are passed over, as the field table's reader would.
IndexEntry ReadEntry(JsonBinaryCursor& index) {
    if (index.NextKind() != Json::Kind::Object) Damaged("its index holds an entry of another kind");
    IndexEntry entry;
    // The cursor only moves forward, so each branch has to consume its member's value exactly.
    // Otherwise the next key would be read from the middle of a value.
    for (uint64_t members = index.Number(); members > 0; --members) {
        const std::string_view key = index.Bytes();
        const Json::Kind kind = index.NextKind();
        const auto* text = std::ranges::find(TextMembers, key, &Member<std::string_view>::key);
        const auto* count = std::ranges::find(CountMembers, key, &Member<uint32_t>::key);
        if (text != std::end(TextMembers)) {
            entry.*text->field = TextIn(index, kind);
        } else if (count != std::end(CountMembers)) {
            entry.*count->field = NumberIn<uint32_t>(index, kind);
        } else if (key == "sceneIndex") {
            entry.sceneIndex = NumberIn<int>(index, kind);
        } else if (key == "kind") {
            const auto named = TryParseEnum<EntryKind>(TextIn(index, kind));
            if (!named) Damaged("its index holds an entry of no known kind");
            entry.kind = *named;
        } else {
            index.Skip(kind);
        }
    }
    return entry;
}

} // namespace

std::string Archive::Write(std::string_view name, std::vector<std::pair<ArchiveEntry, std::string_view>> entries) {
    std::string contents;
    Json listed = Json::Array();
    for (auto& [entry, bytes] : entries) {
        // Offsets count from the start of the contents, not of the file, so they do not depend on
        // the length of the index. Entries of 10 and 5 bytes get offsets 0 and 10.
        entry.offset = static_cast<uint32_t>(contents.size());
        entry.size = static_cast<uint32_t>(bytes.size());
        entry.crc = Crc32(bytes);
        listed.Add(ToJson(entry));
        contents += bytes;
    }
    const std::string index = Json::Object({{"name", name}, {"entries", listed}}).ToBinary();
    const Header header{.indexSize = static_cast<uint32_t>(index.size()), .indexCrc = Crc32(index)};
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) + index + contents;
}

std::unique_ptr<Archive> Archive::Open(const std::filesystem::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw Error(ErrorKind::Io, fmt::format("Cannot read {}: {}", file.string(), std::strerror(errno)));
    // A mapping outlives the descriptor that it was made from, so this may close on every way out.
    const ScopeExit closing{[descriptor] { close(descriptor); }};

    const auto size = static_cast<size_t>(lseek(descriptor, 0, SEEK_END));
    void* const memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    // A file that cannot be mapped is read into memory instead. That includes an empty one, since
    // `mmap` refuses a length of 0.
    if (memory == MAP_FAILED) return FromBytes(Files::Read(file));
    // Owns the mapping before the constructor runs, so that it is unmapped even if the constructor
    // throws.
    const std::shared_ptr<void> mapping(memory, [size](void* mapped) { munmap(mapped, size); });
    auto archive = std::unique_ptr<Archive>(new Archive(mapping, {static_cast<const char*>(memory), size}));
    // Stays false for bytes on the heap, where `MADV_DONTNEED` would drop the contents rather than
    // let them be read from a file again.
    archive->_mapped = true;
    return archive;
}

std::unique_ptr<Archive> Archive::FromBytes(std::string bytes) {
    // The string is moved into shared storage before a view of it is taken, because moving a short
    // string would change the address of its characters.
    const auto owned = std::make_shared<const std::string>(std::move(bytes));
    return std::unique_ptr<Archive>(new Archive(owned, *owned));
}

Archive::Archive(std::shared_ptr<const void> storage, std::string_view bytes)
    : _storage(std::move(storage)), _bytes(bytes) {
    Header header;
    if (bytes.size() < sizeof header) Damaged("it is too short");
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.tag != Header().tag || header.version != Header().version) Damaged("it is of another kind or version");

    // `substr` stops at the end of the bytes, so a file cut off inside its index shows up as a
    // difference in size. The checksum is tested before `ReadIndex` parses anything.
    const std::string_view packedIndex = bytes.substr(sizeof header, header.indexSize);
    if (packedIndex.size() != header.indexSize || Crc32(packedIndex) != header.indexCrc)
        Damaged("its index does not match its checksum");
    ReadIndex(packedIndex);

    _contents = bytes.substr(sizeof header + header.indexSize);
    for (uint32_t at = 0; at < _entries.size(); ++at) {
        const IndexEntry& entry = _entries[at];
        // Added in 64 bits: an offset of 4294967295 and a size of 1 would wrap to 0 in 32 bits and
        // pass.
        if (uint64_t{entry.offset} + entry.size > _contents.size()) Damaged("it is cut short");
        _byPath.push_back(at);
        // Scenes are left out, so `Find` reaches a scene by its path but not by its name.
        if (entry.kind != EntryKind::Scene && !entry.name.empty()) _byName.push_back(at);
    }
    // Of two entries of one path, or of one name, the last path and the first name are found, as they were written.
    std::ranges::stable_sort(_byPath, {}, [this](uint32_t at) { return _entries[at].path; });
    std::ranges::stable_sort(_byName, {}, [this](uint32_t at) { return _entries[at].name; });
}

// Walks the index once and fills `_entries` with views into `packed`, while the archive's name is
// copied. Members that it does not know are skipped, and the index must end exactly where its
// object does.
void Archive::ReadIndex(std::string_view packed) {
    JsonBinaryCursor index(packed);
    if (index.NextKind() != Json::Kind::Object) Damaged("its index is of another kind");
    for (uint64_t members = index.Number(); members > 0; --members) {
        const std::string_view key = index.Bytes();
        const Json::Kind kind = index.NextKind();
        if (key == "name") {
            _name = TextIn(index, kind);
        } else if (key == "entries" && kind == Json::Kind::Array) {
            const uint64_t count = index.Number();
            // Each entry takes a byte at least, so a damaged count cannot ask for more than the index holds.
            if (count > packed.size()) Damaged("its index is cut short");
            _entries.reserve(count);
            for (uint64_t left = count; left > 0; --left) _entries.push_back(ReadEntry(index));
        } else {
            index.Skip(kind);
        }
    }
    if (!index.AtEnd()) Damaged("its index runs on");
}

const IndexEntry* Archive::FindPath(std::string_view path) const {
    // The search lands just past the last equal path, and the step back gives that entry. Among a,
    // b, b, c, looking for b lands on position 3 and returns the one at 2. At the beginning there
    // is nothing to step back to.
    const auto after = std::ranges::upper_bound(_byPath, path, {}, [this](uint32_t at) { return _entries[at].path; });
    if (after == _byPath.begin() || _entries[*std::prev(after)].path != path) return nullptr;
    return &_entries[*std::prev(after)];
}

// A path wins over a `resource` name. The result may be a scene, so callers that want an asset
// have to look at its kind.
const IndexEntry* Archive::Find(std::string_view name) const {
    if (const IndexEntry* entry = FindPath(name)) return entry;
    const auto named = std::ranges::lower_bound(_byName, name, {}, [this](uint32_t at) { return _entries[at].name; });
    return named != _byName.end() && _entries[*named].name == name ? &_entries[*named] : nullptr;
}

// The entry must come from this archive, whose constructor checked its bounds. Its checksum is
// tested before the bytes are decoded.
Json Archive::Read(const IndexEntry& entry) const {
    const std::string_view bytes = _contents.substr(entry.offset, entry.size);
    if (Crc32(bytes) != entry.crc) Damaged(fmt::format("'{}' does not match its checksum", entry.path));
    Json contents = Json::FromBinary(bytes);
    if (_mapped)
        for (auto [piece, last] = PiecesOf(bytes); piece <= last; ++piece) _readPieces.push_back(piece);
    return contents;
}

// Sorts the noted pieces, drops duplicates and releases each unbroken run with one call. Pieces 7,
// 5, 6, 6, 9 become 5, 6, 7, 9, released as 5 up to 8 and 9 up to 10. Without a mapping the list
// is empty and nothing happens.
void Archive::ReleaseRead() const {
    std::ranges::sort(_readPieces);
    const auto [last, end] = std::ranges::unique(_readPieces);
    _readPieces.erase(last, end);
    for (size_t first = 0, next = 0; first < _readPieces.size(); first = next) {
        for (next = first + 1; next < _readPieces.size() && _readPieces[next] == _readPieces[next - 1] + 1;) ++next;
        ReleasePieces(_bytes, _readPieces[first], _readPieces[next - 1] + 1);
    }
    _readPieces.clear();
}

uint32_t Archive::Checksum() const {
    const uint32_t crc = Crc32(_bytes);
    // The sum has touched every page of the mapping, so all of it is given back at once instead of
    // being noted for `ReleaseRead`.
    if (_mapped) {
        const auto [first, last] = PiecesOf(_bytes);
        ReleasePieces(_bytes, first, last + 1);
    }
    return crc;
}

} // namespace Engine
