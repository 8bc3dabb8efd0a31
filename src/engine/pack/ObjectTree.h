#pragma once
#include "engine/pack/Pack.h"

#include <memory>

namespace Engine {

class Sources;

/// One object of a scene or template, once includes, repeats, overrides, shorthands and styles are worked out.
struct ContentObject {
    struct Part {
        const TypeInfo* type;
        bool enabled;
        Json fields;
    };

    ContentObject* parent = nullptr;
    std::vector<std::unique_ptr<ContentObject>> children;
    /// What was written on it, children apart. In the end only the object's own fields are left here.
    Json keys;
    std::vector<Part> components;
    /// Its place in the tree's list of objects.
    int index = 0;
    /// The files that place it in the tree, and those of which it is the root.
    std::vector<uint32_t> writtenIn, rootOf;

    std::string_view Name() const;
    /// Follows a written path from here: "./A", "../B", "/C" or "$D/E". Throws `JsonError` at `where`.
    ContentObject& Find(std::string_view path, const Json& where);
    static bool IsPath(std::string_view text);
};

/// Expands a document into its objects, listed parents first.
class ObjectTree {
public:
    ObjectTree(Sources& sources, PackContext& context, const std::string& path, const Json& document);

    const std::vector<ContentObject*>& Objects() const { return _objects; }

private:
    std::unique_ptr<ContentObject> Expand(Json written);
    void Apply(ContentObject& object, const Json& written);
    void AddChildren(ContentObject& parent, const Json& children);
    void Override(ContentObject& object, const std::string& path, const Json& keys);
    void ExpandShorthands(ContentObject& object);
    void Finish(ContentObject& object);
    void AddComponent(ContentObject& object, const std::string& key, Json fields);

    Sources& _sources;
    PackContext& _context;
    std::vector<std::string> _including;
    std::unique_ptr<ContentObject> _root;
    std::vector<ContentObject*> _objects;
};

/// The type of this name that derives from `base`. Throws `JsonError` at `where` when there is none, or several.
const TypeInfo& FindContentType(const std::string& name, const TypeInfo& base, const char* what, const Json& where);

} // namespace Engine
