/*
 * Turns one scene or template document into a list of objects with typed components. Expand builds
 * the tree from the innermost include outwards, and Apply lays each file's keys, children and
 * `with` overrides over what is there. ExpandShorthands then replaces shorthand keys, which can
 * bring in more components and children, so it has to run before Finish numbers the objects and
 * turns component keys into parts. Origins kept on the Json values decide both where a problem is
 * reported and which file's root a path starts from.
 */
#include "engine/pack/ObjectTree.h"

#include "base/ScopeExit.h"
#include "base/Text.h"
#include "engine/pack/Extensions.h"
#include "engine/pack/Sources.h"
#include "engine/pack/Yaml.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace Engine {
namespace {

// Case alone tells a component key from an object's own field or a shorthand.
bool IsComponentKey(const std::string& key) {
    return !key.empty() && Text::IsUpper(key[0]);
}

bool Has(const std::vector<uint32_t>& files, uint32_t file) {
    return std::ranges::count(files, file) > 0;
}

/// The object that `/` means in this file.
ContentObject& ScopeOf(ContentObject& object, uint32_t file) {
    // Climbs to the nearest object that is the root of this file, or to the top of the tree. A `/`
    // written inside an included template thus stops at that template's root, while one written in
    // the including file climbs past it.
    return !object.parent || Has(object.rootOf, file) ? object : ScopeOf(*object.parent, file);
}

void CollectNamed(ContentObject& object, std::string_view name, std::optional<uint32_t> file,
                  std::vector<ContentObject*>& found) {
    // The object itself counts as well as everything below it. An included object can match for
    // several files, since each file that wrote on it is in writtenIn.
    if (object.Name() == name && (!file || Has(object.writtenIn, *file))) found.push_back(&object);
    for (const auto& child : object.children) CollectNamed(*child, name, file, found);
}

/// Objects that the file itself places come before those inside what it includes, and near ones before far ones.
ContentObject& FindNamed(ContentObject& from, const std::string& name, const Json& where) {
    const uint32_t file = Origin::Of(where).file;
    const ContentObject& scope = ScopeOf(from, file);
    // The first pass accepts only objects that the asking file wrote, the second accepts any. Each
    // pass widens the search from the object to its ancestors, up to and including the scope.
    for (const std::optional<uint32_t> writer : {std::optional(file), std::optional<uint32_t>()})
        for (ContentObject* around = &from; around != scope.parent; around = around->parent) {
            std::vector<ContentObject*> found;
            CollectNamed(*around, name, writer, found);
            // A single match in a nearer subtree has already won by now, so only names that first
            // appear together at the same distance are ambiguous.
            if (found.size() > 1) throw JsonError("several objects are named '" + name + "'", where);
            if (found.size() == 1) return *found.front();
        }
    throw JsonError("no object is named '" + name + "'", where);
}

ContentObject* Step(ContentObject& from, const std::string& step) {
    // An empty step stays in place, so a path of `/` alone gives the scope itself.
    if (step.empty() || step == ".") return &from;
    // Null at the top of the tree, which Find reports as a missing object.
    if (step == "..") return from.parent;
    const auto child = std::ranges::find(from.children, step, [](const auto& object) { return object->Name(); });
    return child == from.children.end() ? nullptr : child->get();
}

} // namespace

const TypeInfo& FindContentType(const std::string& name, const TypeInfo& base, const char* what, const Json& where) {
    const TypeInfo* match = TypeInfo::Find(name);
    // A direct hit of the wrong base is not accepted; the search by short name follows instead.
    if (match && match->IsA(base)) return *match;
    match = nullptr;
    for (const TypeInfo* type : TypeInfo::AllRecords()) {
        // The added dot makes the name match whole segments: `Light` fits `Game.Light` but not
        // `Game.Spotlight`.
        if (!type->fullName.ends_with("." + name) || !type->IsA(base)) continue;
        if (match) throw JsonError("'" + name + "' may be " + match->fullName + " or " + type->fullName, where);
        match = type;
    }
    if (!match) throw JsonError(fmt::format("unknown {} '{}'", what, name), where);
    return *match;
}

std::string_view ContentObject::Name() const {
    // A name that is missing or is not text reads as empty.
    return keys["name"].IsText() ? keys["name"].AsText() : std::string_view();
}

bool ContentObject::IsPath(std::string_view text) {
    // Only the first character counts, and an empty text is no path.
    return text.find_first_of("./$") == 0;
}

ContentObject& ContentObject::Find(std::string_view path, const Json& where) {
    // The first step picks the starting object and the loop takes the rest. `/A/B` splits into an
    // empty step, `A` and `B`, so it starts at the scope and then steps to `A` and `B`; `$D/E`
    // searches for `D` and steps to `E`.
    const std::vector<std::string> steps = Text::Split(path, '/');
    ContentObject* object = path.starts_with('/')   ? &ScopeOf(*this, Origin::Of(where).file)
                            : path.starts_with('$') ? &FindNamed(*this, steps[0].substr(1), where)
                                                    : Step(*this, steps[0]);
    for (size_t i = 1; object && i < steps.size(); ++i) object = Step(*object, steps[i]);
    if (!object) throw JsonError(fmt::format("there is no object '{}'", path), where);
    return *object;
}

// _including is declared before _root, so it already holds this path when Expand runs, and a
// document that includes itself is caught.
ObjectTree::ObjectTree(Sources& sources, PackContext& context, const std::string& path, const Json& document)
    : _sources(sources), _context(context), _including{path}, _root(Expand(document)) {
    _root->rootOf.push_back(Origin::Of(document).file);
    // The last part of the path is the default name: `weapons/rifle/model` gives `model`. Without
    // a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
    if (!_root->keys.Contains("name")) _root->keys.Set("name", path.substr(path.rfind('/') + 1));
    ExpandShorthands(*_root);
    Finish(*_root);
}

// Works on its own copy, because `use` and the parameters are taken out of it before the remaining
// keys are applied.
std::unique_ptr<ContentObject> ObjectTree::Expand(Json written) {
    if (!written.IsObject()) throw JsonError("an object must be a mapping", written);
    std::unique_ptr<ContentObject> object;
    if (const Json use = written.Take("use"); use.IsNull()) {
        object = std::make_unique<ContentObject>();
        object->keys = Json::Object();
    } else {
        const std::string& path = use.AsText();
        // Only the chain of includes now being expanded is checked. Leaving the scope removes the
        // path, even on an exception, so siblings may include the same file.
        if (std::ranges::count(_including, path) > 0) throw JsonError("'" + path + "' includes itself", use);
        _including.push_back(path);
        const ScopeExit leave{[this] { _including.pop_back(); }};

        // Include takes the parameters out of `written`; otherwise they would end up as keys of
        // the object.
        Json included = _sources.Include(path, written);
        // These keys stay with the included document and must not reach the object that includes
        // it.
        for (const char* key : {"resource", "scene", "index"}) included.Take(key);
        // Read before the document is moved away.
        const uint32_t file = Origin::Of(included).file;
        object = Expand(std::move(included));
        object->rootOf.push_back(file);
        // Set before the including file's keys are applied, so a name written there still wins.
        if (!object->keys.Contains("name")) object->keys.Set("name", path.substr(path.rfind('/') + 1));
    }
    object->writtenIn.push_back(Origin::Of(written).file);
    object->keys.SetOrigin(written.Origin());
    Apply(*object, written);
    return object;
}

// Later calls win over earlier ones, key by key.
void ObjectTree::Apply(ContentObject& object, const Json& written) {
    for (const auto& [key, value] : written.Members()) {
        if (key == "children" || key == "with") continue;
        Json* existing = object.keys.Find(key);
        // A missing key is simply set, and `remove` replaces the whole value so that Finish skips
        // the component. An object may still be called `remove`. A component key with nothing
        // after it leaves the existing fields alone.
        if (!existing || (value == "remove" && key != "name"))
            object.keys.Set(key, value);
        else if (!value.IsNull() || !IsComponentKey(key))
            Merge(*existing, value);
    }
    // Children come before `with`, so that overrides can reach the children added here.
    if (!written["children"].IsNull()) AddChildren(object, written["children"]);
    if (!written["with"].IsNull())
        for (const auto& [path, keys] : written["with"].Members())
            _sources.Guarded(keys, [&] { Override(object, path, keys); });
}

void ObjectTree::AddChildren(ContentObject& parent, const Json& children) {
    if (!children.IsArray()) throw JsonError("children must be a list", children);
    for (Json child : children.Items()) {
        // A list among the children, as a parameter gives, is spliced in.
        if (child.IsArray()) {
            AddChildren(parent, child);
            continue;
        }
        _sources.Guarded(child, [&] {
            // The child is built once for each entry, with the entry merged over it: three entries
            // give three children, an empty list none. Without `each`, one empty entry gives a
            // single plain copy.
            const Json each = child.Contains("each") ? child.Take("each") : Json::Array({Json::Object()});
            for (const Json& entry : each.Items()) {
                Json copy = child;
                Merge(copy, entry);
                // Expand finishes before the parent is linked, so paths in the child's own `with`
                // cannot climb out of the child.
                parent.children.push_back(Expand(std::move(copy)));
                parent.children.back()->parent = &parent;
            }
        });
    }
}

void ObjectTree::Override(ContentObject& object, const std::string& path, const Json& keys) {
    ContentObject* target = nullptr;
    try {
        target = &object.Find(path, keys);
    } catch (const JsonError&) {
        // It may be an object that a shorthand makes, such as a model's bone.
        ExpandShorthands(object);
        target = &object.Find(path, keys);
    }
    // Overrides go through Apply like written content, so they may remove components, add children
    // or hold a nested `with`.
    Apply(*target, keys);
}

void ObjectTree::ExpandShorthands(ContentObject& object) {
    const auto& shorthands = PackRegistry::Registered().shorthands;
    const auto isShorthand = [&](const Json::Member& member) { return shorthands.contains(member.first); };

    // Repeats because an expansion may itself contain shorthands.
    while (std::ranges::any_of(object.keys.Members(), isShorthand)) {
        auto& members = object.keys.Members();
        const auto place = std::ranges::find_if(members, isShorthand);
        // Copies, since the erase below destroys the originals.
        const auto [key, value] = *place;
        const std::vector<Json::Member> later(place + 1, members.end());
        members.erase(place, members.end());

        Json expansion = Json::Object();
        // A shorthand set to `remove` expands to nothing, yet its key is already erased, so the
        // loop moves on.
        if (value != "remove") _sources.Guarded(value, [&] { expansion = shorthands.at(key)(_context, value); });
        if (expansion.IsNull()) expansion = Json::Object();
        // Lets problems in generated keys point to the shorthand that made them.
        FillOrigin(expansion, value.Origin());

        // The expansion takes the shorthand's place among the components, but lies under all that the object writes.
        const Json written = object.keys;
        // With keys `A, shorthand, B` and an expansion to `C`, only `A` is left here. Applying the
        // expansion, then `A` again, then `B` gives the order `A, C, B`, with the object's own
        // values on top.
        const auto ownChildren = std::ssize(object.children);
        Apply(object, expansion);
        Apply(object, written);
        for (const Json::Member& member : later) Apply(object, Json::Object({member}));
        // Moves generated children in front of those the object already had: two own children
        // followed by one generated become the generated one, then the two.
        std::ranges::rotate(object.children, object.children.begin() + ownChildren);
    }
    for (const auto& child : object.children) ExpandShorthands(*child);
}

void ObjectTree::Finish(ContentObject& object) {
    // An object is numbered before its children, so index is its position in _objects and a
    // parent's index is lower than its children's.
    object.index = static_cast<int>(_objects.size());
    _objects.push_back(&object);
    for (const auto& [key, value] : object.keys.Members())
        if (IsComponentKey(key) && value != "remove")
            _sources.Guarded(value, [&] { AddComponent(object, key, value); });
    // Erased only after the loop, which is still reading these members.
    std::erase_if(object.keys.Members(), [](const Json::Member& member) { return IsComponentKey(member.first); });
    for (const auto& child : object.children) Finish(*child);
}

void ObjectTree::AddComponent(ContentObject& object, const std::string& key, Json fields) {
    // A suffix from `#` on lets one object carry several components of a type: `Light#2` is looked
    // up as `Light`.
    const TypeInfo& type = FindContentType(key.substr(0, key.find('#')), RecordType<Component>(), "component", fields);
    if (!type.create) throw JsonError(type.name + " is abstract, or has no public default constructor", fields);
    // Styles are merged before `enabled` is taken, so a style may set it too.
    fields = _sources.Styled(type.name, std::move(fields));
    // A type with its own `enabled` field keeps the value among its fields, and the part then
    // counts as enabled.
    const Json enabled = type.FindField("enabled") ? Json() : fields.Take("enabled");
    object.components.push_back({&type, enabled.IsNull() || enabled.AsBool(), std::move(fields)});
}

} // namespace Engine
