/*
 * Turns the compiled JSON form of an object tree into live scene objects. CreateTree builds the
 * objects and attaches the components, noting each object in _objects by its place in the list.
 * FillTree must follow on the same reader with the same tree, since it matches stored components
 * to live ones by position. As fields are read, ReadLink turns stored references into handles and
 * bindings through Resolve, which looks numbers up in _objects and loads text paths from the asset
 * store.
 */
#include "engine/assets/ContentReader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/DataAsset.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneEvent.h"

#include <algorithm>

namespace Engine {
namespace {

// A negative index turns into a huge size_t in the cast, so one comparison rejects both ends: with
// 3 items, -1 and 3 both throw.
template <class T> T& ItemAt(const std::vector<T*>& items, const Json& index) {
    if (static_cast<size_t>(index.AsInt()) >= items.size())
        throw Error(ErrorKind::Format, "A reference points nowhere");
    return *items[index.AsInt()];
}

Ref<Object> LoadRequired(const std::string& path) {
    if (const Ref<Object> asset = AssetStore::Load(path)) return asset;
    throw Error(ErrorKind::KeyNotFound, "There is no asset '" + path + "'");
}

// The count goes down only at methods of the wanted name, as && skips the decrement for others.
// With overload 1 the first match sees 1 and leaves 0, and the second is returned.
const MethodInfo& FindMethod(const TypeInfo& type, const std::string& name, int overload) {
    for (const MethodInfo& method : type.methods)
        if (method.name == name && overload-- == 0) return method;
    throw Error(ErrorKind::KeyNotFound, type.fullName + " has no method '" + name + "'");
}

/// What only drawing reads: a model that a menu shows, say.
constexpr std::string_view ForDrawingMarker = "ForDrawing";

bool OnlyDrawn(const TypeInfo& target) {
    return target.IsA(RecordType<DataAsset>()) && (target.traits & DataAsset::OnlyDrawn) != 0;
}

} // namespace

const TypeInfo& ContentReader::TypeNamed(const std::string& name) {
    if (const TypeInfo* type = TypeInfo::Find(name)) return *type;
    throw Error(ErrorKind::KeyNotFound, "This program has no type '" + name + "'");
}

std::unique_ptr<SceneObject> ContentReader::CreateTree(const Json& tree) {
    auto root = Lifecycle::NewRoot();
    for (const Json& stored : tree.Items()) {
        // The first entry becomes the root, and its stored parent is not looked at. For the rest,
        // ItemAt finds only objects already in _objects, so a parent listed after its child
        // throws. The list is not cleared here, so a reader serves one tree.
        SceneObject& object = _objects.empty() ? *root : Lifecycle::NewChild(ItemAt(_objects, stored.At(0)));
        _objects.push_back(&object);
        Read(object.Type(), object.Address(), stored.At(1));
        for (const Json& component : stored.At(2).Items())
            Lifecycle::Attach(object, TypeNamed(component.At(0).AsText())).SetEnabled(component.At(1).AsBool());
    }
    return root;
}

void ContentReader::FillTree(const Json& tree) {
    for (size_t i = 0; i < _objects.size(); ++i)
        for (size_t place = 0; const Json& stored : tree.At(i).At(2).Items()) {
            Component& component = *_objects[i]->ComponentList().at(place++);
            Read(component.Type(), component.Address(), stored.At(2));
        }
}

Ref<Object> ContentReader::Resolve(const Json& reference) const {
    if (reference.IsNull()) return nullptr;
    if (reference.IsText()) return LoadRequired(reference.AsText());
    const Json &owner = reference.At(0), &component = reference.At(1);
    SceneObject& object = owner.IsText() ? *LoadRequired(owner.AsText()).As<SceneObject>() : ItemAt(_objects, owner);
    if (component.AsInt() < 0) return object;
    return ItemAt(object.ComponentList(), component);
}

void ContentReader::ReadLink(const TypeInfo& type, void* value, const Json& json) {
    if (type.kind == TypeInfo::Kind::Bindings) {
        for (const Json& binding : json.Items())
            static_cast<Bindings*>(value)->bindings.push_back(ReadBinding(binding));
        return;
    }
    // Returns before Resolve, which would load the asset merely to set the link.
    if (RenderDevice::NeverDraws() && type.element && OnlyDrawn(type.element())) return;
    const Ref<Object> target = Resolve(json);
    if (target && !type.accepts(*target))
        throw Error(ErrorKind::InvalidCast, "'" + target->Name() + "' is of another type");
    type.point(value, target.GetHandle());
}

bool ContentReader::PassesOver(const FieldInfo& field) const {
    return RenderDevice::NeverDraws() && std::ranges::count(field.markers, ForDrawingMarker) > 0;
}

Binding ContentReader::ReadBinding(const Json& json) {
    Binding binding{Resolve(json.At(0))};
    binding.method = &FindMethod(binding.target->Type(), json.At(1).AsText(), json.At(2).AsInt());
    if (json.Size() <= 3) return binding;

    if (binding.method->parameters.size() != 1 || !binding.method->parameters[0].type)
        throw Error(ErrorKind::InvalidCast, "'" + json.At(1).AsText() + "' takes no constant");
    const TypeInfo& type = binding.method->parameters[0].type();
    if (type.kind == TypeInfo::Kind::Reference) {
        // A reference is read into a temporary of the parameter's type, and only its handle is
        // kept in the binding.
        const std::shared_ptr<void> reference = type.MakeValue();
        Read(type, reference.get(), json.At(3));
        binding.reference = *static_cast<const Handle*>(reference.get());
    } else
        Read(type, (binding.constant = type.MakeValue()).get(), json.At(3));
    return binding;
}

} // namespace Engine
