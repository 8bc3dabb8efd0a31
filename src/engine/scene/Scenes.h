#pragma once
#include "base/Event.h"
#include "engine/assets/Operation.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

/// A loaded scene, which owns its root objects.
class Scene final : public Tracked {
public:
    explicit Scene(std::string name, int index = -1) : _name(std::move(name)), _index(index) {}
    ~Scene() override;

    const std::string& Name() const { return _name; }
    /// The `index` that its file gives, or -1.
    int Index() const { return _index; }
    std::vector<Ref<SceneObject>> Roots() const { return {_roots.begin(), _roots.end()}; }
    /// Moves an object here, as a root.
    void Adopt(SceneObject& object);

private:
    friend class Lifecycle;
    friend class SceneObject;

    std::string _name;
    int _index;
    std::vector<SceneObject*> _roots;
};

enum class LoadMode { Single, Additive };

/// A scene that loads in a coming frame. Loads finish in the order asked for, so a held one holds up those behind it.
class SceneLoad final : public Operation {
public:
    static constexpr float HeldProgress = 0.9f;

    /// While false, the load stops at `HeldProgress`.
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

private:
    bool _allowActivation = true;
};

namespace Scenes {

/// After the scene's `OnCreated` and `OnEnabled` hooks, before its `OnStarted` and before the load is done.
Event<Ref<Scene>, LoadMode>& Loaded();
Event<const std::string&>& Unloaded();

/// Whether the package or an open bundle has it.
bool Exists(std::string_view name);
/// The name of the scene with this `index`; empty when there is none.
std::string NameAt(int index);

/// Loads inside the call; a single load first destroys every object not kept across scenes. Throws `KeyNotFound`.
Ref<Scene> LoadNow(std::string_view name, LoadMode mode = LoadMode::Single);
/// Loads in a coming frame. Null, with an error logged, when there is no such scene.
std::shared_ptr<SceneLoad> Load(std::string_view name, LoadMode mode = LoadMode::Single);
/// Reads a scene ahead of its load, at a moment with time to spare: its objects are made and wait outside every
/// scene, with no hook run, until its load places them without reading it again. A single load of another scene drops
/// them; a scene that cannot be read is left for its load to report.
void ReadAhead(std::string_view name);
void UnloadNow(Ref<Scene> scene);

/// Where new objects go. There always is one, if only a nameless one.
Scene& Active();
/// The scene of the objects that are kept across scenes.
Scene& Persistent();
Ref<Scene> Find(std::string_view name);
/// In the order loaded, then the persistent one.
std::vector<Ref<Scene>> All();

// Searches see the active objects of all loaded scenes.

/// By name, or by a path whose first name may be at any depth.
Ref<SceneObject> FindObject(std::string_view path);
Ref<SceneObject> FindWithTag(std::string_view tag);
std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag);

template <class T> Ref<T> FindComponent() {
    for (const Ref<Scene> scene : All())
        for (const Ref<SceneObject> root : scene->Roots())
            if (const Ref<T> found = root->ActiveSelf() ? root->GetComponentInChildren<T>() : nullptr) return found;
    return nullptr;
}

template <class T> std::vector<Ref<T>> FindComponents(Inactive inactive = Inactive::Skip) {
    std::vector<Ref<T>> found;
    for (const Ref<Scene> scene : All())
        for (const Ref<SceneObject> root : scene->Roots())
            if (root->ActiveSelf() || inactive == Inactive::Include)
                for (const Ref<T> component : root->GetComponentsInChildren<T>(inactive)) found.push_back(component);
    return found;
}

} // namespace Scenes
} // namespace Engine
