#pragma once
#include "engine/assets/Hash128.h"

#include <filesystem>

namespace Engine {

/// Downloaded bundles on disk, by name and hash. A name that is not a plain file name throws `Argument`.
class BundleCache {
public:
    static constexpr uint64_t DefaultSizeLimit = 4ull << 30;

    explicit BundleCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

    /// Whether its folder exists or can be made.
    bool IsReady() const;
    bool Contains(std::string_view name, const Hash128& hash) const;
    std::filesystem::path FileOf(std::string_view name, const Hash128& hash) const;

    /// Then drops the longest unused others until all fit the size limit.
    void Store(std::string_view name, const Hash128& hash, std::string_view bytes);
    /// False when it is not cached.
    bool MarkUsed(std::string_view name, const Hash128& hash);
    void Remove(std::string_view name, const Hash128& hash);
    bool Clear();

    uint64_t SpaceUsed() const;
    uint64_t SizeLimit() const { return _sizeLimit; }
    void SetSizeLimit(uint64_t bytes) { _sizeLimit = bytes; }

private:
    void Trim(const std::filesystem::path& keep);

    std::filesystem::path _folder;
    uint64_t _sizeLimit = DefaultSizeLimit;
};

} // namespace Engine
