#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/Solid.h"

#include <array>

class btCollisionShape;

namespace Engine::Bullet {

enum class Change { Pose, Shape, Body };

/// The physics world's side of a collider. What it derives from the collider is worked out when it is asked for.
class Proxy {
public:
    explicit Proxy(Collider& collider) : _collider(collider), _object(collider.GetObject()) {}

    Collider& GetCollider() const { return _collider; }
    /// Given anew each time that the collider is enabled; 0 while it is not.
    uint32_t Serial() const { return _serial; }
    /// The collider's, as at its last change other than a move, which a change of either always is.
    int Layer() const { return _layer; }
    bool IsTrigger() const { return _trigger; }

    const Solid& GetSolid();
    /// The solid's box to the bit, without making its faces where the corners alone give it.
    btDbvtVolume SolidBox();
    /// Encloses the solid, though not always tightly; quicker to bring up to date after a move, as it needs no faces.
    const btDbvtVolume& Box();
    Ref<RigidBody> Body();
    /// Of its centre, in the world.
    btTransform Pose() const;
    /// Rises when its size, layer or being a trigger changes.
    uint32_t ShapeVersion();
    /// A new shape for the solver, whose user pointer is this.
    std::unique_ptr<btCollisionShape> MakeShape();

    /// An object that its touches are told to, found to have no listener as of that version of its tree.
    struct Unheard {
        Handle object;
        uint32_t treeVersion = 0;

        bool operator==(const Unheard&) const = default;
    };
    /// Of its own object and of its owner, kept by the touches: most colliders, as the arena's and a ragdoll's
    /// bones, have no listener, and a held contact is told every step.
    std::array<Unheard, 2> unheard;

private:
    friend class PhysicsWorld;

    void Note(Change change);
    /// Raises the shape's version when the scale has changed.
    Vector3 NoteScale();
    /// For the shape at the scale just noted.
    const Solid& MakeSolid(const ColliderShape& shape);
    /// Its object's, read once after each change.
    Vector3 WorldScale();
    /// Around the shape's corners before they are stretched, which only a change of shape changes.
    const btDbvtVolume& CornerBox(const ColliderShape& shape);

    Collider& _collider;
    /// The collider's, kept here: reading a moved body's scale each step need not read the collider.
    const SceneObject& _object;
    int _layer = 0;
    bool _trigger = false;
    Solid _solid;
    bool _solidStale = true;
    btDbvtVolume _box;
    bool _boxStale = true;
    Vector3 _scale;
    Vector3 _worldScale;
    bool _worldScaleStale = true;
    btDbvtVolume _cornerBox;
    bool _cornerBoxStale = true;
    uint32_t _shapeVersion = 0;
    Ref<RigidBody> _body;
    bool _bodyStale = true;

    uint32_t _serial = 0;
    btDbvtNode* _leaf = nullptr;
    /// It has moved since it was first enabled, and so its leaf is in the tree of moving colliders.
    bool _hasMoved = false;
    bool _awaitsTree = false;
    /// The layer of the list in which it awaits the tree.
    int _treeLayer = 0;
    bool _awaitsSolver = false;
};

} // namespace Engine::Bullet
