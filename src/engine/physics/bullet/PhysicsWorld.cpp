#include "engine/physics/bullet/PhysicsWorld.h"

#include "engine/assets/Resources.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/TreeWalk.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <bit>

namespace Engine::Bullet {
namespace {

/// A leaf is this much larger than its collider, so that small moves leave the tree as it is.
constexpr btScalar LeafSlack = 0.25f;
/// A moving leaf reaches at most this much further ahead. In a match of eight, leaves are then left less than half as
/// often, and rays visit a twentieth more of them.
constexpr btScalar LeafLead = 0.5f;

PhysicsWorld::Rules ReadRules() {
    PhysicsWorld::Rules rules{};
    const Ref<PhysicsSettings> settings = Resources::Load<PhysicsSettings>("PhysicsSettings");
    if (!settings) {
        rules.gravity = PhysicsSettings().gravity;
        rules.collisions.fill(LayerMask::All);
        return rules;
    }
    rules.gravity = settings->gravity;
    for (const auto& [layer, others] : settings->collisions) {
        rules.collisions.at(layer).bits |= others.bits;
        for (int other = 0; other < std::ssize(rules.collisions); ++other)
            if (others.Contains(other)) rules.collisions[other].bits |= LayerMask::Of({layer}).bits;
    }
    return rules;
}

void StepPhysics() {
    PhysicsWorld::Get().Step();
}

} // namespace

ENGINE_SYSTEM(Physics, StepPhysics)
ENGINE_ON_RESET([] { PhysicsWorld::Get().Reset(); })

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders may outlive any other static.
    static PhysicsWorld& world = *new PhysicsWorld;
    return world;
}

void PhysicsWorld::Add(Proxy& proxy) {
    proxy._serial = ++_lastSerial;
    NoteChange(proxy, Change::Body);
    ListAsTrigger(proxy, proxy.GetCollider().IsTrigger());
}

void PhysicsWorld::Remove(Proxy& proxy) {
    proxy._serial = 0;
    if (proxy._leaf) TreeOf(proxy).Remove(std::exchange(proxy._leaf, nullptr));
    if (std::exchange(proxy._awaitsTree, false)) std::erase(_awaitingTree[proxy._treeLayer], &proxy);
    if (std::exchange(proxy._awaitsSolver, false))
        std::erase_if(_awaitingSolver, [&](const AwaitingSolver& waiting) { return waiting.proxy == &proxy; });
    ListAsTrigger(proxy, false);
    _solver.Remove(proxy);
}

void PhysicsWorld::NoteChange(Proxy& proxy, Change change) {
    proxy.Note(change);
    if (proxy._serial == 0) return;
    if (change == Change::Shape) {
        ListAsTrigger(proxy, proxy.GetCollider().IsTrigger());
        if (proxy._leaf) TreeOf(proxy).NoteLeafChanged();
    }
    AwaitTree(proxy);
    Resubmit(proxy, change == Change::Pose);
}

void PhysicsWorld::AwaitTree(Proxy& proxy) {
    // A move leaves the layer as it was: every change of layer is noted as a change of shape first.
    const int layer = proxy.Layer();
    if (proxy._awaitsTree && proxy._treeLayer == layer) return;
    if (std::exchange(proxy._awaitsTree, true)) std::erase(_awaitingTree[proxy._treeLayer], &proxy);
    proxy._treeLayer = layer;
    _awaitingTree[layer].push_back(&proxy);
    _layersAwaitingTree = _layersAwaitingTree | LayerMask::Of({layer});
}

void PhysicsWorld::Resubmit(Proxy& proxy, bool movedOnly) {
    if (proxy._serial == 0) return;
    if (!std::exchange(proxy._awaitsSolver, true)) return _awaitingSolver.push_back({&proxy, proxy.Layer(), movedOnly});
    // Another move of one that waits already says nothing new.
    if (movedOnly) return;
    const auto waiting = std::ranges::find(_awaitingSolver, &proxy, &AwaitingSolver::proxy);
    waiting->layer = proxy.Layer();
    waiting->movedOnly = false;
}

void PhysicsWorld::ListAsTrigger(Proxy& proxy, bool listed) {
    if (!listed)
        std::erase(_triggers, &proxy);
    else if (std::ranges::find(_triggers, &proxy) == _triggers.end())
        _triggers.push_back(&proxy);
}

ColliderTree& PhysicsWorld::TreeOf(const Proxy& proxy) {
    return proxy._hasMoved ? _trees.moving : _trees.still;
}

const Trees& PhysicsWorld::Tree(LayerMask layers) {
    for (uint32_t left = (layers & _layersAwaitingTree).bits; left != 0; left &= left - 1) {
        const int layer = std::countr_zero(left);
        for (Proxy* proxy : _awaitingTree[layer]) Refresh(*proxy);
        _awaitingTree[layer].clear();
        _layersAwaitingTree = _layersAwaitingTree & ~LayerMask::Of({layer});
    }
    return _trees;
}

void PhysicsWorld::Refresh(Proxy& proxy) {
    proxy._awaitsTree = false;
    btDbvtVolume box = proxy.Box();
    if (!FromBullet(box.Lengths()).IsFinite()) return;
    const auto insertMoving = [&] {
        box.Expand({LeafSlack, LeafSlack, LeafSlack});
        proxy._leaf = _trees.moving.Insert(box, proxy);
        proxy._hasMoved = true;
    };
    if (!proxy._leaf) {
        // One that had moved before it was switched off, as a respawned player's hit box, will move again, and the
        // arena's tree is built afresh at each change.
        if (proxy._hasMoved) return insertMoving();
        proxy._leaf = _trees.still.Insert(box, proxy);
    } else if (proxy._hasMoved) {
        _trees.moving.Update(proxy._leaf, box, LeafSlack, LeafLead);
    } else {
        // Moving leaves would spread through the arena's and widen its branches.
        _trees.still.Remove(proxy._leaf);
        insertMoving();
    }
}

const PhysicsWorld::Rules& PhysicsWorld::GetRules() {
    if (!_rules) _rules = ReadRules();
    return *_rules;
}

bool PhysicsWorld::Collide(const Proxy& proxy, const Proxy& other) {
    return GetRules().collisions[proxy.Layer()].Contains(other.Layer());
}

LayerMask PhysicsWorld::Reach(LayerMask layers) {
    LayerMask reach;
    for (uint32_t left = layers.bits; left != 0; left &= left - 1)
        reach = reach | GetRules().collisions[std::countr_zero(left)];
    return reach;
}

void PhysicsWorld::Step() {
    const bool simulating = _solver.HasWork();
    if (simulating) {
        _solver.UpdateBodies();
        PlaceAwaiting();
        _solver.Step(_contacts);
    }
    FindTriggerTouches();

    // Game code runs only now, when nothing is being walked.
    _triggerTouches.Announce();
    if (simulating) _contacts.Announce();
}

void PhysicsWorld::PlaceAwaiting() {
    const auto place = [&](const AwaitingSolver& waiting) {
        waiting.proxy->_awaitsSolver = false;
        _solver.Place(*waiting.proxy);
        return true;
    };
    // A collider that has only moved, such as a running player's hit box, waits until a moving body could touch it: as
    // a fixture, only its pose is out of date, and as a part or a trigger, its place in the solver stays the same.
    std::erase_if(_awaitingSolver, [&](const AwaitingSolver& waiting) { return !waiting.movedOnly && place(waiting); });
    const LayerMask reach = _solver.LayersInReach();
    std::erase_if(_awaitingSolver,
                  [&](const AwaitingSolver& waiting) { return reach.Contains(waiting.layer) && place(waiting); });
}

void PhysicsWorld::FindTriggerTouches() {
    for (Proxy* trigger : _triggers)
        if (GetRules().collisions[trigger->Layer()] != LayerMask{}) FindTouchesOf(*trigger);
}

void PhysicsWorld::FindTouchesOf(Proxy& trigger) {
    const Ref<RigidBody> body = trigger.Body();
    const btDbvtVolume& box = trigger.Box();
    const LayerMask layers = GetRules().collisions[trigger.Layer()];
    ForLeavesIn(Tree(layers), box, {layers}, [&](Proxy& other) {
        // Equal bodies also covers two colliders that have none.
        if (other.Body() == body || !Intersect(box, other.Box())) return;
        const Solid& volume = trigger.GetSolid();
        const Solid& solid = other.GetSolid();
        if (Intersect(volume.Box(), solid.Box()) && volume.Touches(solid)) _triggerTouches.Add(trigger, other);
    });
}

void PhysicsWorld::Reset() {
    _rules.reset();
    _triggerTouches.Clear();
    _contacts.Clear();
}

} // namespace Engine::Bullet
