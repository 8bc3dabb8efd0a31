#pragma once
#include "engine/assets/Archive.h"
#include "engine/pack/ObjectTree.h"
#include "engine/pack/Sources.h"
#include "engine/scene/SceneObject.h"

#include <deque>

namespace Engine {

class CodeReferences;

/// Checks a content folder and compiles it into the package and the bundles.
class ContentCompiler final : public LatePackContext {
public:
    /// An asset, template or scene on its way into an archive.
    struct Unit {
        ArchiveEntry entry;
        /// Empty for the package.
        std::string bundle;
        Json written;
        const TypeInfo* assetType = nullptr;
        std::unique_ptr<ObjectTree> tree;
        std::string compiled;
    };

    /// Slow builders keep their results in `cacheFolder`, if one is given.
    explicit ContentCompiler(std::filesystem::path contentFolder, std::filesystem::path cacheFolder = {});

    /// False when there are problems.
    bool Compile();
    std::vector<std::string> Problems() const { return _sources.Problems(); }
    /// Leaves alone the files that are already right, and removes older files from the folders that it fills.
    void WriteTo(const std::filesystem::path& folder) const;
    /// The component types that nothing carries and that are not marked `ADDED_BY_CODE`.
    std::vector<std::string> UnusedComponents() const;
    /// The templates and assets that no scene, resource name, reference, text field or literal of the code names.
    std::vector<std::string> UnusedAssets(CodeReferences code) const;

    // ---- For the compiler of values ----

    Sources& GetSources() { return _sources; }
    /// By path or `resource` name. Throws `JsonError` when there is none, or when `user` could be loaded without it.
    Unit& Require(const std::string& path, const Unit& user, const Json& where);
    /// The unit for an asset written in place of a reference.
    Unit& AddUnnamed(const Unit& owner, Json document, const TypeInfo* expected);
    const ObjectTree& TreeOf(Unit& unit);

    // ---- For builders ----

    void AddAsset(const std::string& path, std::string_view type, Json fields) override;
    void AddDocument(const std::string& path, Json document) override;
    void AddFile(const std::filesystem::path& path, std::string bytes) override;
    Json Source(const std::string& path, const Json& where) override;
    std::vector<std::string> SourcePaths(std::string_view prefix) const override;
    std::string ReadFile(const std::string& name, const Json& where) override;
    Json ResolveColor(const Json& color) override { return _sources.ResolveColor(color); }
    void ReadInto(const TypeInfo& type, void* value, const Json& json) override;
    Json Cached(const std::string& key, const std::function<Json()>& build) override;
    void Report(const std::string& message, const Json& where) override;
    Ref<SceneObject> LoadTree(const std::string& path, const Json& where) override;
    const std::vector<PackedBundle>& Bundles() const override { return _bundles; }

private:
    /// Runs a builder's work: what it throws, and what it adds without an origin, is put down to `where`.
    template <class Work> void Building(const Json& where, Work work);

    void DeclareSources();
    void Declare(const std::string& path, Json document);
    Unit& AddUnit(const std::string& path, EntryKind kind, Json written);
    void NameResource(const std::string& path, const Json& name);
    std::string BundleOf(const std::string& path) const;
    void CompilePending();
    Json CompileTree(Unit& unit);
    void RunLateWork();
    /// Of the units in one bundle; without one, of them all.
    std::string WriteArchive(const std::optional<std::string>& bundle) const;
    void PackBundles();

    Sources _sources;
    std::filesystem::path _cacheFolder;
    uint32_t _building = 0;

    std::deque<Unit> _units;
    size_t _compiledUnits = 0;
    std::map<std::string, Unit*> _byName;
    std::set<const Unit*> _required;
    std::map<std::string, std::string> _unnamedPaths;
    std::vector<PackSource> _lateSources;
    std::vector<std::unique_ptr<SceneObject>> _loadedTrees;

    std::vector<PackedBundle> _bundles;
    std::map<std::filesystem::path, std::string> _files;
};

} // namespace Engine
