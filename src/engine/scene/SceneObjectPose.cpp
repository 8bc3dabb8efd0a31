#include "engine/scene/Component.h"

namespace Engine {

// A stale object has only stale objects below it, so marking stops at the first one that is stale already, and an
// object none of whose children has been read since it was last marked has only stale children: a body moved by
// several calls a step, or by each step of a frame, visits what lies below it once. The children are fetched together
// before the first is marked: a skeleton's objects lie apart and are seldom cached. Only a change is written, so that
// an object that is stale already is not made dirty in the cache.
void SceneObject::InvalidatePose() {
    if (_rotationStale) return;
    _poseStale = _rotationStale = true;
    if (_freshBelow) {
        _freshBelow = false;
        for (SceneObject* child : _children) __builtin_prefetch(&child->_parent, 1);
        for (SceneObject* child : _children) child->InvalidatePose();
    }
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
