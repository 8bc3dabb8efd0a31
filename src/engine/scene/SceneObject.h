#pragma once
#include "base/CachedCast.h"
#include "engine/math/Matrix4.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace Engine {

class Component;
class Scene;

enum class Space { Local, World };
/// Whether a search looks at objects that are inactive in the hierarchy.
enum class Inactive { Skip, Include };
/// What stays when an object gets another parent.
enum class Keep { WorldPose, LocalPose };

/// A node of a scene or template: a name, a pose, children and components.
class SceneObject final : public Object {
    DESCRIBED(SceneObject)

public:
    /// A new, empty, active object: under `parent`, else a root of the active scene.
    static Ref<SceneObject> Create(std::string name = "Object", Ref<SceneObject> parent = nullptr);
    ~SceneObject() override;

    const std::string& Name() const override { return _name; }
    void SetName(std::string name);
    /// "Canvas/Top/Coins"
    std::string Path() const;
    /// "Untagged" by default.
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    /// From 0 to 31. Children do not inherit it.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    /// A promise that it never moves.
    bool IsStatic() const { return _static; }
    void SetStatic(bool isStatic) { _static = isStatic; }

    // ---- Activity ----

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// The hooks run inside the call. Deactivating ends the routines of everything below.
    void SetActive(bool active);
    /// Takes up a stored field ("active", "position", "rotation" or "scale") written in place by name, as a remote
    /// control writes it, as its setter would have.
    void TakeUpWrittenField(std::string_view name);
    /// Part of a stored tree rather than of a scene. No hook ever runs on a template.
    bool IsTemplate() const { return GetScene() == nullptr; }
    Scene* GetScene() const;
    /// Lets this object's root outlive its scene.
    void KeepAcrossScenes();

    // ---- Hierarchy ----

    Ref<SceneObject> Parent() const { return _parent; }
    Ref<SceneObject> Root();
    /// Becomes the last child; with no parent, a root of its scene.
    void SetParent(Ref<SceneObject> parent, Keep keep = Keep::WorldPose);
    /// True for itself too.
    bool IsInside(const SceneObject& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// Throws `OutOfRange`.
    Ref<SceneObject> Child(int index) const { return _children.at(index); }
    /// A snapshot, safe to walk while the children change.
    std::vector<Ref<SceneObject>> Children() const { return {_children.begin(), _children.end()}; }
    /// The list itself, for engine walks that run no game code.
    const std::vector<SceneObject*>& ChildList() const { return _children; }
    /// By a path such as "Content/Button", active or not.
    Ref<SceneObject> Find(std::string_view path) const;
    /// The first of that name at any depth below, active or not.
    Ref<SceneObject> FindDescendant(std::string_view name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveToFirst() { SetSiblingIndex(0); }
    void MoveToLast() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    /// Deferred, like `Destroy`.
    void DestroyChildren();
    /// Grows whenever an object or component in this tree comes, goes, moves or is renamed: what was found in it by
    /// name or place may have changed.
    uint32_t TreeVersion() const { return _treeVersion; }

    // ---- Changes that painters see ----

    /// Notes that something drawn of this object may have changed: its pose, its activity, a component, or a look
    /// that one of them gives it. Marks it and every object above it with the current period.
    void NoteLookChange();
    /// The latest period in which this object, or anything below it, noted a change.
    uint32_t LookMark() const { return _lookMark; }
    /// Starts a new period of changes and returns it. What a painter that starts one reads of a tree is as it still
    /// is while the tree's mark stays older than that period. Marks wrap after four billion paintings.
    static uint32_t BeginLookPeriod();

    // ---- Pose ----

    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalScale(Vector3 scale);
    void SetLocalPose(Vector3 position, Quaternion rotation);
    /// As setting the position and then the rotation: a part that compares equal keeps its own value.
    void SetLocalPoseParts(Vector3 position, Quaternion rotation) {
        SetLocalPose(position == _localPosition ? _localPosition : position,
                     rotation == _localRotation ? _localRotation : rotation);
    }

    Vector3 Position() const { return LocalToWorld().Translation(); }
    Quaternion Rotation() const {
        if (_rotationStale) RefreshRotation();
        return _worldRotation;
    }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// Exact unless a rotated object lies under an unevenly scaled one.
    Vector3 WorldScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPose(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    Vector3 Right() const { return Rotation() * Vector3::Right; }
    void SetForward(Vector3 forward) { SetRotation(Quaternion::LookRotation(forward)); }
    void SetUp(Vector3 up) { SetRotation(Quaternion::FromTo(Vector3::Up, up)); }
    void LookAt(Vector3 point, Vector3 up = Vector3::Up);
    void Translate(Vector3 offset, Space space = Space::Local);
    void Rotate(Vector3 degrees, Space space = Space::Local);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Local);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    const Matrix4& LocalToWorld() const {
        if (_poseStale) RefreshPose();
        return _localToWorld;
    }
    Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().TransformPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    // ---- Components. `T` may be an interface. Searches start with this object and go depth first. ----

    /// On an active object `OnCreated` and `OnEnabled` run inside the call.
    template <class T> Ref<T> AddComponent() {
        auto component = std::make_unique<T>();
        const Ref<T> added = *component;
        Attach(component.release());
        return added;
    }
    Ref<Component> AddComponent(const TypeInfo& type);
    template <class T> Ref<T> GetOrAddComponent() {
        const Ref<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }
    Ref<Component> GetComponent(const TypeInfo& type) const;
    const std::vector<Component*>& ComponentList() const { return _components; }

    template <class T> Ref<T> GetComponent() const { return First<T>(Search::Self); }
    template <class T> std::vector<Ref<T>> GetComponents() const { return All<T>(Search::Self); }
    template <class T> Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(inactive == Inactive::Skip ? Search::ActiveBelow : Search::Below);
    }
    template <class T> std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(inactive == Inactive::Skip ? Search::ActiveBelow : Search::Below);
    }
    /// Active or not.
    template <class T> Ref<T> GetComponentInParents() const { return First<T>(Search::Above); }
    template <class T> std::vector<Ref<T>> GetComponentsInParents() const { return All<T>(Search::Above); }

    using Filter = bool (*)(Tracked& component);
    template <class T> static bool IsOfType(Tracked& component) { return CachedCast<T>(&component) != nullptr; }
    template <class T> static std::vector<Ref<T>> Typed(const std::vector<Handle>& handles) {
        std::vector<Ref<T>> refs;
        refs.reserve(handles.size());
        for (const Handle handle : handles) refs.push_back(Ref<T>::FromHandle(handle));
        return refs;
    }

private:
    friend class Lifecycle;
    friend class Scene;

    enum class Search { Self, ActiveBelow, Below, Above };

    static constexpr size_t CacheLine = 64;

    SceneObject() = default;
    void DestroySelf() override;
    void Attach(Component* component);
    void RefreshPose() const;
    /// The scale, learning whether it is one: a scale of one is never read from its line.
    Vector3 ScaleForMatrix() const;
    /// The world rotation alone, as `RefreshPose` works it out: a chain of bones turned one after another reads each
    /// one's rotation before its matrix.
    void RefreshRotation() const;
    /// Marks this object and what lies below it stale, and tells the components that hear of it.
    void InvalidatePose();
    /// The same mark, walked from object to object, for a small tree or one whose children were not read; lists the
    /// objects whose listeners are due.
    void MarkStale(std::vector<SceneObject*>& due);
    void NotifyPoseListeners();
    struct PoseWalk;
    struct PoseWalkDeleter {
        void operator()(PoseWalk* walk) const;
    };
    /// The objects below in the order a walk meets them, kept while the tree version stays; null below a few.
    const PoseWalk* WalkBelow();
    /// Grows the tree version of this object and of every one above it.
    void NoteTreeChange();
    std::vector<SceneObject*>* Siblings() const;

    /// Returns the first match; with `all`, collects every one instead.
    Handle Collect(Search search, Filter filter, std::vector<Handle>* all) const;
    template <class T> Ref<T> First(Search search) const {
        return Ref<T>::FromHandle(Collect(search, &IsOfType<T>, nullptr));
    }
    template <class T> std::vector<Ref<T>> All(Search search) const {
        std::vector<Handle> handles;
        Collect(search, &IsOfType<T>, &handles);
        return Typed<T>(handles);
    }

    std::string _name;
    int _layer = 0;
    bool _static = false;
    bool _dying = false;
    /// Set on roots only.
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    /// Made at the first mark of a large tree whose children had been read, and again after the tree changes.
    std::unique_ptr<PoseWalk, PoseWalkDeleter> _poseWalk;

    // A walk down the tree reads one line of each object for its components, children and tree version (and its
    // activity, pose and what it last drew in the line after).
    /// Owned, like the children.
    alignas(CacheLine) std::vector<Component*> _components;
    /// Owned.
    std::vector<SceneObject*> _children;
    uint32_t _treeVersion = 0;
    /// Read only for an object whose scale is not one (`_scale`), or not yet known to be.
    Vector3 _localScale = Vector3::One;

    // Setting a pose, marking it, noting the change up to the root, reading its rotation and working out its world
    // matrix (which fills the next line) read one line: the flags, the local pose, the world rotation, the look mark
    // and the parent (most objects of a moving tree are cold by then, and a bone that the animators set does all of
    // these in every frame), and a walk over the interface its activity, pose and look mark. The scale lies in the
    // line before, and is read there only when it is not one.
    /// Whether the world matrix, and whether the world rotation, must be worked out again. A stale rotation means a
    /// stale matrix, here and below.
    alignas(CacheLine) mutable bool _poseStale = true;
    mutable bool _rotationStale = true;
    /// Whether a child may have been read since this object was last marked stale; false means all are stale.
    mutable bool _freshBelow = false;
    bool _activeInHierarchy = false;
    /// Its components that hear of a change of pose: most objects have none, and a moving tree need not look.
    uint16_t _poseListeners = 0;
    bool _activeSelf = true;
    /// Whether the scale is one to the bit: known once a matrix was worked out, and forgotten when the scale is
    /// written in place.
    enum class ScaleKind : uint8_t { Unknown, One, Other };
    mutable ScaleKind _scale = ScaleKind::Unknown;
    Vector3 _localPosition;
    Quaternion _localRotation;
    mutable Quaternion _worldRotation;
    /// When this object or anything below it last changed what it draws.
    uint32_t _lookMark = 0;
    SceneObject* _parent = nullptr;
    alignas(CacheLine) mutable Matrix4 _localToWorld;
};

/// Where a copy goes. Without a position it keeps the original's local pose.
struct Placement {
    Ref<SceneObject> parent;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    /// Overrides the original's own flag; pass false to set a copy up before its hooks run.
    std::optional<bool> active;
};

/// Use `Instantiate`.
Handle InstantiateObject(Object& original, const Placement& placement);

/// Copies a template or a live object with all that is below it: the described fields, with references into the
/// original redirected to the copy. Given a component, it copies that one's object and returns its counterpart.
/// If the copy is active, `OnCreated` and `OnEnabled` run inside the call.
template <class T> Ref<T> Instantiate(Ref<T> original, const Placement& placement) {
    return Ref<T>::FromHandle(InstantiateObject(dynamic_cast<Object&>(*original), placement));
}
template <class T> Ref<T> Instantiate(Ref<T> original, Ref<SceneObject> parent = nullptr) {
    return Instantiate(original, Placement{parent});
}
template <class T>
Ref<T> Instantiate(Ref<T> original, Vector3 position, Quaternion rotation, Ref<SceneObject> parent = nullptr) {
    return Instantiate(original, Placement{parent, position, rotation});
}

/// A template's tree read afresh from where it is stored and placed as `Instantiate` places a copy, for a template
/// that is made once: the loaded template that a copy is taken from would be held, unused, as long as the package.
/// The assets that it refers to are loaded and shared as ever. Throws `KeyNotFound` when there is no such template.
Ref<SceneObject> InstantiateStored(std::string_view name, const Placement& placement = {});

} // namespace Engine
