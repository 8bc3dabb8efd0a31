/*
 * Keeps bundles as files in one folder, a file for each name and hash, and uses a file's write
 * time as the time of its last use. `Store` writes, marks and then trims, removing the least
 * recently used files while the folder is over `_sizeLimit`.
 */
#include "engine/assets/BundleCache.h"

#include "base/Error.h"
#include "base/Files.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace fs = std::filesystem;

namespace {

struct CachedFile {
    fs::path path;
    fs::file_time_type lastUsed;
    uint64_t size;
};

std::vector<CachedFile> ListFiles(const fs::path& folder) {
    std::vector<CachedFile> files;
    std::error_code error;
    // A missing folder sets `error` and gives an empty loop, so the list is empty. An entry whose
    // size cannot be read is left out.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const CachedFile file{entry.path(), entry.last_write_time(error), entry.file_size(error)};
        if (!error) files.push_back(file);
    }
    return files;
}

} // namespace

bool BundleCache::IsReady() const {
    std::error_code error;
    fs::create_directories(_folder, error);
    // The error is tested, not the result, which is false for a folder that already exists.
    return !error;
}

fs::path BundleCache::FileOf(std::string_view name, const Hash128& hash) const {
    if (!Files::IsPlainName(name))
        throw Error(ErrorKind::Argument, "'" + std::string(name) + "' is not a bundle's name");
    return _folder / (std::string(name) + "." + hash.ToString());
}

bool BundleCache::Contains(std::string_view name, const Hash128& hash) const {
    std::error_code error;
    return fs::is_regular_file(FileOf(name, hash), error);
}

void BundleCache::Store(std::string_view name, const Hash128& hash, std::string_view bytes) {
    Files::WriteAtomically(FileOf(name, hash), bytes);
    MarkUsed(name, hash);
    // The file just stored is exempt, so a bundle larger than the whole limit still stays.
    Trim(FileOf(name, hash));
}

bool BundleCache::MarkUsed(std::string_view name, const Hash128& hash) {
    std::error_code error;
    fs::last_write_time(FileOf(name, hash), fs::file_time_type::clock::now(), error);
    return !error;
}

void BundleCache::Remove(std::string_view name, const Hash128& hash) {
    std::error_code error;
    fs::remove(FileOf(name, hash), error);
}

bool BundleCache::Clear() {
    std::error_code error;
    // The folder goes too; `IsReady` makes it again.
    fs::remove_all(_folder, error);
    return !error;
}

uint64_t BundleCache::SpaceUsed() const {
    uint64_t total = 0;
    for (const CachedFile& file : ListFiles(_folder)) total += file.size;
    return total;
}

void BundleCache::Trim(const fs::path& keep) {
    std::vector<CachedFile> files = ListFiles(_folder);
    std::ranges::sort(files, {}, &CachedFile::lastUsed);
    uint64_t used = SpaceUsed();
    std::error_code error;
    // With a limit of 100 and files of 50, 40 and 30, oldest first, the first goes and the 70 left
    // fit. A file that could not be removed still counts.
    for (const CachedFile& file : files)
        if (used > _sizeLimit && file.path != keep && fs::remove(file.path, error)) used -= file.size;
}

} // namespace Engine
