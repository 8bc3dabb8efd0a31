/*
 * Opens bundles and answers for what they hold. `Open` and `OpenBytes` meet in `OpenChecked`,
 * which hands the archive to `AssetStore`; the store owns the resulting bundle, and callers get a
 * reference. Paths are answered from the bundle's own archive, while loading goes through the
 * store, so that assets are shared.
 */
#include "engine/assets/Bundle.h"

#include "base/Files.h"
#include "engine/assets/AssetStore.h"

namespace Engine {
namespace {

Ref<Bundle> OpenChecked(std::unique_ptr<Archive> archive, uint32_t crc) {
    // Checked before the bundle is registered, so a mismatch leaves nothing open. A `crc` of 0
    // skips the pass over all the bytes.
    if (crc != 0 && archive->Checksum() != crc)
        throw Error(ErrorKind::Format, "The bundle '" + archive->Name() + "' does not match its checksum");
    return AssetStore::AddBundle(std::move(archive));
}

} // namespace

Ref<Bundle> Bundle::Open(const std::filesystem::path& file, uint32_t crc) {
    return OpenChecked(Archive::Open(file), crc);
}
Ref<Bundle> Bundle::OpenBytes(std::string bytes, uint32_t crc) {
    return OpenChecked(Archive::FromBytes(std::move(bytes)), crc);
}

std::shared_ptr<OperationOf<Ref<Bundle>>> Bundle::OpenAsync(std::filesystem::path file, uint32_t crc) {
    return StartOperation<Ref<Bundle>>([file = std::move(file), crc] { return Open(file, crc); });
}

std::shared_ptr<OperationOf<Ref<Bundle>>> Bundle::OpenBytesAsync(std::string bytes, uint32_t crc) {
    // `mutable` lets the bytes be moved out of the capture, so the function is good for one run.
    return StartOperation<Ref<Bundle>>(
        [bytes = std::move(bytes), crc]() mutable { return OpenBytes(std::move(bytes), crc); });
}

Bundle::Bundle(std::unique_ptr<Archive> archive) : _archive(std::move(archive)) {}
// Defined here, where `Archive` is a complete type, as destroying the `unique_ptr` needs.
Bundle::~Bundle() = default;

const std::string& Bundle::Name() const {
    return _archive->Name();
}
bool Bundle::Contains(std::string_view path) const {
    return _archive->Find(path) != nullptr;
}

std::vector<std::string> Bundle::AssetPaths() const {
    std::vector<std::string> paths;
    for (const IndexEntry& entry : _archive->Entries())
        if (entry.kind != EntryKind::Scene && !entry.IsUnnamed()) paths.emplace_back(entry.path);
    return paths;
}

Ref<Object> Bundle::Load(std::string_view path) {
    return Contains(path) ? AssetStore::Load(path) : nullptr;
}

std::vector<Ref<Object>> Bundle::LoadWithSubAssets(std::string_view path) {
    std::vector<Ref<Object>> assets;
    if (const Ref<Object> main = Load(path)) assets.push_back(main);
    for (const std::string& other : AssetPaths())
        if (other.starts_with(std::string(path) + "/")) assets.push_back(Load(other));
    return assets;
}

std::vector<Ref<Object>> Bundle::LoadAll() {
    std::vector<Ref<Object>> assets;
    for (const std::string& path : AssetPaths()) assets.push_back(Load(path));
    return assets;
}

void Bundle::Close(Loaded assets) {
    // This object is destroyed by the call, so nothing may follow it.
    AssetStore::CloseBundle(*this, assets);
}

} // namespace Engine
