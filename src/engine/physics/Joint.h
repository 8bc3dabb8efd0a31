#pragma once
#include "engine/scene/Component.h"

namespace Engine {

class RigidBody;
namespace Bullet {
class Link;
}

/// Pins a point of this object's rigid body to another body, and limits how far it turns from the pose that the two
/// had when the joint was first enabled. The two bodies do not collide. For a hinge, give one axis a range.
class Joint final : public Component {
    ENGINE_COMPONENT(Joint)

public:
    Ref<RigidBody> ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Ref<RigidBody> body);
    /// The pinned point, in this object's space.
    Vector3 Anchor() const { return _anchor; }
    /// The same point in the connected body's space. Until it is set, it is where the first pose puts it.
    void SetConnectedAnchor(Vector3 anchor) { _connectedAnchor = anchor; }
    /// In degrees about this object's own axes; within 80 about y.
    void SetLimits(Vector3 minAngles, Vector3 maxAngles);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFieldsChanged() override;

private:
    friend class Bullet::Link;

    void RememberRestPose();

    Ref<RigidBody> _connectedBody;
    Vector3 _anchor;
    Vector3 _minAngles{-30, -30, -30};
    Vector3 _maxAngles{30, 30, 30};

    Vector3 _connectedAnchor;
    /// This object's rotation in the connected body's space.
    std::optional<Quaternion> _restRotation;
};

} // namespace Engine
