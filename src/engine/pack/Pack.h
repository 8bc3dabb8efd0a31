#pragma once
#include "base/JsonMapping.h"

#include <filesystem>
#include <functional>

// How a part of the engine or game extends the content compiler. Such code lives in a folder named `pack/`.
// Every `Json` read from content knows its file and line: throw `JsonError(message, value)` to report a problem there.

namespace Engine {

class SceneObject;

/// One content file, or one entry of its `assets`, with its `use` and parameters resolved.
struct PackSource {
    /// Without the extension: "weapons/rifle/model".
    std::string path;
    Json document;
};

class PackContext {
public:
    /// Adds an asset of a described `DataAsset` type. Its fields are checked and resolved like written content.
    virtual void AddAsset(const std::string& path, std::string_view type, Json fields) = 0;
    /// Adds a template or scene, written as in a content file.
    virtual void AddDocument(const std::string& path, Json document) = 0;
    /// Writes a loose file below the data folder.
    virtual void AddFile(const std::filesystem::path& path, std::string bytes) = 0;

    /// Another YAML source, with its `use` and parameters resolved. `where` is blamed when it is missing.
    virtual Json Source(const std::string& path, const Json& where) = 0;
    /// The paths of the YAML sources that start with `prefix`, sorted.
    virtual std::vector<std::string> SourcePaths(std::string_view prefix) const = 0;
    /// Any file below the content folder, by its name with the extension.
    virtual std::string ReadFile(const std::string& name, const Json& where) = 0;
    /// A colour in any of its written forms, theme names included, as `FromJson<Color>` reads it.
    virtual Json ResolveColor(const Json& color) = 0;

    /// Checks written values against a type as for a component (no unknown fields; theme colours resolved) and reads
    /// them.
    template <class T> T Read(const Json& json) {
        T value{};
        ReadInto(TypeOf<T>(), &value, json);
        return value;
    }
    virtual void ReadInto(const TypeInfo& type, void* value, const Json& json) = 0;

    /// Runs `build` only when no earlier run stored a result for this key. The key must hold all of the input, and a
    /// version to raise when the builder changes.
    virtual Json Cached(const std::string& key, const std::function<Json()>& build) = 0;

    /// Reports a problem and goes on.
    virtual void Report(const std::string& message, const Json& where) = 0;

protected:
    ~PackContext() = default;
};

/// What a late builder or a finisher can do besides, once all ordinary content is compiled.
class LatePackContext : public PackContext {
public:
    struct PackedBundle {
        std::string name, bytes;
        std::vector<std::string> assetPaths, sceneNames;
    };

    /// A template or scene (by content path) as a stored tree of real components, on which no hook has run.
    /// A scene's objects are the children of the root returned.
    virtual Ref<SceneObject> LoadTree(const std::string& path, const Json& where) = 0;
    /// For finishers: the downloadable bundles. A finisher names their files and adds them.
    virtual const std::vector<PackedBundle>& Bundles() const = 0;

protected:
    ~LatePackContext() = default;
};

namespace PackRegistry {

using Builder = void (*)(PackContext& context, const PackSource& source);
using GroupBuilder = void (*)(PackContext& context, const std::vector<PackSource>& sources);
using LateBuilder = void (*)(LatePackContext& context, const PackSource& source);
using FileBuilder = void (*)(PackContext& context, const std::string& path, const std::string& contents);
using Shorthand = Json (*)(PackContext& context, const Json& value);
using ValueRule = Json (*)(PackContext& context, const Json& value);
using Check = void (*)(LatePackContext& context, SceneObject& root, const Json& where);
using Finisher = void (*)(LatePackContext& context);

bool AddBuilder(const char* name, Builder builder);
bool AddGroupBuilder(const char* name, GroupBuilder builder);
bool AddLateBuilder(const char* name, const char* assetType, LateBuilder builder);
bool AddFileBuilder(const char* extension, FileBuilder builder);
bool AddShorthand(const char* key, Shorthand expand);
bool AddValueRule(TypeGetter type, ValueRule rule);
bool AddCheck(Check check);
bool AddFinisher(Finisher finisher);

} // namespace PackRegistry
} // namespace Engine

#define PACK_REGISTER(call) static const bool JOIN_TOKENS(packed, __COUNTER__) = ::Engine::PackRegistry::call

/// Handles each source that says `asset: <name>`, in a file or in place of a reference. It adds an asset or template
/// at `source.path`, and may add more below that path. It comes before a type of the same name.
#define PACK_BUILDER(name, function) PACK_REGISTER(AddBuilder(name, function))
/// Handles all sources that say `asset: <name>` at once, before any ordinary builder.
#define PACK_GROUP_BUILDER(name, function) PACK_REGISTER(AddGroupBuilder(name, function))
/// Like `PACK_BUILDER`, for an asset of type `assetType` that is computed from compiled content (`LoadTree`).
#define PACK_LATE_BUILDER(name, assetType, function) PACK_REGISTER(AddLateBuilder(name, assetType, function))
/// Handles each file with this extension (".glsl"); `path` has none.
#define PACK_FILE_BUILDER(extension, function) PACK_REGISTER(AddFileBuilder(extension, function))
/// Gives objects a lower-case key. The function returns the keys that it stands for (components, `children`, other
/// shorthands); what the object writes itself is merged over them.
#define PACK_SHORTHAND(key, function) PACK_REGISTER(AddShorthand(key, function))
/// Checks, and may rewrite, every written value of a type before it is read.
#define PACK_VALUE_RULE(Type, function) PACK_REGISTER(AddValueRule(&TypeOf<Type>, function))
/// Looks at every compiled template and scene, for rules that span components.
#define PACK_CHECK(function) PACK_REGISTER(AddCheck(function))
/// Runs last. It may add files, and assets to the package.
#define PACK_FINISHER(function) PACK_REGISTER(AddFinisher(function))
