#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <memory>
#include <span>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace Engine::Bullet {

/// A convex hull of the eight corners of a box, as most of an arena's pieces are, which knows that box.
class BoxHull final : public btConvexHullShape {
public:
    /// Whether the library's shape is one.
    static const BoxHull* Of(const btCollisionShape& shape);

    /// The box's centre and axes in the shape's frame.
    btTransform frame;
    btVector3 halfExtents;
};

/// A hull of the given corners, a `BoxHull` where they are those of a box.
std::unique_ptr<btConvexHullShape> MakeHull(std::span<const btVector3> corners, btScalar margin);

/// Contacts between a capsule and a box, the bones of a fallen body on the floor and the arena's walls, found in closed
/// form: the nearest points of the capsule's core segment and the box's core, which the library's iterative test
/// converges on, without its dozen thousand instructions a test. Where the cores overlap or nearly touch, or the hull
/// is not a box, the library's own test answers.
class CapsuleBoxContact final : public btCollisionAlgorithmCreateFunc {
public:
    /// Takes the library's own functions for the pairs from `configuration`, and answers in their place from then on.
    void Register(btCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher);

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* capsule,
                                                   const btCollisionObjectWrapper* box) override;

private:
    btCollisionAlgorithmCreateFunc* _libraryWithBox = nullptr;
    btCollisionAlgorithmCreateFunc* _libraryWithHull = nullptr;
};

} // namespace Engine::Bullet
