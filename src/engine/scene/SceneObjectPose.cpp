#include "engine/scene/Component.h"

#include <array>

namespace Engine {

// A stale object has only stale objects below it, so marking stops at the first one that is stale already, and an
// object none of whose children has been read since it was last marked has only stale children: a body moved by
// several calls a step, or by each step of a frame, visits what lies below it once. Only a change is written, so that
// an object that is stale already is not made dirty in the cache.
//
// A skeleton's objects lie apart and are seldom cached, and walking them child by child waits for each object and for
// its list of children before it can ask for the next. So a large tree keeps its objects in the order the walk meets
// them, each with where its part ends: the mark asks for all of them at once, makes the same choices in the same order,
// and then calls the listeners in the order the walk from object to object calls them, each after those below it.
struct SceneObject::PoseWalk {
    struct Entry {
        SceneObject* object;
        /// Past the last entry below this one.
        uint32_t end;
    };
    uint32_t treeVersion = 0;
    bool anyListeners = false;
    std::vector<Entry> below;

    void Mark() const;
    static void Gather(SceneObject& object, std::vector<Entry>& entries, bool& anyListeners);
};

void SceneObject::PoseWalkDeleter::operator()(PoseWalk* walk) const {
    delete walk;
}

namespace {

/// Below this many objects a walk from object to object is as quick.
constexpr size_t FewestWalked = 8;

/// Room for the objects whose listeners are due, on the stack for the usual few.
template <class T, size_t Inline> class ShortList {
public:
    void Push(T value) {
        if (_count < Inline)
            _inline[_count] = value;
        else
            _more.push_back(value);
        ++_count;
    }
    T& Back() { return _count <= Inline ? _inline[_count - 1] : _more.back(); }
    void Pop() {
        if (_count > Inline) _more.pop_back();
        --_count;
    }
    bool Empty() const { return _count == 0; }
    size_t Size() const { return _count; }
    T& operator[](size_t index) { return index < Inline ? _inline[index] : _more[index - Inline]; }

private:
    std::array<T, Inline> _inline {};
    std::vector<T> _more;
    size_t _count = 0;
};

} // namespace

void SceneObject::PoseWalk::Mark() const {
    for (const Entry& entry : below) __builtin_prefetch(&entry.object->_parent, 1);
    struct Due {
        SceneObject* object;
        uint32_t index, end;
    };
    ShortList<Due, 32> due;
    const auto count = static_cast<uint32_t>(below.size());
    for (uint32_t index = 0; index < count;) {
        const Entry& entry = below[index];
        SceneObject& object = *entry.object;
        if (object._rotationStale) {
            index = entry.end;
            continue;
        }
        object._poseStale = object._rotationStale = true;
        const bool walkOn = object._freshBelow;
        if (walkOn) object._freshBelow = false;
        if (anyListeners && object._poseListeners != 0) due.Push({&object, index, entry.end});
        index = walkOn ? index + 1 : entry.end;
    }
    if (due.Empty()) return;
    // The marks come in the walk's order; each object's listeners wait until everything below it has had its turn.
    ShortList<Due, 32> open;
    for (size_t i = 0; i < due.Size(); ++i) {
        while (!open.Empty() && open.Back().end <= due[i].index) {
            open.Back().object->NotifyPoseListeners();
            open.Pop();
        }
        open.Push(due[i]);
    }
    for (; !open.Empty(); open.Pop()) open.Back().object->NotifyPoseListeners();
}

void SceneObject::PoseWalk::Gather(SceneObject& object, std::vector<Entry>& entries, bool& anyListeners) {
    for (SceneObject* child : object._children) {
        const size_t at = entries.size();
        entries.push_back({child, 0});
        anyListeners |= child->_poseListeners != 0;
        Gather(*child, entries, anyListeners);
        entries[at].end = static_cast<uint32_t>(entries.size());
    }
}

const SceneObject::PoseWalk* SceneObject::WalkBelow() {
    if (_children.empty()) return nullptr;
    if (!_poseWalk || _poseWalk->treeVersion != _treeVersion) {
        if (!_poseWalk) _poseWalk.reset(new PoseWalk);
        PoseWalk& walk = *_poseWalk;
        walk.treeVersion = _treeVersion;
        walk.anyListeners = false;
        walk.below.clear();
        PoseWalk::Gather(*this, walk.below, walk.anyListeners);
        if (walk.below.size() < FewestWalked) walk.below.clear();
    }
    return _poseWalk->below.empty() ? nullptr : _poseWalk.get();
}

void SceneObject::InvalidatePose() {
    if (_rotationStale) return;
    if (!_freshBelow) return MarkStale();
    const PoseWalk* walk = WalkBelow();
    if (!walk) return MarkStale();
    _poseStale = _rotationStale = true;
    _freshBelow = false;
    walk->Mark();
    NotifyPoseListeners();
}

void SceneObject::MarkStale() {
    if (_rotationStale) return;
    _poseStale = _rotationStale = true;
    if (_freshBelow) {
        _freshBelow = false;
        for (SceneObject* child : _children) __builtin_prefetch(&child->_parent, 1);
        for (SceneObject* child : _children) child->MarkStale();
    }
    NotifyPoseListeners();
}

void SceneObject::NotifyPoseListeners() {
    if (_poseListeners == 0) return;
    for (Component* component : _components)
        if ((component->_traits & Component::HasPoseChanged) != 0 && component->_created) component->OnPoseChanged();
}

void SceneObject::RefreshPose() const {
    const Matrix4 local = Matrix4::Compose(_localPosition, _localRotation, _localScale);
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    _worldRotation = _parent ? _parent->_worldRotation * _localRotation : _localRotation;
    _poseStale = _rotationStale = false;
    if (_parent && !_parent->_freshBelow) _parent->_freshBelow = true;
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
    InvalidatePose();
}

void SceneObject::SetLocalScale(Vector3 scale) {
    if (std::exchange(_localScale, scale) != scale) InvalidatePose();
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
    for (int axis = 0; axis < 3; ++axis) local[axis] = _localScale[axis] != 0 ? local[axis] / _localScale[axis] : 0;
    return local;
}

} // namespace Engine
