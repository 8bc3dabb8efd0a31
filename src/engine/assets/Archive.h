#pragma once
#include "base/Enum.h"
#include "base/Json.h"

#include <filesystem>
#include <memory>

namespace Engine {

enum class EntryKind { Asset, Template, Scene };
ENUM_NAMES(EntryKind, Asset, Template, Scene)

/// What `Archive::Write` writes of an entry in the index.
struct ArchiveEntry {
    DESCRIBED(ArchiveEntry)

    std::string path;
    EntryKind kind = EntryKind::Asset;
    /// Of a data asset.
    std::string type;
    /// A scene's name, or an asset's `resource` name.
    std::string name;
    int sceneIndex = -1;
    uint32_t offset = 0, size = 0, crc = 0;

    /// An asset that was written in place of a reference has its owner's path, this mark and a number.
    static constexpr char UnnamedMark = '~';
    bool IsUnnamed() const { return path.find(UnnamedMark) != std::string::npos; }
};

/// An entry as an open archive's index holds it. Its texts lie in the archive's bytes, and last as long as it.
struct IndexEntry {
    std::string_view path;
    EntryKind kind = EntryKind::Asset;
    std::string_view type, name;
    int sceneIndex = -1;
    uint32_t offset = 0, size = 0, crc = 0;

    bool IsUnnamed() const { return path.find(ArchiveEntry::UnnamedMark) != std::string_view::npos; }
};

/// The file format of the package and of bundles: a header, an index, then each entry's binary `Json`.
/// The index and every entry have a checksum; damage throws `Format`.
class Archive {
public:
    /// Each entry with the `ToBinary` of its contents.
    static std::string Write(std::string_view name, std::vector<std::pair<ArchiveEntry, std::string_view>> entries);

    /// Maps the file, so that only what is being read takes memory.
    static std::unique_ptr<Archive> Open(const std::filesystem::path& file);
    static std::unique_ptr<Archive> FromBytes(std::string bytes);

    const std::string& Name() const { return _name; }
    std::string_view Bytes() const { return _bytes; }
    /// Of all its bytes.
    uint32_t Checksum() const;
    const std::vector<IndexEntry>& Entries() const { return _entries; }
    /// By path, or an asset by its `resource` name.
    const IndexEntry* Find(std::string_view name) const;
    /// By path alone.
    const IndexEntry* FindPath(std::string_view path) const;
    /// The pages that this maps stay until `ReleaseRead`.
    Json Read(const IndexEntry& entry) const;
    /// Lets the system take back the pages that reading has mapped since the last call. Entries read together often
    /// lie in one piece of the file, which is then mapped once, not once for each.
    void ReleaseRead() const;

private:
    Archive(std::shared_ptr<const void> storage, std::string_view bytes);
    void ReadIndex(std::string_view index);

    std::shared_ptr<const void> _storage;
    std::string_view _bytes, _contents;
    std::string _name;
    /// In the order written. The index is read where it lies, so that a package's thousands of paths take no copy.
    std::vector<IndexEntry> _entries;
    /// Positions in `_entries`, sorted by path, and those of the assets with a `resource` name, sorted by it.
    std::vector<uint32_t> _byPath, _byName;
    /// Whether `_bytes` is a mapping of the file.
    bool _mapped = false;
    /// The pieces of the mapping, by address, that reading has mapped since `ReleaseRead`.
    mutable std::vector<uintptr_t> _readPieces;
};

} // namespace Engine
