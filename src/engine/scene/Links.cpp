/*
 * Finds and rewrites handles inside values known only through their type description. `HoldsLinks`
 * works out once per type whether a link can occur and remembers it, so the two walks pass over
 * plain data. Both walks recurse through `ForEachPart`, which hands on the fields first and then
 * the elements.
 */
#include "engine/scene/Links.h"

#include "base/JsonMapping.h"
#include "engine/scene/SceneEvent.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Engine {
namespace {

using Kind = TypeInfo::Kind;

bool ReachesLinks(const TypeInfo& type, std::unordered_set<const TypeInfo*>& seen) {
    if (type.kind == Kind::Reference || type.kind == Kind::Bindings) return true;
    // A type met before adds nothing new, and stopping here ends the recursion for a type that
    // contains itself, such as a node with a list of nodes.
    if (!seen.insert(&type).second) return false;
    if (type.element) return ReachesLinks(type.element(), seen);
    return std::ranges::any_of(type.fields, [&](const FieldInfo& field) { return ReachesLinks(field.type(), seen); });
}

template <class Visit> void ForEachPart(const TypeInfo& type, void* value, Visit visit) {
    for (const FieldInfo& field : type.fields) visit(field.type(), field.In(value));
    for (size_t i = 0; type.count && i < type.count(value); ++i) visit(type.element(), type.at(value, i));
}

} // namespace

bool HoldsLinks(const TypeInfo& type) {
    if (type.kind <= Kind::Value) return false;
    static std::unordered_map<const TypeInfo*, bool> known;
    if (const auto answer = known.find(&type); answer != known.end()) return answer->second;
    std::unordered_set<const TypeInfo*> seen;
    return known[&type] = ReachesLinks(type, seen);
}

void ForEachLink(const TypeInfo& type, void* value, const std::function<void(Handle&)>& visit) {
    if (type.kind == Kind::Reference) {
        const Handle stored = *static_cast<const Handle*>(value);
        Handle link = stored;
        visit(link);
        // The visitor works on a copy, so a reference is rewritten only when the handle really
        // changed.
        if (!(link == stored)) type.point(value, link);
    } else if (type.kind == Kind::Bindings) {
        for (Binding& binding : static_cast<Bindings*>(value)->bindings) {
            Handle target = binding.target.GetHandle();
            visit(target);
            if (!(target == binding.target.GetHandle())) binding.target = Ref<Object>::FromHandle(target);
            if (binding.reference) visit(*binding.reference);
        }
    } else if (HoldsLinks(type)) {
        ForEachPart(type, value, [&](const TypeInfo& partType, void* part) { ForEachLink(partType, part, visit); });
    }
}

void UnshareLinks(const TypeInfo& type, void* value) {
    if (type.kind >= Kind::Reference || !HoldsLinks(type)) return;
    if (type.shared && type.count(value) > 0) {
        // A second value takes hold of the record first, so that its contents can still be read
        // after `value` has been resized.
        const std::shared_ptr<void> original = type.MakeValue();
        type.assign(original.get(), value);
        type.resize(value, 1);
        CopyValue(type.element(), type.at(value, 0), type.at(original.get(), 0));
    }
    // This comes after the replacement, so that records nested deeper are unshared inside the new
    // record and not in the one the original uses.
    ForEachPart(type, value, UnshareLinks);
}

} // namespace Engine
