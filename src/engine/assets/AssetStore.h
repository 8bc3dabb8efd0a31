#pragma once
#include "engine/assets/Archive.h"
#include "engine/assets/Bundle.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class DataAsset;
}

/// Owns the package, the open bundles and every loaded asset. The game goes through `Resources`, `Bundle` and `Scenes`.
namespace Engine::AssetStore {

inline constexpr const char* PackageFile = "package.bundle";

/// Uses this package in place of the data folder's until the next `Reset`.
void UsePackage(std::unique_ptr<Archive> package);
/// Unloads everything and closes the bundles.
void Reset();

/// The package first.
std::vector<const Archive*> Archives();
Ref<Bundle> AddBundle(std::unique_ptr<Archive> archive);
void CloseBundle(Bundle& bundle, Bundle::Loaded assets);
void FreeUnreferenced();

const IndexEntry* FindScene(std::string_view name);
/// Whether the package itself, not a bundle, holds an asset or template of that path, or a scene of that name.
bool PackageHolds(std::string_view name);
const IndexEntry* FindScene(int index);

/// Loaded once and shared; empty when there is no such asset.
Ref<Object> Load(std::string_view name);
/// Whether it was read from the package or an open bundle, which can read its stored fields into it once more, as it
/// was loaded: false for one made in code, or whose bundle has closed.
bool IsStored(const DataAsset& asset);
bool Reread(DataAsset& asset);
/// A new tree of a scene or template, in no scene. A scene's objects are the root's children.
std::unique_ptr<SceneObject> ReadTree(std::string_view path);
/// A new copy of a stored data asset, which the store does not keep and whose hooks do not run.
std::unique_ptr<DataAsset> ReadDataAsset(std::string_view path);

} // namespace Engine::AssetStore
