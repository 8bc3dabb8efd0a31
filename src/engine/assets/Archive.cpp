#include "engine/assets/Archive.h"

#include "base/Files.h"
#include "base/JsonMapping.h"
#include "base/ScopeExit.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Engine {

DESCRIBE(ArchiveEntry, FIELDS(path, kind, type, name, sceneIndex, offset, size, crc))

namespace {

struct Header {
    std::array<char, 4> tag{'G', 'R', 'V', 'B'};
    uint32_t version = 1;
    uint32_t indexSize = 0, indexCrc = 0;
};

/// Lets the system take back the pages of a read-only mapping that were read: what is decoded is a copy, and the file
/// stays where it was, should the range be read again. A fault maps the whole piece of the page cache that holds the
/// page, which may be as large as 2 MiB, so the pages go up to the 2 MiB bounds about the range.
void ReleasePages(std::string_view mapping, std::string_view range) {
    constexpr uintptr_t LargestPiece = 2 << 20;
    const auto first = reinterpret_cast<uintptr_t>(mapping.data());
    const auto start = std::max(reinterpret_cast<uintptr_t>(range.data()) & ~(LargestPiece - 1), first);
    const auto end =
        std::min((reinterpret_cast<uintptr_t>(range.data() + range.size()) + LargestPiece - 1) & ~(LargestPiece - 1),
                 first + mapping.size());
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

[[noreturn]] void Damaged(std::string_view how) {
    throw Error(ErrorKind::Format, "The bundle is damaged: " + std::string(how));
}

} // namespace

std::string Archive::Write(std::string_view name, std::vector<std::pair<ArchiveEntry, std::string_view>> entries) {
    std::string contents;
    Json listed = Json::Array();
    for (auto& [entry, bytes] : entries) {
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
    const ScopeExit closing{[descriptor] { close(descriptor); }};

    const auto size = static_cast<size_t>(lseek(descriptor, 0, SEEK_END));
    void* const memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (memory == MAP_FAILED) return FromBytes(Files::Read(file));
    const std::shared_ptr<void> mapping(memory, [size](void* mapped) { munmap(mapped, size); });
    auto archive = std::unique_ptr<Archive>(new Archive(mapping, {static_cast<const char*>(memory), size}));
    archive->_mapped = true;
    return archive;
}

std::unique_ptr<Archive> Archive::FromBytes(std::string bytes) {
    const auto owned = std::make_shared<const std::string>(std::move(bytes));
    return std::unique_ptr<Archive>(new Archive(owned, *owned));
}

Archive::Archive(std::shared_ptr<const void> storage, std::string_view bytes)
    : _storage(std::move(storage)), _bytes(bytes) {
    Header header;
    if (bytes.size() < sizeof header) Damaged("it is too short");
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.tag != Header().tag || header.version != Header().version) Damaged("it is of another kind or version");

    const std::string_view packedIndex = bytes.substr(sizeof header, header.indexSize);
    if (packedIndex.size() != header.indexSize || Crc32(packedIndex) != header.indexCrc)
        Damaged("its index does not match its checksum");
    const Json index = Json::FromBinary(packedIndex);
    ReadJson(index["name"], _name);
    ReadJson(index["entries"], _entries);

    _contents = bytes.substr(sizeof header + header.indexSize);
    for (const ArchiveEntry& entry : _entries) {
        if (uint64_t{entry.offset} + entry.size > _contents.size()) Damaged("it is cut short");
        _byName[entry.path] = &entry;
        if (entry.kind != EntryKind::Scene && !entry.name.empty()) _byName.emplace(entry.name, &entry);
    }
}

const ArchiveEntry* Archive::Find(std::string_view name) const {
    const auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : found->second;
}

Json Archive::Read(const ArchiveEntry& entry) const {
    const std::string_view bytes = _contents.substr(entry.offset, entry.size);
    if (Crc32(bytes) != entry.crc) Damaged("'" + entry.path + "' does not match its checksum");
    Json contents = Json::FromBinary(bytes);
    if (_mapped) ReleasePages(_bytes, bytes);
    return contents;
}

uint32_t Archive::Checksum() const {
    const uint32_t crc = Crc32(_bytes);
    if (_mapped) ReleasePages(_bytes, _bytes);
    return crc;
}

} // namespace Engine
