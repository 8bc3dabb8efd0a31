#pragma once
#include "engine/assets/Operation.h"
#include "engine/scene/Object.h"

#include <filesystem>
#include <vector>

namespace Engine {

class Archive;

/// An open container of assets and scenes. While it is open, `Resources` and `Scenes` find what it holds.
class Bundle final : public Tracked {
public:
    /// A `crc` other than 0 must be the CRC-32 of all the bytes. Throws `Format` for a damaged bundle, `Io` for an
    /// unreadable file, and `InvalidOperation` when one of that name is open.
    static Ref<Bundle> Open(const std::filesystem::path& file, uint32_t crc = 0);
    static Ref<Bundle> OpenBytes(std::string bytes, uint32_t crc = 0);
    static std::shared_ptr<OperationOf<Ref<Bundle>>> OpenAsync(std::filesystem::path file, uint32_t crc = 0);
    static std::shared_ptr<OperationOf<Ref<Bundle>>> OpenBytesAsync(std::string bytes, uint32_t crc = 0);

    explicit Bundle(std::unique_ptr<Archive> archive);
    ~Bundle() override;

    const std::string& Name() const;
    std::vector<std::string> AssetPaths() const;
    bool Contains(std::string_view path) const;

    /// Empty when it holds no such asset.
    Ref<Object> Load(std::string_view path);
    /// The asset, then those whose paths lie below its path, in the order written.
    std::vector<Ref<Object>> LoadWithSubAssets(std::string_view path);
    std::vector<Ref<Object>> LoadAll();

    enum class Loaded { Keep, Destroy };
    /// Closes and destroys the bundle. Assets that are kept go with the next `Resources::UnloadUnused` that finds them
    /// unused.
    void Close(Loaded assets);

    const Archive& GetArchive() const { return *_archive; }

private:
    std::unique_ptr<Archive> _archive;
};

} // namespace Engine
