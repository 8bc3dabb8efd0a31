/*
 * Offers loading by name on top of the asset store and holds the data folder and the loading
 * priority. Lookups and loads go straight to AssetStore, while LoadAsync and UnloadUnused wrap
 * such calls in operations that run in the next frame. A reset brings back the default folder and
 * priority.
 */
#include "engine/assets/Resources.h"

#include "base/Files.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DataAsset.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <malloc.h>

namespace Engine::Resources {
namespace {

std::filesystem::path dataFolder;
LoadingPriority priority = LoadingPriority::Normal;

ENGINE_ON_RESET([] {
    dataFolder.clear();
    priority = LoadingPriority::Normal;
})

} // namespace

const std::filesystem::path& DataFolder() {
    // Worked out on first use: a program in /game/bin gets /game/data.
    if (dataFolder.empty()) dataFolder = Files::ProgramFolder().parent_path() / "data";
    return dataFolder;
}

void SetDataFolder(std::filesystem::path folder) {
    AssetStore::Reset();
    // An empty path makes the next DataFolder call work out the default again.
    dataFolder = std::move(folder);
}

bool Exists(std::string_view name) {
    return std::ranges::any_of(AssetStore::Archives(), [name](const Archive* archive) { return archive->Find(name); });
}

std::vector<std::string> List(std::string_view prefix) {
    std::vector<std::string> paths;
    // Paths are copied, so the list does not depend on the archives staying open; a path held by
    // two archives appears twice.
    for (const Archive* archive : AssetStore::Archives())
        for (const IndexEntry& entry : archive->Entries())
            if (entry.path.starts_with(prefix) && !entry.IsUnnamed()) paths.emplace_back(entry.path);
    std::ranges::sort(paths);
    return paths;
}

Ref<Object> Load(std::string_view name) {
    return AssetStore::Load(name);
}

std::string ReadText(std::string_view name) {
    const std::unique_ptr<DataAsset> asset = AssetStore::ReadDataAsset(name);
    const auto* stored = dynamic_cast<const TextAsset*>(asset.get());
    // A missing asset ends here too, as the cast of a null pointer is null.
    if (!stored) throw Error(ErrorKind::InvalidCast, "Resource '" + std::string(name) + "' is not a text");
    return stored->text;
}

std::shared_ptr<OperationOf<Ref<Object>>> LoadAsync(std::string name) {
    // A missing asset is no failure: the operation ends with an empty result.
    return StartOperation<Ref<Object>>([name = std::move(name)] { return Load(name); });
}

std::shared_ptr<Operation> UnloadUnused() {
    auto operation = std::make_shared<Operation>();
    RunNextFrame(operation, [] {
        AssetStore::FreeUnreferenced();
        // After a change of scene most of what the last one held is free. The C library would keep those pages, and
        // a long session would hold as much as its largest scene and the scattering that scenes leave behind.
        malloc_trim(0);
    });
    return operation;
}

LoadingPriority GetLoadingPriority() {
    return priority;
}
void SetLoadingPriority(LoadingPriority newPriority) {
    priority = newPriority;
}

} // namespace Engine::Resources
