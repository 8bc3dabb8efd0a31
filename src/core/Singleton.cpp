/*
 * Does the work behind the singleton templates that does not depend on their type: finding,
 * creating and guarding an instance. On first use the self-creating templates search the loaded
 * scenes, and create only when that finds nothing and `MayCreate` agrees. The find and create
 * functions return a component or null and leave registering it to the template that called them.
 */
#include "core/Singleton.h"

#include "base/TypeInfo.h"
#include "engine/assets/Resources.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"

using namespace Engine;

namespace Framework::Singletons {
namespace {

// Searches depth first, an object before its children. An inactive object hides everything below
// it, so a singleton there counts as absent and a self-creating type may get a second instance.
Ref<Component> FindBelow(const SceneObject& object, const TypeInfo& type) {
    if (!object.ActiveSelf()) return nullptr;
    if (const Ref<Component> found = object.GetComponent(type)) return found;
    for (const SceneObject* child : object.ChildList())
        if (const Ref<Component> found = FindBelow(*child, type)) return found;
    return nullptr;
}

// Gives null when the resource is not a scene object or its root lacks the component; children are
// not searched.
Ref<Component> CopyOf(Ref<Object> resource, const TypeInfo& type) {
    const Ref<SceneObject> root = resource.As<SceneObject>();
    const Ref<Component> original = root ? root->GetComponent(type) : nullptr;
    const Ref<Component> copy = original ? Instantiate(original) : nullptr;
    if (copy) copy->GetObject().SetName(type.fullName);
    return copy;
}

} // namespace

Ref<Component> Find(const TypeInfo& type) {
    for (const Ref<Scene> scene : Scenes::All())
        for (const Ref<SceneObject> root : scene->Roots())
            if (const Ref<Component> found = FindBelow(*root, type)) return found;
    return nullptr;
}

Ref<Component> CreateEmpty(const TypeInfo& type) {
    return SceneObject::Create(type.fullName)->AddComponent(type);
}

Ref<Component> CreateFromResource(const TypeInfo& type) {
    // A missing template is an ordinary result here, not an error.
    if (!Resources::Exists(type.fullName)) return nullptr;
    // Made once: its template would stay loaded beside it for nothing.
    const Ref<Component> made = InstantiateStored(type.fullName)->GetComponent(type);
    if (made) made->GetObject().SetName(type.fullName);
    return made;
}

// Only the pointer is kept across the wait, so the type record must outlive the load.
RoutineOf<Ref<Component>> CreateFromResourceAsync(const TypeInfo* type) {
    const auto load = Resources::LoadAsync(type->fullName);
    co_await load;
    co_return CopyOf(load->result, *type);
}

bool MayCreate() {
    return !World::IsQuitting();
}

// A null `registered` or the manager itself passes. The check comes first, so a refused duplicate
// is not kept across scenes.
void KeepOnlyManager(Component& manager, Ref<Component> registered) {
    // A component created just before this one may already have found and registered it.
    if (registered && registered != &manager) throw Error(ErrorKind::InvalidOperation, "Duplicated manager");
    manager.GetObject().KeepAcrossScenes();
}

} // namespace Framework::Singletons
