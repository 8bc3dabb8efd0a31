/*
 * Keeps the tree of scene objects: its order, its names, the searches through it and the moves
 * within it. Methods store the new state first, then note the change, and call `Lifecycle` last,
 * because hooks may run there and read what was stored. Notes climb the parent chain as two
 * numbers, a tree version for structure and a look mark for what is drawn. Only a root stores its
 * scene, so questions about the scene are passed up, and a tree whose root has none is a template.
 */
#include "engine/scene/SceneObject.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scenes.h"

#include <algorithm>

namespace Engine {

DESCRIBE(SceneObject, FIELDS(_name, _tag, _layer, _static), FIELD_AS(_activeSelf, "active"),
         FIELD_AS(_localPosition, "position"), FIELD_AS(_localRotation, "rotation"), FIELD_AS(_localScale, "scale"),
         PROPERTIES(LocalPosition, LocalRotation, LocalEulerAngles, LocalScale, Position, Rotation, ActiveInHierarchy),
         METHODS(SetActive))

Ref<SceneObject> SceneObject::Create(std::string name, Ref<SceneObject> parent) {
    auto created = Lifecycle::NewRoot();
    created->_name = std::move(name);
    SceneObject& object = Lifecycle::Place(std::move(created), parent.Get(), Scenes::Active());
    Lifecycle::Refresh(object);
    return object;
}

SceneObject::~SceneObject() {
    for (SceneObject* child : _children) delete child;
    for (Component* component : _components) delete component;
}

void SceneObject::DestroySelf() {
    if (_dying) return;
    if (IsTemplate())
        Log::Error("'{}' belongs to a template and cannot be destroyed", Path());
    else
        Lifecycle::Destroy({this});
}

void SceneObject::SetName(std::string name) {
    if (name == _name) return;
    _name = std::move(name);
    NoteTreeChange();
}

namespace {

uint32_t lookPeriod = 1;

} // namespace

void SceneObject::NoteTreeChange() {
    // Every object above is marked, not only up to one marked before: the tree may just have been joined.
    for (SceneObject* object = this; object; object = object->_parent) {
        // `WalkBelow` compares this number with the one it kept to decide whether its list of the
        // objects below still holds.
        ++object->_treeVersion;
        object->_lookMark = lookPeriod;
    }
}

void SceneObject::NoteLookChange() {
    // An object marked in this period has every object above it marked too.
    const uint32_t period = lookPeriod;
    for (SceneObject* object = this; object && object->_lookMark != period; object = object->_parent)
        object->_lookMark = period;
}

uint32_t SceneObject::BeginLookPeriod() {
    // No object carries the new number yet, so the next `NoteLookChange` climbs to the root again
    // and does not stop at an older mark.
    return ++lookPeriod;
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw Error(ErrorKind::OutOfRange, "Layers run from 0 to 31");
    if (std::exchange(_layer, layer) != layer) Lifecycle::Notify(this, &Component::OnLayerChanged);
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (SceneObject* child : _children) child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) == active) return;
    NoteLookChange();
    Lifecycle::Refresh(*this);
    Lifecycle::Notify(_parent, &Component::OnChildrenChanged);
}

// The names compared are those that `FIELD_AS` gives above, so the two must be changed together.
void SceneObject::TakeUpWrittenField(std::string_view name) {
    if (name == "active") {
        NoteLookChange();
        Lifecycle::Refresh(*this);
        Lifecycle::Notify(_parent, &Component::OnChildrenChanged);
    } else if (name == "position" || name == "rotation" || name == "scale") {
        // The write went past `SetLocalScale`. If the kind stayed `One`, `ScaleForMatrix` would go
        // on returning one and ignore the new scale.
        if (name == "scale") _scale = ScaleKind::Unknown;
        NoteLookChange();
        InvalidatePose();
    }
}

Scene* SceneObject::GetScene() const {
    return _parent ? _parent->GetScene() : _scene;
}

void SceneObject::KeepAcrossScenes() {
    // The whole tree moves, not this object alone, since a child has no scene of its own.
    if (const Ref<SceneObject> root = Root()) Scenes::Persistent().Adopt(*root);
}

Ref<SceneObject> SceneObject::Root() {
    return _parent ? _parent->Root() : this;
}

void SceneObject::SetParent(Ref<SceneObject> parent, Keep keep) {
    SceneObject* const newParent = parent.Get();
    // Setting the parent it already has does nothing, so it does not become the last child either.
    if (newParent == _parent || _dying) return;
    if (IsTemplate() || (newParent && newParent->IsTemplate()))
        throw Error(ErrorKind::InvalidOperation, "'" + Path() + "' cannot move into or out of a template");
    // A loop of parents would leave every climb to the root without an end. `IsInside` is true for
    // the object itself, so that case is refused too.
    if (newParent && newParent->IsInside(*this))
        throw Error(ErrorKind::InvalidOperation, "'" + Path() + "' cannot move into itself");

    // The world pose is read while the old parent is still in place, then expressed in the new
    // parent's terms.
    if (keep == Keep::WorldPose) {
        const Vector3 position = Position(), scale = WorldScale();
        const Quaternion rotation = Rotation();
        const Vector3 parentScale = newParent ? newParent->WorldScale() : Vector3::One;
        _localPosition = newParent ? newParent->InverseTransformPoint(position) : position;
        _localRotation = newParent ? (newParent->Rotation().Inverse() * rotation).Normalized() : rotation;
        // A world scale of 6 under a parent scale of 2 is stored as 3. Where the parent's scale is
        // 0 there is no quotient, and the axis keeps its local scale.
        for (int axis = 0; axis < 3; ++axis)
            if (parentScale[axis] != 0) _localScale[axis] = scale[axis] / parentScale[axis];
        _scale = ScaleKind::Unknown;
    }
    // `GetScene` is evaluated before the move, so an object that loses its parent becomes a root
    // of the scene it was in.
    Lifecycle::Reparent(*this, newParent, GetScene());
}

bool SceneObject::IsInside(const SceneObject& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsInside(ancestor));
}

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (SceneObject* child : _children) {
        if (child->_name != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so a miss goes on to the next one. With two children "A" of
        // which only the second holds "B", "A/B" is still found.
        if (const Ref<SceneObject> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Ref<SceneObject> SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* child : _children) {
        if (child->_name == name) return child;
        if (const Ref<SceneObject> found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

std::vector<SceneObject*>* SceneObject::Siblings() const {
    // The root of a template has neither parent nor scene and so no list; `SiblingIndex` then
    // gives 0 and `SetSiblingIndex` does nothing.
    return _parent ? &_parent->_children : _scene ? &_scene->_roots : nullptr;
}

int SceneObject::SiblingIndex() const {
    const auto* siblings = Siblings();
    return siblings ? static_cast<int>(std::ranges::find(*siblings, this) - siblings->begin()) : 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* siblings = Siblings();
    if (!siblings) return;
    // With three siblings, the huge index from `MoveToLast` becomes 2. The place counts after the
    // removal below: moving A of A, B, C to 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (index == SiblingIndex()) return;
    std::erase(*siblings, this);
    siblings->insert(siblings->begin() + index, this);
    if (_parent) _parent->NoteTreeChange();
    Lifecycle::Notify(_parent, &Component::OnChildrenChanged);
}

void SceneObject::DestroyChildren() {
    // `Destroy` is deferred, so the list does not shrink while it is walked.
    for (SceneObject* child : _children) Destroy(child);
}

void SceneObject::Attach(Component* component) {
    Lifecycle::Refresh(Lifecycle::Attach(*this, component));
}

Ref<Component> SceneObject::AddComponent(const TypeInfo& type) {
    const Ref<Component> added = Lifecycle::Attach(*this, type);
    Lifecycle::Refresh(*added);
    return added;
}

Ref<Component> SceneObject::GetComponent(const TypeInfo& type) const {
    for (Component* component : _components)
        if (component->Type().IsA(type)) return component;
    return nullptr;
}

Handle SceneObject::Collect(Search search, Filter filter, std::vector<Handle>* all) const {
    for (Component* component : _components) {
        if (!filter(*component)) continue;
        if (!all) return component->GetHandle();
        all->push_back(component->GetHandle());
    }
    if (search == Search::Self) return {};
    if (search == Search::Above) return _parent ? _parent->Collect(search, filter, all) : Handle{};
    for (const SceneObject* child : _children) {
        // An inactive child hides everything below it. The object that the search starts from is
        // not tested, so its own components count even when it is inactive.
        if (search == Search::ActiveBelow && !child->_activeSelf) continue;
        // While collecting, each call returns an empty handle, so this never ends the walk early;
        // only a search for the first match stops here.
        if (const Handle found = child->Collect(search, filter, all); found != Handle{}) return found;
    }
    return {};
}

} // namespace Engine
