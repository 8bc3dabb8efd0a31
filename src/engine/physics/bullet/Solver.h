#pragma once
#include "base/Ref.h"
#include "engine/scene/Layers.h"

#include <memory>
#include <unordered_map>
#include <vector>

class btDiscreteDynamicsWorld;

namespace Engine {
class Joint;
class RigidBody;
} // namespace Engine

namespace Engine::Bullet {

class Body;
class Link;
struct FoundBody;
class Proxy;
class Touches;

/// Moves the bodies that are not kinematic. The components hold the state; each step copies it in and out.
class Solver {
public:
    Solver();
    ~Solver();

    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void Remove(Proxy& proxy);

    /// A body has woken, or become kinematic or ceased to be, by its setter or by a write to its fields.
    void NoteBodyChange() { _activeStale = true; }
    /// A body has fallen asleep outside a step.
    void NoteSleep() { _movingStale = true; }
    /// A joint may hold other bodies than before.
    void NoteJointChange() { ++_bodiesVersion; }

    /// Whether any body would move.
    bool HasWork();
    // A step is these three, in order.
    void UpdateBodies();
    /// Takes note of a collider that is new or has changed.
    void Place(Proxy& proxy);
    /// The layers that the solid parts of the bodies it moves could touch.
    LayerMask LayersInReach() const;
    void Step(Touches& contacts);

private:
    struct Library;
    struct Fixture;

    /// Made with the first body, fixture or joint: a program that has simulated nothing yet, such as a match server
    /// waiting for its first match, holds none of its pools.
    Library& Bullet();
    Body* Find(Ref<RigidBody> body) const;
    /// The body that `named` gives, remembered in `memo` until a body or joint comes, goes or changes: a step asks
    /// for every busy joint's two bodies.
    template <class Named> Body* Find(FoundBody& memo, Named named) const;
    void PlaceFixture(Proxy& proxy);
    void RemoveFixture(Proxy& proxy);
    void RemoveFromBody(Proxy& proxy);
    /// Readies the joints for the step. `bodyEntered` says whether a body has come into the world for it.
    void StepLinks(bool bodyEntered);
    void CollectContacts(Touches& contacts) const;
    void RefreshActive();

    std::unique_ptr<Library> _library;
    /// Parents before their children, so that moving a bone does not displace one that has moved already.
    std::vector<std::unique_ptr<Body>> _bodies;
    std::unordered_map<const RigidBody*, Body*> _bodyOfOwner;
    /// Grows whenever `_bodyOfOwner` changes, or a joint's bodies may have.
    uint32_t _bodiesVersion = 1;
    /// Those of `_bodies` that are not waiting, in the same order: a step reads nothing of the others.
    std::vector<Body*> _active;
    bool _activeStale = false;
    /// Whether one of `_active` moves, known until a body changes; a step works it out as it ends.
    bool _moving = false;
    bool _movingStale = true;
    /// Those in the world during the present step, in the same order.
    std::vector<Body*> _stepping;
    std::vector<std::unique_ptr<Link>> _links;
    /// Those of `_links` that were not idle after the last step, in the same order; made again from all of them when a
    /// link comes or goes, `_bodiesVersion` grows or a body enters the world.
    std::vector<Link*> _busyLinks;
    bool _linksChanged = true;
    uint32_t _busyLinksVersion = 0;
    /// Each collider is part of a body that the solver moves, or a fixture, or a trigger that it ignores.
    std::unordered_map<Proxy*, Body*> _bodyOfPart;
    std::unordered_map<Proxy*, std::unique_ptr<Fixture>> _fixtures;
};

} // namespace Engine::Bullet
