#pragma once
#include "engine/assets/Operation.h"
#include "engine/scene/SceneObject.h"

#include <filesystem>

/// Assets and templates by content path or `resource` name, from the package and the open bundles. Loading one loads
/// all that it refers to. What the package holds stays loaded.
namespace Engine::Resources {

/// Where the content compiler put its output: `data/` beside the programs' folder unless set.
const std::filesystem::path& DataFolder();
void SetDataFolder(std::filesystem::path folder);

bool Exists(std::string_view name);
/// The paths that start with `prefix`, sorted.
std::vector<std::string> List(std::string_view prefix);

/// A data asset, or a template's root. Empty when there is none.
Ref<Object> Load(std::string_view name);
std::shared_ptr<OperationOf<Ref<Object>>> LoadAsync(std::string name);

/// The asset as a `T`; of a template, its root's component. Empty when it is neither.
template <class T> Ref<T> AssetAs(Ref<Object> asset) {
    if (const Ref<T> direct = asset.As<T>()) return direct;
    const Ref<SceneObject> root = asset.As<SceneObject>();
    return root ? root->GetComponent<T>() : nullptr;
}

/// Empty when there is no such asset; throws `InvalidCast` when it is of another type.
template <class T> Ref<T> Load(std::string_view name) {
    const Ref<Object> asset = Load(name);
    const Ref<T> typed = AssetAs<T>(asset);
    if (asset && !typed) throw Error(ErrorKind::InvalidCast, "Resource '" + std::string(name) + "' is of another type");
    return typed;
}

/// The text of a stored text asset, read afresh for a caller that reads it once: a loaded one would be held as long
/// as the package.
std::string ReadText(std::string_view name);

/// Frees the assets of closed bundles that no described field of anything loaded refers to, and gives the memory
/// that is free back to the system.
std::shared_ptr<Operation> UnloadUnused();

/// A hint from the game; loads here are short enough not to need it.
enum class LoadingPriority { Low, BelowNormal, Normal, High };
LoadingPriority GetLoadingPriority();
void SetLoadingPriority(LoadingPriority priority);

} // namespace Engine::Resources
