/*
 * Keeps the list of loaded scenes and moves scenes in and out of it. Load queues a request that
 * FinishLoads completes in a later frame through LoadNow, which reads the object tree, unloads the
 * other scenes for a single load, fills the new scene and raises the loaded event. ReadAhead does
 * the reading early and parks one tree for the matching LoadNow. These share one State, and the
 * searches walk the active objects of the scenes that All returns.
 */
#include "engine/scene/Scenes.h"

#include "base/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/Clocks.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Lifecycle.h"

#include <algorithm>
#include <deque>

namespace Engine {
namespace {

struct PendingLoad {
    std::shared_ptr<SceneLoad> operation;
    std::string name;
    LoadMode mode;
    int askedInFrame;
};

/// A scene read ahead of its load, by its entry.
struct TreeReadAhead {
    const IndexEntry* entry = nullptr;
    std::string path;
    std::unique_ptr<SceneObject> objects;
};

struct State {
    std::vector<std::unique_ptr<Scene>> scenes;
    TreeReadAhead readAhead;
    // Kept outside `scenes`, so Unload can empty it but finds nothing to erase from the list.
    Scene persistent{"Persistent"};
    Ref<Scene> active;
    std::deque<PendingLoad> loads;
    Event<Ref<Scene>, LoadMode> loaded;
    Event<const std::string&> unloaded;
};

// Never deleted, so no scene is destroyed by static destructors while the program exits.
State& state = *new State;

Scene& AddScene(std::string name, int index) {
    return *state.scenes.emplace_back(std::make_unique<Scene>(std::move(name), index));
}

// An exception from a handler ends here, so a load or unload that has already happened still runs
// to its end.
template <class Raise> void Announce(Raise raise) {
    try {
        raise();
    } catch (...) {
        Log::Fault("a handler of a scene event");
    }
}

void Unload(const std::vector<Ref<Scene>>& scenes) {
    // Destroy hooks may leave new objects behind.
    while (true) {
        // Roots are collected afresh on each pass, and the loop ends only when a pass finds none.
        std::vector<Ref<SceneObject>> roots;
        for (const Ref<Scene> scene : scenes)
            if (scene) std::ranges::copy(scene->Roots(), std::back_inserter(roots));
        if (roots.empty()) break;
        Lifecycle::Destroy(roots);
    }
    for (const Ref<Scene> scene : scenes) {
        // A handler called for an earlier scene may itself have unloaded this one.
        if (!scene) continue;
        // Copied, since erasing the scene destroys its own name before the handlers get it. A
        // nameless scene goes without an event.
        const std::string name = scene->Name();
        std::erase_if(state.scenes, [&](const auto& loaded) { return scene == loaded.get(); });
        if (!name.empty()) Announce([&] { state.unloaded.Raise(name); });
    }
}

void FinishLoads() {
    // A load asked for in this frame waits for another one. This also ends the loop when a handler
    // run by LoadNow asks for a further load.
    while (!state.loads.empty() && state.loads.front().askedInFrame != clocks.frame) {
        state.loads.front().operation->SetProgress(SceneLoad::HeldProgress);
        if (!state.loads.front().operation->AllowSceneActivation()) return;
        // Taken off the queue before loading, because hooks and handlers may call Load and change
        // the queue.
        const PendingLoad load = std::move(state.loads.front());
        state.loads.pop_front();
        std::string failure;
        try {
            Scenes::LoadNow(load.name, load.mode);
        } catch (const Error& error) {
            failure = error.what();
            Log::Error("Scene '{}' failed to load: {}", load.name, failure);
        }
        // The failure is empty after a successful load. A failed one is finished too, and the loop
        // goes on to the next.
        load.operation->Finish(failure);
    }
}

ENGINE_SYSTEM(Loading, FinishLoads)

ENGINE_ON_RESET([] {
    // The events are cleared before the unload, so that handlers from before the reset hear
    // nothing of it.
    state.readAhead = {};
    state.loaded.Clear();
    state.unloaded.Clear();
    state.loads.clear();
    Unload(Scenes::All());
})

template <class Matches> void CollectActive(SceneObject& object, const Matches& matches,
                                            std::vector<Ref<SceneObject>>& found) {
    // An inactive object hides its whole subtree. Otherwise a parent comes before its children, in
    // depth-first order.
    if (!object.ActiveInHierarchy()) return;
    if (matches(object)) found.emplace_back(object);
    for (SceneObject* child : object.ChildList()) CollectActive(*child, matches, found);
}

template <class Matches> std::vector<Ref<SceneObject>> FindActive(const Matches& matches) {
    std::vector<Ref<SceneObject>> found;
    for (const Ref<Scene> scene : Scenes::All())
        for (const Ref<SceneObject> root : scene->Roots()) CollectActive(*root, matches, found);
    return found;
}

/// What was read ahead of this entry's load; a single load of another scene drops what was read for it.
std::unique_ptr<SceneObject> TakeReadAhead(const IndexEntry& entry, LoadMode mode) {
    // The entry is compared by address only, never read through, as it may be gone by now; the
    // path guards against another entry at the same address.
    if (state.readAhead.entry == &entry && state.readAhead.path == entry.path)
        return std::exchange(state.readAhead, {}).objects;
    if (mode == LoadMode::Single) state.readAhead = {};
    return nullptr;
}

} // namespace

Scene::~Scene() = default;

void Scene::Adopt(SceneObject& object) {
    if (object.IsTemplate()) throw Error(ErrorKind::InvalidOperation, "'" + object.Path() + "' belongs to a template");
    // Detached first, so that a child becomes a root; Reparent is then needed only if that left it
    // in another scene.
    object.SetParent(nullptr);
    if (object.GetScene() != this) Lifecycle::Reparent(object, nullptr, this);
}

namespace Scenes {

Event<Ref<Scene>, LoadMode>& Loaded() {
    return state.loaded;
}
Event<const std::string&>& Unloaded() {
    return state.unloaded;
}

bool Exists(std::string_view name) {
    return AssetStore::FindScene(name) != nullptr;
}

std::string NameAt(int index) {
    const IndexEntry* scene = AssetStore::FindScene(index);
    return scene ? std::string(scene->name) : "";
}

Ref<Scene> LoadNow(std::string_view name, LoadMode mode) {
    const IndexEntry* stored = AssetStore::FindScene(name);
    if (!stored) throw Error(ErrorKind::KeyNotFound, fmt::format("There is no scene '{}'", name));
    // Read first: the hooks of the scenes that make way may close its bundle, and the entry with it.
    std::string sceneName(stored->name);
    const int sceneIndex = stored->sceneIndex;
    // A failed read throws before anything is unloaded, so the current scenes stay as they were.
    std::unique_ptr<SceneObject> objects = TakeReadAhead(*stored, mode);
    if (!objects) objects = AssetStore::ReadTree(stored->path);

    if (mode == LoadMode::Single) {
        std::vector<Ref<Scene>> others = All();
        // All puts the persistent scene last, and dropping it here is what keeps its objects
        // through a single load.
        others.pop_back();
        Engine::Unload(others);
        clocks.scale = 1;
    }
    const Ref<Scene> scene = AddScene(std::move(sceneName), sceneIndex);
    // Set before Populate, so that objects made by the new scene's hooks go into this scene.
    if (mode == LoadMode::Single) state.active = scene;
    Lifecycle::Populate(*scene, std::move(objects));
    Announce([&] { state.loaded.Raise(scene, mode); });
    return scene;
}

std::shared_ptr<SceneLoad> Load(std::string_view name, LoadMode mode) {
    if (!Exists(name)) {
        Log::Error("There is no scene '{}'", name);
        return nullptr;
    }
    state.loads.push_back({std::make_shared<SceneLoad>(), std::string(name), mode, clocks.frame});
    return state.loads.back().operation;
}

void ReadAhead(std::string_view name) {
    const IndexEntry* stored = AssetStore::FindScene(name);
    if (!stored) return;
    try {
        // The new tree is read before the old one is replaced, and if reading throws, the old one
        // is dropped below. Only one tree waits at a time.
        state.readAhead = {stored, std::string(stored->path), AssetStore::ReadTree(stored->path)};
    } catch (const Error&) {
        state.readAhead = {};
    }
}

void UnloadNow(Ref<Scene> scene) {
    Engine::Unload({scene});
}

Scene& Active() {
    // When the active scene is gone, the oldest loaded one takes over; with none loaded, a
    // nameless scene with index -1 is added.
    if (!state.active) state.active = state.scenes.empty() ? AddScene("", -1) : *state.scenes.front();
    return *state.active;
}

Scene& Persistent() {
    return state.persistent;
}

Ref<Scene> Find(std::string_view name) {
    for (const auto& scene : state.scenes)
        if (scene->Name() == name) return *scene;
    return nullptr;
}

std::vector<Ref<Scene>> All() {
    std::vector<Ref<Scene>> all;
    all.reserve(state.scenes.size());
    for (const auto& scene : state.scenes) all.emplace_back(*scene);
    all.emplace_back(state.persistent);
    return all;
}

Ref<SceneObject> FindObject(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const Ref<SceneObject> start :
         FindActive([first](const SceneObject& object) { return object.Name() == first; })) {
        // For "A/B/C", each active object named "A" is asked for "B/C" in turn, so a first "A"
        // without that path does not end the search.
        const Ref<SceneObject> found = slash == std::string_view::npos ? start : start->Find(path.substr(slash + 1));
        // The start is active, but an object further down the path may not be.
        if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

Ref<SceneObject> FindWithTag(std::string_view tag) {
    const auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Ref<SceneObject>> FindAllWithTag(std::string_view tag) {
    return FindActive([tag](const SceneObject& object) { return object.Tag() == tag; });
}

} // namespace Scenes
} // namespace Engine
