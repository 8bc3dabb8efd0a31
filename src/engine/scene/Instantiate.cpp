/*
 * Makes new instances from a live object, a component, a data asset or a stored tree. A scene
 * object is copied into a detached tree, and links within the original are turned to their
 * counterparts in the copy. `OnMade` and the optional active flag come before the tree gets its
 * parent or scene. Placing then sets the pose and wakes the tree, so `OnCreated` and `OnEnabled`
 * find it in position. Assets take a shorter path that ignores the placement.
 */
#include "base/JsonMapping.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/DataAsset.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Links.h"
#include "engine/scene/Scenes.h"

#include <algorithm>

namespace Engine {
namespace {

class TreeCopy {
public:
    std::unique_ptr<SceneObject> Of(SceneObject& original) {
        auto root = Lifecycle::NewRoot();
        CopyObject(original, *root);
        // `CopyOf` searches by halves on the original's address, so it can be used only once the
        // pairs are sorted.
        std::ranges::sort(_pairs);
        // Runs only after the whole tree is copied, as a link may lead to an object further on. A
        // link that is empty or leads outside the tree finds no pair and stays as it is.
        const std::function redirect = [this](Handle& link) {
            if (const Object* copy = CopyOf(link.Get())) link = copy->GetHandle();
        };
        for (Component* component : _components) {
            UnshareLinks(component->Type(), component->Address());
            ForEachLink(component->Type(), component->Address(), redirect);
        }
        return root;
    }

    Object* CopyOf(const Tracked* original) const {
        const auto pair = std::ranges::lower_bound(_pairs, original, {}, &Pair::first);
        return pair != _pairs.end() && pair->first == original ? pair->second : nullptr;
    }

private:
    using Pair = std::pair<const Tracked*, Object*>;

    void CopyFields(Object& original, Object& copy) {
        CopyValue(original.Type(), copy.Address(), original.Address());
        _pairs.emplace_back(&original, &copy);
    }

    void CopyObject(SceneObject& original, SceneObject& copy) {
        CopyFields(original, copy);
        for (Component* component : original.ComponentList()) {
            Component& counterpart = Lifecycle::Attach(copy, component->Type());
            counterpart.SetEnabled(component->Enabled());
            CopyFields(*component, counterpart);
            _components.push_back(&counterpart);
        }
        for (SceneObject* child : original.ChildList()) CopyObject(*child, Lifecycle::NewChild(copy));
    }

    std::vector<Pair> _pairs;
    std::vector<Component*> _components;
};

Handle CopyAsset(DataAsset& original) {
    const TypeInfo& type = original.Type();
    if (!type.create) throw Error(ErrorKind::NotSupported, type.fullName + " cannot be copied");
    std::unique_ptr<DataAsset> copy(static_cast<DataAsset*>(type.asTracked(type.create())));
    CopyValue(type, copy->Address(), original.Address());
    copy->SetName(original.Name());
    // Taken before the move, which leaves `copy` empty.
    const Handle handle = copy->GetHandle();
    AdoptAsset(std::move(copy));
    return handle;
}

SceneObject& Place(std::unique_ptr<SceneObject> tree, const Placement& placement) {
    // The active scene counts only when there is no parent.
    SceneObject& root = Lifecycle::Place(std::move(tree), placement.parent.Get(), Scenes::Active());
    if (placement.position) root.SetPosition(*placement.position);
    if (placement.rotation) root.SetRotation(*placement.rotation);
    Lifecycle::Refresh(root);
    return root;
}

} // namespace

Handle InstantiateObject(Object& original, const Placement& placement) {
    if (auto* asset = dynamic_cast<DataAsset*>(&original)) return CopyAsset(*asset);
    const auto* component = dynamic_cast<Component*>(&original);

    TreeCopy copy;
    // A component is not copied alone: its whole object comes along, children included, and the
    // caller gets the counterpart of the component.
    auto tree = copy.Of(component ? component->GetObject() : dynamic_cast<SceneObject&>(original));
    Lifecycle::Made(*tree);
    if (placement.active) tree->SetActive(*placement.active);
    // Looked up before placing, as the hooks that run there may destroy the copy.
    const Handle counterpart = copy.CopyOf(&original)->GetHandle();

    Place(std::move(tree), placement);
    return counterpart;
}

Ref<SceneObject> InstantiateStored(std::string_view name, const Placement& placement) {
    auto tree = AssetStore::ReadTree(name);
    Lifecycle::Made(*tree);
    if (placement.active) tree->SetActive(*placement.active);
    return Place(std::move(tree), placement);
}

} // namespace Engine
