#pragma once
#include "base/JsonMapping.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

struct Binding;

/// Reads what the content compiler wrote.
///
/// A tree is a list of objects, parents first, each `[parent, fields, [[type, enabled, fields], ...]]`.
/// A reference is null, an asset's path, or `[object or template path, component]`, where -1 is the object itself.
/// A binding is `[reference, method name, which of that name]`, and then its constant if it has one.
class ContentReader final : public JsonReader {
public:
    /// Creates the objects and components, so that they can be referred to; `FillTree` then sets their fields.
    std::unique_ptr<SceneObject> CreateTree(const Json& tree);
    void FillTree(const Json& tree);

    /// Throws when this program has no such type.
    static const TypeInfo& TypeNamed(const std::string& name);

private:
    void ReadLink(const TypeInfo& type, void* value, const Json& json) override;
    bool PassesOver(const FieldInfo& field) const override;
    Ref<Object> Resolve(const Json& reference) const;
    Binding ReadBinding(const Json& json);

    std::vector<SceneObject*> _objects;
};

} // namespace Engine
