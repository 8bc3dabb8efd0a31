/*
 * Finds stored assets by name, builds them once and owns them until they are unloaded. `Load` asks
 * the package and then the bundles for an entry, returns the object already known for it, or has
 * `ReadAsset` create, register and fill a new one. Everything lives in the one `state`: `assets`
 * owns the objects, while `loaded` maps entries to them. Its keys are addresses inside the
 * archives, so they have to be erased before their archive is destroyed. `ReadTree` and
 * `ReadDataAsset` go round both and hand the caller a copy of its own.
 */
#include "engine/assets/AssetStore.h"

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateRoot.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Links.h"
#include "engine/scene/Scenes.h"

#include <algorithm>
#include <list>
#include <unordered_map>
#include <unordered_set>

namespace Engine {
namespace {

// `AdoptAsset` leaves `source` null, `ReadAsset` sets it to the archive, and `CloseBundle` clears
// it and sets the flag on assets that are kept.
struct OwnedAsset {
    std::unique_ptr<Object> object;
    /// Null for one made in code, and once its bundle is closed.
    const Archive* source = nullptr;
    // Assets with this flag are the only ones that `FreeUnreferenced` may unload; the others count
    // as in use.
    bool outlivedItsBundle = false;
};

struct State {
    std::unique_ptr<Archive> packaged, substitute;
    std::vector<std::unique_ptr<Bundle>> bundles;
    std::list<OwnedAsset> assets;
    // `UnloadWhere` does not erase from this, so `Load` tests the reference that it finds and
    // reads the entry again if it is empty.
    std::unordered_map<const IndexEntry*, Ref<Object>> loaded;
    /// How many reads are under way, each inside the one that refers to it.
    int reading = 0;
};

// Allocated and not deleted, so static destruction at exit does not touch it. `Reset` is what
// empties it.
State& state = *new State;

// The package is opened on first need, so any lookup that comes through here may throw for an
// unreadable or damaged file. After a `Reset` the next call opens it again.
const Archive& Package() {
    if (state.substitute) return *state.substitute;
    if (!state.packaged) state.packaged = Archive::Open(Resources::DataFolder() / AssetStore::PackageFile);
    return *state.packaged;
}

struct Located {
    const Archive* archive = nullptr;
    const IndexEntry* entry = nullptr;
};

// The first archive that knows the name wins, the package before the bundles and those in the
// order opened. Each archive tries paths and then `resource` names, so a `resource` name in the
// package comes before an equal path in a bundle.
Located Locate(std::string_view name) {
    for (const Archive* archive : AssetStore::Archives())
        if (const IndexEntry* entry = archive->Find(name)) return {archive, entry};
    return {};
}

// Exceptions end here in the log, so that one failing hook does not keep `UnloadWhere` from the
// assets that follow.
void RunHook(DataAsset& asset, void (DataAsset::*hook)()) {
    try {
        (asset.*hook)();
    } catch (...) {
        Log::Fault(fmt::format("a hook of the {} '{}'", asset.Type().name, asset.Name()));
    }
}

// Wraps a scene object in a pointer of its own type for `Lifecycle::Discard`. It is released only
// after the cast has succeeded, so ownership is not lost on the other branch.
void Discard(std::unique_ptr<Object> object) {
    if (dynamic_cast<SceneObject*>(object.get()))
        Lifecycle::Discard(std::unique_ptr<SceneObject>(static_cast<SceneObject*>(object.release())));
    else
        Lifecycle::Discard(std::move(object));
}

/// All of them are disabled before any is destroyed.
template <class Matches> void UnloadWhere(Matches matches) {
    std::vector<std::unique_ptr<Object>> leaving;
    for (OwnedAsset& asset : state.assets)
        if (matches(asset)) leaving.push_back(std::move(asset.object));
    // The emptied records go before any hook runs. A hook that calls back into the store then does
    // not find the leaving assets, and cannot unload one a second time.
    state.assets.remove_if([](const OwnedAsset& asset) { return !asset.object; });
    for (const auto& object : leaving)
        if (auto* asset = dynamic_cast<DataAsset*>(object.get())) RunHook(*asset, &DataAsset::OnDisabled);
    for (auto& object : leaving) Discard(std::move(object));
}

std::unique_ptr<DataAsset> CreateDataAsset(const IndexEntry& entry) {
    const TypeInfo& type = ContentReader::TypeNamed(std::string(entry.type));
    if (!type.create || !type.IsA(RecordType<DataAsset>()))
        throw Error(ErrorKind::InvalidCast, fmt::format("{} is not an asset", entry.type));
    // The cast down relies on the `IsA` test above.
    std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(type.asTracked(type.create())));
    // The name is the last part of the path: "Items/Sword" gives "Sword". Without a slash `rfind`
    // returns `npos`, which plus 1 is 0, so the whole path is taken.
    asset->SetName(std::string(entry.path.substr(entry.path.rfind('/') + 1)));
    return asset;
}

/// Tells a template's root where it was stored.
void NameTemplate(SceneObject& root, const IndexEntry& entry) {
    for (const Ref<ITemplateRoot> component : root.GetComponents<ITemplateRoot>())
        component->OnTemplateLoaded(std::string(entry.path));
}

/// It is known before its fields are read, so that assets may refer to each other.
Ref<Object> ReadAsset(const Archive& archive, const IndexEntry& entry) {
    const Json stored = archive.Read(entry);
    ContentReader reader;
    std::unique_ptr<Object> object;
    if (entry.kind == EntryKind::Asset)
        object = CreateDataAsset(entry);
    else
        object = reader.CreateTree(stored);
    // If A refers to B and B back to A, the inner `Load` of A returns this object, its fields
    // still being read. Without it the two would load each other without end.
    const Ref<Object> asset = state.loaded[&entry] = *object;

    if (entry.kind == EntryKind::Asset)
        reader.Read(object->Type(), object->Address(), stored);
    else
        reader.FillTree(stored);
    if (const Ref<SceneObject> root = asset.As<SceneObject>()) NameTemplate(*root, entry);
    // `object` is null from here on, so the rest goes through `asset`. The asset is owned before
    // its hook runs, so the hook can already find it in the store.
    state.assets.push_back({std::move(object), &archive});
    if (const Ref<DataAsset> data = asset.As<DataAsset>()) RunHook(*data, &DataAsset::OnEnabled);
    return asset;
}

/// The pages that the reads map are given back once the outermost is done, so that a scene and all that it refers to
/// map each piece of the file once.
template <class Read> auto Reading(const IndexEntry& entry, Read read) {
    ++state.reading;
    // Runs on a throw as well, so the count stays right. With a scene reading an asset that reads
    // another, the count goes to 3, and pages are released only when it is back at 0.
    const ScopeExit released{[] {
        if (--state.reading > 0) return;
        for (const Archive* archive : AssetStore::Archives()) archive->ReleaseRead();
    }};
    try {
        return read();
    } catch (const Error& error) {
        // Each level adds its own entry and keeps the kind, so a nested failure reads as the chain
        // of entries that led to it.
        throw Error(error.Kind(), fmt::format("Cannot load '{}': {}", entry.path, error.what()));
    }
}

void MarkReachable(Object& object, std::unordered_set<const Tracked*>& reached) {
    // An object already reached ends the walk, which is what stops it on links that form a ring.
    if (!reached.insert(&object).second) return;
    ForEachLink(object.Type(), object.Address(), [&](Handle& link) {
        if (auto* target = dynamic_cast<Object*>(link.Get())) MarkReachable(*target, reached);
    });
    // A link to a component keeps its whole object, with its other components and children.
    if (auto* component = dynamic_cast<Component*>(&object)) MarkReachable(component->GetObject(), reached);
    if (auto* node = dynamic_cast<SceneObject*>(&object)) {
        for (Component* component : node->ComponentList()) MarkReachable(*component, reached);
        for (SceneObject* child : node->ChildList()) MarkReachable(*child, reached);
    }
}

/// Where a loaded asset was read from; nothing for one made in code, or whose bundle has closed.
Located StoredEntry(const DataAsset& asset) {
    // An asset whose fields are still being read is not in `assets` yet and gives nothing. Callers
    // test `entry`, since `archive` may be set without it.
    const auto owned =
        std::ranges::find_if(state.assets, [&](const OwnedAsset& own) { return own.object.get() == &asset; });
    if (owned == state.assets.end() || !owned->source) return {};
    const auto loaded = std::ranges::find_if(state.loaded, [&](const auto& entry) { return entry.second == &asset; });
    return {owned->source, loaded == state.loaded.end() ? nullptr : loaded->first};
}

template <class Matches> const IndexEntry* FindSceneWhere(Matches matches) {
    for (const Archive* archive : AssetStore::Archives())
        for (const IndexEntry& entry : archive->Entries())
            if (entry.kind == EntryKind::Scene && matches(entry)) return &entry;
    return nullptr;
}

} // namespace

DESCRIBE(DataAsset)
DESCRIBE(TextAsset, FIELDS(text))

void DataAsset::DestroySelf() {
    // Matches nothing for an asset that the store does not own, such as one from `ReadDataAsset`.
    UnloadWhere([this](const OwnedAsset& asset) { return asset.object.get() == this; });
}

void AdoptAsset(std::unique_ptr<DataAsset> asset) {
    DataAsset& adopted = *asset;
    state.assets.push_back({std::move(asset)});
    RunHook(adopted, &DataAsset::OnEnabled);
}

namespace AssetStore {

void UsePackage(std::unique_ptr<Archive> package) {
    // Has to come first, since `Reset` also drops the substitute.
    Reset();
    state.substitute = std::move(package);
}

void Reset() {
    // The archives are still open while the hooks run, and `loaded` is cleared before the archives
    // that its keys point into are destroyed.
    UnloadWhere([](const OwnedAsset&) { return true; });
    state.loaded.clear();
    state.bundles.clear();
    state.substitute.reset();
    state.packaged.reset();
}

std::vector<const Archive*> Archives() {
    std::vector<const Archive*> archives{&Package()};
    for (const auto& bundle : state.bundles) archives.push_back(&bundle->GetArchive());
    return archives;
}

Ref<Bundle> AddBundle(std::unique_ptr<Archive> archive) {
    for (const auto& bundle : state.bundles)
        if (bundle->Name() == archive->Name())
            throw Error(ErrorKind::InvalidOperation, "The bundle '" + archive->Name() + "' is already open");
    return *state.bundles.emplace_back(std::make_unique<Bundle>(std::move(archive)));
}

void CloseBundle(Bundle& bundle, Bundle::Loaded assets) {
    const Archive* archive = &bundle.GetArchive();
    if (assets == Bundle::Loaded::Destroy)
        UnloadWhere([archive](const OwnedAsset& asset) { return asset.source == archive; });
    // The archive is about to go, so kept assets let go of it and become candidates for
    // `FreeUnreferenced`.
    for (OwnedAsset& asset : state.assets)
        if (asset.source == archive) asset = {std::move(asset.object), nullptr, true};
    // A later archive could place an entry at one of these addresses, and `Load` would then return
    // the old asset for it.
    for (const IndexEntry& entry : archive->Entries()) state.loaded.erase(&entry);
    // Destroys the bundle, so neither `bundle` nor `archive` may be used after this.
    std::erase_if(state.bundles, [&](const auto& open) { return open.get() == &bundle; });
}

bool IsStored(const DataAsset& asset) {
    return StoredEntry(asset).entry != nullptr;
}

// Reads into the existing object, so references to it stay good, and no hook runs.
bool Reread(DataAsset& asset) {
    const Located stored = StoredEntry(asset);
    if (!stored.entry) return false;
    ContentReader().Read(asset.Type(), asset.Address(), stored.archive->Read(*stored.entry));
    return true;
}

// Marks from the open scenes and from each asset that is not flagged, then unloads what was not
// reached. Flagged assets are not starting points, so two that refer only to each other both go.
void FreeUnreferenced() {
    if (std::ranges::none_of(state.assets, &OwnedAsset::outlivedItsBundle)) return;
    std::unordered_set<const Tracked*> reached;
    for (const Ref<Scene> scene : Scenes::All())
        for (const Ref<SceneObject> root : scene->Roots()) MarkReachable(*root, reached);
    for (const OwnedAsset& asset : state.assets)
        if (!asset.outlivedItsBundle) MarkReachable(*asset.object, reached);
    UnloadWhere([&](const OwnedAsset& asset) { return !reached.contains(asset.object.get()); });
}

const IndexEntry* FindScene(std::string_view name) {
    return FindSceneWhere([name](const IndexEntry& scene) { return scene.name == name || scene.path == name; });
}

bool PackageHolds(std::string_view name) {
    // `FindPath` is used so that a `resource` name alone does not count.
    const IndexEntry* entry = Package().FindPath(name);
    if (entry && entry->kind != EntryKind::Scene && !entry->IsUnnamed()) return true;
    return std::ranges::any_of(Package().Entries(), [name](const IndexEntry& scene) {
        return scene.kind == EntryKind::Scene && scene.name == name;
    });
}

const IndexEntry* FindScene(int index) {
    // Entries outside the scene order have the index -1, so without the first test a search for -1
    // would find one of them.
    return FindSceneWhere([index](const IndexEntry& scene) { return index >= 0 && scene.sceneIndex == index; });
}

Ref<Object> Load(std::string_view name) {
    const auto [archive, entry] = Locate(name);
    if (!entry || entry->kind == EntryKind::Scene) return nullptr;
    // The lookup inserts an empty reference for a new entry, which `ReadAsset` then fills in.
    if (const Ref<Object> known = state.loaded[entry]) return known;
    return Reading(*entry, [&] { return ReadAsset(*archive, *entry); });
}

// Each call builds a separate tree that the caller owns; neither `loaded` nor `assets` hears of
// it.
std::unique_ptr<SceneObject> ReadTree(std::string_view path) {
    const auto [archive, entry] = Locate(path);
    if (!entry || entry->kind == EntryKind::Asset)
        throw Error(ErrorKind::KeyNotFound, fmt::format("There is no scene or template '{}'", path));
    return Reading(*entry, [&] {
        const Json stored = archive->Read(*entry);
        ContentReader reader;
        auto root = reader.CreateTree(stored);
        reader.FillTree(stored);
        if (entry->kind == EntryKind::Template) NameTemplate(*root, *entry);
        return root;
    });
}

std::unique_ptr<DataAsset> ReadDataAsset(std::string_view path) {
    const auto [archive, entry] = Locate(path);
    if (!entry || entry->kind != EntryKind::Asset)
        throw Error(ErrorKind::KeyNotFound, fmt::format("There is no asset '{}'", path));
    return Reading(*entry, [&] {
        std::unique_ptr<DataAsset> asset = CreateDataAsset(*entry);
        ContentReader().Read(asset->Type(), asset->Address(), archive->Read(*entry));
        return asset;
    });
}

} // namespace AssetStore
} // namespace Engine
