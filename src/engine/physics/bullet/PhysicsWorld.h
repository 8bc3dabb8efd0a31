#pragma once
#include "engine/physics/bullet/Proxy.h"
#include "engine/physics/bullet/Solver.h"
#include "engine/physics/bullet/Touches.h"
#include "engine/physics/bullet/TreeWalk.h"
#include "engine/scene/Layers.h"

namespace Engine::Bullet {

/// All enabled colliders. Queries and triggers use a tree of their own, brought up to date when it is next read; the
/// solver hears of changes only in a step in which some body is awake.
class PhysicsWorld {
public:
    struct Rules {
        Vector3 gravity;
        std::array<LayerMask, 32> collisions;
    };

    static PhysicsWorld& Get();

    void Add(Proxy& proxy);
    void Remove(Proxy& proxy);
    void NoteChange(Proxy& proxy, Change change);
    /// Tells the solver about the collider again, in its next step.
    void Resubmit(Proxy& proxy, bool movedOnly = false);

    /// Its leaves are `Proxy` pointers. Only those on the given layers are sure to be where their colliders are: a
    /// query that filters by layer need not wait for the others.
    const Trees& Tree(LayerMask layers = LayerMask::All);
    const Rules& GetRules();
    bool Collide(const Proxy& proxy, const Proxy& other);
    /// The layers that any of these collide with.
    LayerMask Reach(LayerMask layers);
    Solver& GetSolver() { return _solver; }

    void Step();
    void Reset();

private:
    ColliderTree& TreeOf(const Proxy& proxy);
    void AwaitTree(Proxy& proxy);
    void Refresh(Proxy& proxy);
    void PlaceAwaiting();
    void FindTriggerTouches();
    void FindTouchesOf(Proxy& trigger);
    void ListAsTrigger(Proxy& proxy, bool listed);

    Trees _trees;
    uint32_t _lastSerial = 0;
    /// By layer, the colliders whose leaves are out of date.
    std::array<std::vector<Proxy*>, 32> _awaitingTree;
    LayerMask _layersAwaitingTree;
    /// A collider that waits for the solver, with what decides when it is placed, so that a step reads nothing of
    /// those that wait on: most are the moving players' hit boxes, which no body could touch.
    struct AwaitingSolver {
        Proxy* proxy;
        /// The collider's, as of its last change other than a move, which a change of either always is.
        int layer;
        /// Nothing but its pose has changed since the solver last placed it.
        bool movedOnly;
    };
    std::vector<AwaitingSolver> _awaitingSolver;
    std::vector<Proxy*> _triggers;
    std::optional<Rules> _rules;

    Solver _solver;
    Touches _triggerTouches{Touches::Kind::Trigger};
    Touches _contacts{Touches::Kind::Contact};
};

} // namespace Engine::Bullet
