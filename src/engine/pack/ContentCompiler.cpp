/*
 * Turns a folder of content documents into the bytes of a package and its bundles. `Compile` makes
 * units of the documents, directly or through registered builders, and compiles them in the order
 * they were added. If no problem was reported, it loads the result back to run late builders,
 * checks and finishers. Compiling a unit may add more units at the end of the list, which the same
 * loop then reaches. The units and the index of their names and paths are shared by these steps;
 * `WriteTo` and the searches for unused content read what `Compile` left behind.
 */
#include "engine/pack/ContentCompiler.h"

#include "base/Files.h"
#include "base/ScopeExit.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Hash128.h"
#include "engine/pack/CodeReferences.h"
#include "engine/pack/Extensions.h"
#include "engine/pack/ValueCompiler.h"
#include "engine/pack/Yaml.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace Engine {
namespace {

/// Files that configure the compiler and are no assets.
bool IsSettings(const std::string& path) {
    return path == "theme" || path == "bundles";
}

} // namespace

ContentCompiler::ContentCompiler(std::filesystem::path contentFolder, std::filesystem::path cacheFolder)
    : _sources(std::move(contentFolder)), _cacheFolder(std::move(cacheFolder)) {}

// Makes `where` the place that a problem or a new document is put down to when it has no origin of
// its own. Builds nest, as an unnamed asset is declared in the middle of its owner's, so the outer
// place is put back afterwards.
template <class Work> void ContentCompiler::Building(const Json& where, Work work) {
    const uint32_t outer = std::exchange(_building, where.Origin());
    _sources.Guarded(where, work);
    _building = outer;
}

bool ContentCompiler::Compile() {
    DeclareSources();
    CompilePending();
    // Late work loads the package, and a unit that failed to compile has no bytes to load.
    if (!_sources.HasProblems()) RunLateWork();
    // The empty name selects the units that belong to no bundle. This comes after the late work,
    // which still fills placeholders and adds units.
    _files[AssetStore::PackageFile] = WriteArchive("");
    return !_sources.HasProblems();
}

void ContentCompiler::DeclareSources() {
    const PackRegistry::Extensions& extensions = PackRegistry::Registered();
    std::map<std::string, std::vector<PackSource>> groups;
    std::vector<PackSource> singles;
    for (const std::string& path : _sources.Paths()) {
        const Json& written = _sources.Documents().at(path);
        if (IsSettings(path) || Sources::IsFragment(written)) continue;
        Building(written, [&] {
            Json noArguments;
            Json document = _sources.Filled(path, noArguments);
            // Only its base may say that it is a data asset.
            if (Json whole = _sources.WithBase(document); whole.Contains("asset")) document = std::move(whole);
            // Documents of a group builder are held back until the whole folder has been read, as
            // the builder takes them together.
            if (document["asset"].IsText() && extensions.groupBuilders.contains(document["asset"].AsText())) {
                std::vector<PackSource>& group = groups[document.Take("asset").AsText()];
                group.push_back({path, std::move(document)});
            } else {
                singles.push_back({path, std::move(document)});
            }
        });
    }

    // A group is created along with its first document, so `front` has something to return. Its
    // documents keep the order of `Paths`.
    for (const auto& [name, group] : groups)
        Building(group.front().document, [&] { extensions.groupBuilders.at(name)(*this, group); });
    for (const PackSource& source : singles) Building(source.document, [&] { Declare(source.path, source.document); });
    for (const auto& [name, start] : _sources.OtherFiles()) {
        std::filesystem::path path = name;
        // The extension is looked up with its dot, and the builder gets the path without it:
        // "ui/icon.png" is found under ".png" and built as "ui/icon", while the file is read by
        // its full name.
        if (const auto builder = extensions.fileBuilders.find(path.extension());
            builder != extensions.fileBuilders.end())
            Building(start, [&] { builder->second(*this, path.replace_extension(), ReadFile(name, start)); });
    }
}

// Takes its own keys out of the document, so that what is left are fields, and then goes by
// `asset`. Without one it is a scene or a template; a builder comes before a late builder, and any
// other text is taken for the name of a type. The resource name comes last, since it needs the
// unit to be in the index.
void ContentCompiler::Declare(const std::string& path, Json document) {
    const PackRegistry::Extensions& extensions = PackRegistry::Registered();
    const Json resource = document.Take("resource"), asset = document.Take("asset");
    if (asset.IsNull()) {
        const Json scene = document.Take("scene"), index = document.Take("index");
        Unit& unit = AddUnit(path, scene.IsNull() ? EntryKind::Template : EntryKind::Scene, std::move(document));
        if (!scene.IsNull()) unit.entry.name = scene.AsText();
        if (!index.IsNull()) unit.entry.sceneIndex = index.AsInt();
        // The prefix keeps scene names apart in the index they share with paths and resource
        // names: a scene "menu" is entered as "scene menu" and does not clash with an asset
        // "menu".
        if (!scene.IsNull() && !_byName.emplace("scene " + unit.entry.name, &unit).second)
            throw JsonError("there is another scene '" + unit.entry.name + "'", scene);
    } else if (const auto builder = extensions.builders.find(asset.AsText()); builder != extensions.builders.end()) {
        builder->second(*this, {path, std::move(document)});
    } else if (const auto late = extensions.lateBuilders.find(asset.AsText()); late != extensions.lateBuilders.end()) {
        // An empty one stands in until the builder has run.
        AddAsset(path, late->second.assetType, {});
        // `CompilePending` skips a unit that has bytes already, so these last until `AddAsset`
        // replaces them.
        _byName.at(path)->compiled = Json::Object().ToBinary();
        // Put back because `RunLateWork` looks the late builder up by it.
        document.Set("asset", asset);
        // Listed after the call to `AddAsset`, which takes a listed path for a placeholder to fill
        // and would look for a unit that does not exist yet.
        _lateSources.push_back({path, std::move(document)});
    } else {
        AddAsset(path, asset.AsText(), std::move(document));
    }
    if (!resource.IsNull()) NameResource(path, resource);
}

ContentCompiler::Unit& ContentCompiler::AddUnit(const std::string& path, EntryKind kind, Json written) {
    FillOrigin(written, _building);
    // Resource names are in the same index, so a path also clashes with a name given to another
    // asset.
    if (_byName.contains(path)) throw JsonError("there is another '" + path + "'", written);
    // The index, the set of required units and callers hold on to the address of a unit, so the
    // container must not move its elements when it grows.
    Unit& unit = _units.emplace_back(Unit{{.path = path, .kind = kind}, BundleOf(path), std::move(written)});
    return *(_byName[path] = &unit);
}

void ContentCompiler::NameResource(const std::string& path, const Json& name) {
    if (!_byName.contains(path)) throw JsonError("'" + path + "' makes no asset to give a name", name);
    Unit* unit = _byName.at(path);
    // `emplace` leaves an existing entry alone and returns it. A name equal to the asset's own
    // path thus finds the same unit and is accepted.
    if (_byName.emplace(name.AsText(), unit).first->second != unit)
        throw JsonError("there is another '" + name.AsText() + "'", name);
    unit->entry.name = name.AsText();
}

// The first matching prefix decides, so the order of `Members` matters where prefixes overlap:
// "ui/" takes "ui/menu" before a later "ui/menu" is tried. Empty means the package itself. An
// unnamed asset goes with its file, as its path begins with the file's.
std::string ContentCompiler::BundleOf(const std::string& path) const {
    const auto settings = _sources.Documents().find("bundles");
    if (settings == _sources.Documents().end()) return {};
    for (const auto& [bundle, prefixes] : settings->second.Members())
        for (const Json& prefix : prefixes.Items())
            if (path.starts_with(prefix.AsText())) return bundle;
    return {};
}

void ContentCompiler::AddAsset(const std::string& path, std::string_view typeName, Json fields) {
    FillOrigin(fields, _building);
    const TypeInfo& type = FindContentType(std::string(typeName), RecordType<DataAsset>(), "asset type", fields);
    if (!type.create) throw JsonError(type.name + " is abstract, or has no public default constructor", fields);

    // A late builder delivers the asset whose placeholder `Declare` made. It is compiled at once,
    // as `CompilePending` does not return to a unit it has passed. Just the bytes change: the unit
    // keeps the type and the name it was given first.
    if (std::ranges::count(_lateSources, path, &PackSource::path) > 0) {
        Unit& placeholder = *_byName.at(path);
        placeholder.compiled = ValueCompiler(*this, placeholder).Compile(type, fields).ToBinary();
        return;
    }
    // A type may have a field called `resource`, which then stays a field. Otherwise the key names
    // the asset, for callers that come here without passing through `Declare`.
    const Json resource = type.FindField("resource") ? Json() : fields.Take("resource");
    Unit& unit = AddUnit(path, EntryKind::Asset, std::move(fields));
    unit.assetType = &type;
    unit.entry.type = type.fullName;
    if (!resource.IsNull()) NameResource(path, resource);
}

void ContentCompiler::AddDocument(const std::string& path, Json document) {
    FillOrigin(document, _building);
    Declare(path, document.Contains("asset") ? _sources.WithBase(std::move(document)) : std::move(document));
}

ContentCompiler::Unit& ContentCompiler::AddUnnamed(const Unit& owner, Json document, const TypeInfo* expected) {
    document = _sources.WithBase(std::move(document));
    if (!document.Contains("asset")) {
        if (!expected || !expected->IsA(RecordType<DataAsset>()))
            throw JsonError("expected a path, found an object", document);
        // `Declare` finds builders by the short name of the type, so that is the one to write when
        // there is a builder.
        const bool hasBuilder = PackRegistry::Registered().builders.contains(expected->name) ||
                                PackRegistry::Registered().lateBuilders.contains(expected->name);
        document.Set("asset", hasBuilder ? expected->name : expected->fullName);
    }
    // What one file writes twice is stored once.
    const std::string file = owner.entry.path.substr(0, owner.entry.path.find(ArchiveEntry::UnnamedMark));
    // The key is the file with the object's content, the value the path to store it under. With 12
    // units so far, that path is the file, the mark and "12".
    const auto [known, isNew] = _unnamedPaths.emplace(file + document.ToBinary(),
                                                      file + ArchiveEntry::UnnamedMark + std::to_string(_units.size()));
    if (isNew) Building(document, [&] { Declare(known->second, document); });
    // Reached as well by a second copy of an object whose first declaration made nothing, as its
    // path stays known.
    if (!_byName.contains(known->second)) throw JsonError("this does not make an asset", document);
    return *_byName.at(known->second);
}

ContentCompiler::Unit& ContentCompiler::Require(const std::string& path, const Unit& user, const Json& where) {
    const auto found = _byName.find(path);
    if (found == _byName.end())
        throw JsonError(_sources.Documents().contains(path) ? "'" + path + "' is not packed by itself"
                                                            : "unknown asset '" + path + "'",
                        where);
    Unit& unit = *found->second;
    // `UnusedAssets` counts what is marked here as used.
    _required.insert(&unit);
    // Content may refer to the package and to its own bundle. The package may not refer to a
    // bundle, nor one bundle to another.
    if (!unit.bundle.empty() && unit.bundle != user.bundle)
        throw JsonError("'" + path + "' is in the bundle '" + unit.bundle + "', which may not be loaded", where);
    return unit;
}

// Built on first need and kept with the unit, so that later callers share the same objects and
// `UnusedComponents` can still read them after compiling.
const ObjectTree& ContentCompiler::TreeOf(Unit& unit) {
    if (!unit.tree) unit.tree = std::make_unique<ObjectTree>(_sources, *this, unit.entry.path, unit.written);
    return *unit.tree;
}

void ContentCompiler::CompilePending() {
    // The size is read anew each round, since compiling may add units. The count moves on before
    // the work, so a unit that fails is not tried again, and a later call carries on where this
    // one stopped.
    while (_compiledUnits < _units.size()) {
        Unit& unit = _units[_compiledUnits++];
        if (!unit.compiled.empty()) continue;
        Building(unit.written, [&] {
            const Json compiled =
                unit.assetType ? ValueCompiler(*this, unit).Compile(*unit.assetType, unit.written) : CompileTree(unit);
            unit.compiled = compiled.ToBinary();
        });
    }
}

// Writes an array for each object: the index of its parent, or -1 for a root, then its own fields,
// then its components as type, enabled and fields.
Json ContentCompiler::CompileTree(Unit& unit) {
    Json objects = Json::Array();
    for (ContentObject* object : TreeOf(unit).Objects()) {
        ValueCompiler values(*this, unit, object);
        Json components = Json::Array();
        for (const auto& [type, enabled, fields] : object->components)
            components.Add(Json::Array({type->fullName, enabled, values.Compile(*type, fields)}));
        const Json& layer = object->keys["layer"];
        // Reported and not thrown, so that the rest of the tree is compiled and its problems show
        // in the same run. 0 and 31 pass; -1 and 32 do not.
        if (layer.IsInteger() && (layer.AsInt64() < 0 || layer.AsInt64() > 31))
            Report("layers run from 0 to 31", layer);
        objects.Add(Json::Array({object->parent ? object->parent->index : -1,
                                 values.Compile(RecordType<SceneObject>(), object->keys), components}));
    }
    return objects;
}

void ContentCompiler::RunLateWork() {
    const PackRegistry::Extensions& extensions = PackRegistry::Registered();
    // Without a bundle name the archive holds the units of bundles too, so late work can load
    // those as well. It is a snapshot: placeholders are still empty in it, and what late builders
    // make does not reach it.
    AssetStore::UsePackage(Archive::FromBytes(WriteArchive(std::nullopt)));
    // Runs on every way out. The trees go before the store that they were read from is reset.
    const ScopeExit unload{[this] {
        _loadedTrees.clear();
        AssetStore::Reset();
    }};

    // A copy, since taking `asset` out changes the document.
    for (PackSource source : _lateSources) {
        const auto& late = extensions.lateBuilders.at(source.document.Take("asset").AsText());
        Building(source.document, [&] { late.build(*this, source); });
    }
    // Nothing has been compiled since the archive was written, so `_compiledUnits` still bounds
    // the units that are in it. Those that late builders added lie beyond and could not be read
    // from it.
    for (size_t i = 0; i < _compiledUnits && !extensions.checks.empty(); ++i) {
        const Unit& unit = _units[i];
        if (unit.assetType) continue;
        Building(unit.written, [&] {
            const auto root = AssetStore::ReadTree(unit.entry.path);
            for (const PackRegistry::Check check : extensions.checks) check(*this, *root, unit.written);
        });
    }
    // Bundles copy the bytes of their units as they are at that moment, so the units of the late
    // builders must be compiled first.
    CompilePending();

    PackBundles();
    // Finishers run when the bundles are packed. Units they add are compiled below, in time for
    // the package's archive, which `Compile` writes after this method.
    for (const PackRegistry::Finisher finisher : extensions.finishers) Building({}, [&] { finisher(*this); });
    CompilePending();
}

Ref<SceneObject> ContentCompiler::LoadTree(const std::string& path, const Json& where) {
    if (!_byName.contains(path) || _byName.at(path)->assetType)
        throw JsonError("there is no scene or template '" + path + "'", where);
    // The list owns the tree until the late work ends and clears it, so the reference must not be
    // kept for longer.
    return *_loadedTrees.emplace_back(AssetStore::ReadTree(path));
}

// No value selects every unit, an empty name those of no bundle, and another name those of that
// bundle. The entries are views of the units' bytes, which must stay unchanged until the archive
// is written.
std::string ContentCompiler::WriteArchive(const std::optional<std::string>& bundle) const {
    std::vector<std::pair<ArchiveEntry, std::string_view>> entries;
    for (const Unit& unit : _units)
        if (!bundle || unit.bundle == *bundle) entries.emplace_back(unit.entry, unit.compiled);
    return Archive::Write(bundle.value_or(""), std::move(entries));
}

void ContentCompiler::PackBundles() {
    std::map<std::string, PackedBundle> bundles;
    // Unnamed assets are left out of the lists, yet they are in the bundle's bytes, as
    // `WriteArchive` goes by the bundle alone.
    for (const Unit& unit : _units) {
        // The package's own are listed in its index.
        if (unit.entry.IsUnnamed() || unit.bundle.empty()) continue;
        PackedBundle& bundle = bundles[unit.bundle];
        if (unit.entry.kind == EntryKind::Scene)
            bundle.sceneNames.push_back(unit.entry.name);
        else
            bundle.assetPaths.push_back(unit.entry.path);
    }
    for (auto& [name, bundle] : bundles) {
        bundle.name = name;
        bundle.bytes = WriteArchive(name);
        _bundles.push_back(std::move(bundle));
    }
}

void ContentCompiler::WriteTo(const std::filesystem::path& folder) const {
    std::set<std::filesystem::path> filled;
    for (const auto& [path, bytes] : _files) {
        // A file that holds these bytes already is not written again, so its modification time
        // stays.
        if (Files::TryRead(folder / path) != bytes) Files::WriteAtomically(folder / path, bytes);
        if (path.has_parent_path()) filled.insert(path.parent_path());
    }
    // Clears leftovers of earlier runs, but just in subfolders that this run fills: with
    // "shaders/a" written, an unknown file in "shaders" is removed, while files directly in
    // `folder` are left alone.
    for (const std::filesystem::path& inner : filled)
        for (const auto& file : std::filesystem::directory_iterator(folder / inner))
            if (file.is_regular_file() && !_files.contains(inner / file.path().filename()))
                std::filesystem::remove(file);
}

std::vector<std::string> ContentCompiler::UnusedComponents() const {
    std::set<const TypeInfo*> used;
    // A component in use also puts its base types to use, so the whole chain is marked.
    const auto markUsed = [&](const TypeInfo* type) {
        for (; type; type = type->base) used.insert(type);
    };
    for (const TypeInfo* type : TypeInfo::AllRecords())
        if (type->addedByCode) markUsed(type);
    // Trees are built while compiling, so this has an answer only after `Compile`. Units of assets
    // have no tree and add nothing.
    for (const Unit& unit : _units)
        for (const ContentObject* object : unit.tree ? unit.tree->Objects() : std::vector<ContentObject*>())
            for (const ContentObject::Part& component : object->components) markUsed(component.type);

    std::vector<std::string> unused;
    for (const TypeInfo* type : TypeInfo::AllRecords())
        if (type->create && type->IsA(RecordType<Component>()) && !used.contains(type))
            unused.push_back(type->fullName);
    return unused;
}

// Takes its own copy of `code`, because the texts of the content are added to it.
std::vector<std::string> ContentCompiler::UnusedAssets(CodeReferences code) const {
    // A field may name a template that code loads by that name, or a part of a name that code completes.
    const std::function<void(const Json&)> addTexts = [&](const Json& value) {
        if (value.IsText()) code.Add(value.AsText());
        if (value.IsArray())
            for (const Json& item : value.Items()) addTexts(item);
        if (value.IsObject())
            for (const auto& [key, item] : value.Members()) addTexts(item);
    };
    // Values are added at any depth, but not the keys of objects.
    for (const auto& [path, document] : _sources.Documents()) addTexts(document);

    std::vector<std::string> unused;
    // A scene or an asset with a resource name counts as used, since code can ask for it by that
    // name. The others must be required by content, included by a document or named by a text.
    for (const Unit& unit : _units)
        if (unit.entry.kind != EntryKind::Scene && unit.entry.name.empty() && !_required.contains(&unit) &&
            !_sources.Included().contains(unit.entry.path) && !unit.entry.IsUnnamed() && !code.Names(unit.entry.path))
            unused.push_back(unit.entry.path);
    // Fragments make no units, so they are judged apart, by whether a document includes them.
    for (const auto& [path, document] : _sources.Documents())
        if (Sources::IsFragment(document) && !_sources.Included().contains(path)) unused.push_back(path);
    return unused;
}

void ContentCompiler::AddFile(const std::filesystem::path& path, std::string bytes) {
    _files[path] = std::move(bytes);
}

Json ContentCompiler::Source(const std::string& path, const Json& where) {
    // Asks for a document that has nothing but `use`, so the source comes back through the same
    // merging as a base does. The origin of `where` makes problems point to the user.
    Json user = Json::Object({{"use", path}});
    FillOrigin(user, where.Origin());
    return _sources.WithBase(std::move(user));
}

std::vector<std::string> ContentCompiler::SourcePaths(std::string_view prefix) const {
    std::vector<std::string> paths;
    for (const auto& [path, document] : _sources.Documents())
        if (path.starts_with(prefix)) paths.push_back(path);
    return paths;
}

std::string ContentCompiler::ReadFile(const std::string& name, const Json& where) {
    if (auto bytes = Files::TryRead(_sources.Folder() / name)) return std::move(*bytes);
    throw JsonError("there is no content file '" + name + "'", where);
}

void ContentCompiler::ReadInto(const TypeInfo& type, void* value, const Json& json) {
    // The copy is there for `FillOrigin` to write to, as `json` belongs to the caller.
    Json written = json;
    FillOrigin(written, _building);
    JsonReader().Read(type, value, ValueCompiler(*this).Compile(type, written));
}

// The key must tell everything that the result depends on: a stored result is returned for it
// without calling `build` or checking anything else. Without a cache folder, each call builds.
Json ContentCompiler::Cached(const std::string& key, const std::function<Json()>& build) {
    if (_cacheFolder.empty()) return build();
    const std::filesystem::path file = _cacheFolder / Hash128::Of(key).ToString();
    if (const auto stored = Files::TryRead(file)) return Json::FromBinary(*stored);
    Json result = build();
    // A result built despite a problem must be built again, so that the problem is reported again.
    if (!_sources.HasProblems()) Files::WriteAtomically(file, result.ToBinary());
    return result;
}

void ContentCompiler::Report(const std::string& message, const Json& where) {
    // An origin of 0 means that the value carries no place, so the problem is put down to what is
    // being built.
    _sources.Report(message, where.Origin() != 0 ? where.Origin() : _building);
}

} // namespace Engine
