#include "engine/scene/Component.h"
#include "engine/scene/Lifecycle.h"

#include <cstddef>

namespace Engine {

// A stale object has only stale objects below it, so marking stops at the first one that is stale already, and an
// object none of whose children has been read since it was last marked has only stale children: a body moved by
// several calls a step, or by each step of a frame, visits what lies below it once. Only a change is written, so that
// an object that is stale already is not made dirty in the cache.
//
// A skeleton's objects lie apart and are seldom cached, and walking them child by child waits for each object and for
// its list of children before it can ask for the next. So a large tree keeps its objects in the order the walk meets
// them, each with where its part ends. A mark makes the same choices in the same order (asking for all the objects at
// once where the last mark reached most of them, as it does a body that was drawn).
//
// Listeners hear of a mark once every object is marked, each after those below it: a listener may move, add or destroy
// objects and components, and a walk that it changed under would pass some by and leave them with an old pose.
struct SceneObject::PoseWalk {
    struct Entry {
        SceneObject* object;
        /// Past the last entry below this one.
        uint32_t end;
        /// Its bit among those with listeners, or -1.
        int32_t listener;
    };
    uint32_t treeVersion = 0;
    /// How many objects the last mark reached: a tree of which most was read asks for all of them ahead.
    mutable uint32_t lastMarked = 0;
    std::vector<Entry> below;
    /// The entries with listeners, each after those below it, as a walk from object to object calls them.
    std::vector<uint32_t> listenersInOrder;

    /// Marks the objects below and lists those whose listeners are due.
    void Mark(std::vector<SceneObject*>& due) const;
    /// Marks a fresh object and what lies below it stale, and then tells the listeners. Apart from the test whether
    /// it is fresh, which most sets of a pose end at.
    [[gnu::noinline]] static void MarkFrom(SceneObject& object);
    /// Lists the objects below `object`; false when more of them have listeners than a mark can keep track of.
    bool Gather(SceneObject& object);
};

void SceneObject::PoseWalkDeleter::operator()(PoseWalk* walk) const {
    delete walk;
}

namespace {

/// Below this many objects a walk from object to object is as quick.
constexpr size_t FewestWalked = 8;
/// A mark notes the objects whose listeners are due in the bits of one word.
constexpr size_t MostListeners = 64;

/// The objects whose listeners a mark has made due, in the order they hear of it. A listener that moves something
/// marks and notifies past the end of the list, and takes its part away again. Never destroyed, so that a pose set
/// while the program ends finds it.
std::vector<SceneObject*>& dueListeners = *new std::vector<SceneObject*>;

} // namespace

void SceneObject::PoseWalk::Mark(std::vector<SceneObject*>& dueList) const {
    const auto count = static_cast<uint32_t>(below.size());
    if (lastMarked * 2 >= count)
        for (const Entry& entry : below) __builtin_prefetch(&entry.object->_poseStale, 1);
    uint64_t due = 0;
    uint32_t marked = 0;
    for (uint32_t index = 0; index < count;) {
        const Entry& entry = below[index];
        SceneObject& object = *entry.object;
        if (object._rotationStale) {
            index = entry.end;
            continue;
        }
        ++marked;
        object._poseStale = object._rotationStale = true;
        const bool walkOn = object._freshBelow;
        if (walkOn) object._freshBelow = false;
        if (entry.listener >= 0) due |= uint64_t{1} << entry.listener;
        index = walkOn ? index + 1 : entry.end;
    }
    lastMarked = marked;
    for (auto index = listenersInOrder.begin(); due != 0; ++index) {
        const Entry& entry = below[*index];
        const uint64_t bit = uint64_t{1} << entry.listener;
        if ((due & bit) == 0) continue;
        due &= ~bit;
        dueList.push_back(entry.object);
    }
}

bool SceneObject::PoseWalk::Gather(SceneObject& object) {
    for (SceneObject* child : object._children) {
        const auto at = static_cast<uint32_t>(below.size());
        below.push_back({child, 0, -1});
        if (!Gather(*child)) return false;
        below[at].end = static_cast<uint32_t>(below.size());
        if (child->_poseListeners == 0) continue;
        if (listenersInOrder.size() == MostListeners) return false;
        below[at].listener = static_cast<int32_t>(listenersInOrder.size());
        listenersInOrder.push_back(at);
    }
    return true;
}

const SceneObject::PoseWalk* SceneObject::WalkBelow() {
    if (_children.empty()) return nullptr;
    if (!_poseWalk || _poseWalk->treeVersion != _treeVersion) {
        if (!_poseWalk) _poseWalk.reset(new PoseWalk);
        PoseWalk& walk = *_poseWalk;
        walk.treeVersion = _treeVersion;
        walk.below.clear();
        walk.listenersInOrder.clear();
        if (!walk.Gather(*this) || walk.below.size() < FewestWalked) walk.below.clear();
    }
    return _poseWalk->below.empty() ? nullptr : _poseWalk.get();
}

[[gnu::always_inline]] inline void SceneObject::NotifyPoseListeners() {
    // By index: a listener may add or destroy components, or destroy the object, and one destroyed before its turn
    // hears nothing. A fault in one is reported, and the others still hear.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if ((component._traits & Component::HasPoseChanged) == 0 || !component._created || component._dying) continue;
        try {
            component.OnPoseChanged();
        } catch (...) {
            Lifecycle::ReportFault(component, "OnPoseChanged");
        }
    }
}

void SceneObject::InvalidatePose() {
    if (!_rotationStale) PoseWalk::MarkFrom(*this);
}

void SceneObject::PoseWalk::MarkFrom(SceneObject& object) {
    const size_t first = dueListeners.size();
    if (const PoseWalk* walk = object._freshBelow ? object.WalkBelow() : nullptr) {
        object._poseStale = object._rotationStale = true;
        object._freshBelow = false;
        walk->Mark(dueListeners);
        if (object._poseListeners != 0) dueListeners.push_back(&object);
    } else {
        object.MarkStale(dueListeners);
    }
    // By index and to the end as it stood: what a listener marks is heard, and taken away, inside its call.
    const size_t end = dueListeners.size();
    for (size_t i = first; i < end; ++i) dueListeners[i]->NotifyPoseListeners();
    dueListeners.resize(first);
}

void SceneObject::MarkStale(std::vector<SceneObject*>& due) {
    if (_rotationStale) return;
    _poseStale = _rotationStale = true;
    if (_freshBelow) {
        _freshBelow = false;
        for (SceneObject* child : _children) __builtin_prefetch(&child->_poseStale, 1);
        for (SceneObject* child : _children) child->MarkStale(due);
    }
    if (_poseListeners != 0) due.push_back(this);
}

void SceneObject::RefreshPose() const {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the size of the pointer, as it lies in the object
    static_assert(offsetof(SceneObject, _parent) + sizeof(_parent) <= offsetof(SceneObject, _poseStale) + CacheLine,
                  "the flags, the local pose, the world rotation, the look mark and the parent share a line");
    static_assert(offsetof(SceneObject, _localScale) + sizeof(_localScale) <=
                      offsetof(SceneObject, _components) + CacheLine,
                  "the components, the children, the tree version and the scale share a line");
    static_assert(sizeof(SceneObject) <= 5 * CacheLine, "what no walk reads shares the name's line");
#pragma clang diagnostic pop
    const Vector3 scale = ScaleForMatrix();
    _localToWorld = _parent ? Matrix4::ComposeUnder(_parent->LocalToWorld(), _localPosition, _localRotation, scale)
                            : Matrix4::Compose(_localPosition, _localRotation, scale);
    _worldRotation = _parent ? _parent->_worldRotation * _localRotation : _localRotation;
    _poseStale = _rotationStale = false;
    if (_parent && !_parent->_freshBelow) _parent->_freshBelow = true;
}

Vector3 SceneObject::ScaleForMatrix() const {
    if (_scale == ScaleKind::One) return Vector3::One;
    if (_scale == ScaleKind::Unknown) _scale = _localScale == Vector3::One ? ScaleKind::One : ScaleKind::Other;
    return _localScale;
}

void SceneObject::RefreshRotation() const {
    _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
    _rotationStale = false;
    if (_parent && !_parent->_freshBelow) _parent->_freshBelow = true;
}

void SceneObject::SetLocalPosition(Vector3 position) {
    SetLocalPose(position, _localRotation);
}

void SceneObject::SetLocalRotation(Quaternion rotation) {
    SetLocalPose(_localPosition, rotation);
}

void SceneObject::SetLocalPose(Vector3 position, Quaternion rotation) {
    if (position == _localPosition && rotation == _localRotation) return;
    _localPosition = position;
    // Only when it has drifted, so that a rotation which is read back and set again stays exactly the same.
    _localRotation = std::fabs(Quaternion::Dot(rotation, rotation) - 1) < 1e-5f ? rotation : rotation.Normalized();
    NoteLookChange();
    InvalidatePose();
}

void SceneObject::SetLocalScale(Vector3 scale) {
    if (std::exchange(_localScale, scale) == scale) return;
    _scale = ScaleKind::Unknown;
    NoteLookChange();
    InvalidatePose();
}

Vector3 SceneObject::WorldScale() const {
    if (!_parent) return _localScale;
    const Matrix4& matrix = LocalToWorld();
    return {Vector3::Dot(matrix.columns[0].Xyz(), Right()), Vector3::Dot(matrix.columns[1].Xyz(), Up()),
            Vector3::Dot(matrix.columns[2].Xyz(), Forward())};
}

void SceneObject::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * rotation : rotation);
}

void SceneObject::SetPose(Vector3 position, Quaternion rotation) {
    if (!_parent) return SetLocalPoseParts(position, rotation);
    SetLocalPoseParts(_parent->InverseTransformPoint(position), _parent->Rotation().Inverse() * rotation);
}

void SceneObject::LookAt(Vector3 point, Vector3 up) {
    if (!point.IsNear(Position())) SetRotation(Quaternion::LookRotation(point - Position(), up));
}

void SceneObject::Translate(Vector3 offset, Space space) {
    SetPosition(Position() + (space == Space::Local ? TransformDirection(offset) : offset));
}

void SceneObject::Rotate(Vector3 degrees, Space space) {
    if (space == Space::Local)
        SetLocalRotation(_localRotation * Quaternion::Euler(degrees));
    else
        SetRotation(Quaternion::Euler(degrees) * Rotation());
}

void SceneObject::Rotate(Vector3 axis, float degrees, Space space) {
    SetRotation(Quaternion::AngleAxis(degrees, space == Space::Local ? TransformDirection(axis) : axis) * Rotation());
}

void SceneObject::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPose(point + turn * (Position() - point), turn * Rotation());
}

/// An axis of zero scale gives 0.
Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
    Vector3 local =
        _localRotation.Inverse() * ((_parent ? _parent->InverseTransformPoint(world) : world) - _localPosition);
    if (_scale == ScaleKind::One) return local;
    for (int axis = 0; axis < 3; ++axis) local[axis] = _localScale[axis] != 0 ? local[axis] / _localScale[axis] : 0;
    return local;
}

} // namespace Engine
