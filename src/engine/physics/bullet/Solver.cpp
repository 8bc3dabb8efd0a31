#include "engine/physics/bullet/Solver.h"

#include "engine/physics/Joint.h"
#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/CapsuleBoxContact.h"
#include "engine/physics/bullet/LimitedJoint.h"
#include "engine/physics/bullet/Link.h"
#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/scene/Time.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>

namespace Engine::Bullet {
namespace {

/// Surfaces nearer than this count as touching.
constexpr btScalar ContactGap = 0.005f;
constexpr int PoolSize = 512;

Proxy& ProxyOf(const btCollisionShape& shape) {
    return *static_cast<Proxy*>(shape.getUserPointer());
}

/// Every moving body is a compound, so every pair of shapes passes through here.
bool ShapesCollide(const btCollisionShape* shape, const btCollisionShape* other) {
    if (shape->isCompound() || other->isCompound()) return true;
    return PhysicsWorld::Get().Collide(ProxyOf(*shape), ProxyOf(*other));
}

const Proxy* TouchedPart(const btCollisionObject& object, int child) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!shape.isCompound()) return &ProxyOf(shape);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    return child >= 0 && child < compound.getNumChildShapes() ? &ProxyOf(*compound.getChildShape(child)) : nullptr;
}

btScalar LargerBounce(const btCollisionObject* object, const btCollisionObject* other) {
    return btMax(object->getRestitution(), other->getRestitution());
}

/// Leaves out, before the narrow phase, pairs that could never touch: two fixtures, or layers that do not meet.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy, btBroadphaseProxy* other) const override {
        const auto fixed = [](const btBroadphaseProxy* each) {
            return static_cast<const btCollisionObject*>(each->m_clientObject)->isStaticOrKinematicObject();
        };
        return (proxy->m_collisionFilterGroup & other->m_collisionFilterMask) != 0 &&
               (other->m_collisionFilterGroup & proxy->m_collisionFilterMask) != 0 && !(fixed(proxy) && fixed(other));
    }
};

/// What a fixture holds of the islands, which the library's passes over every object set again in each step.
constexpr int NoIsland = -1, FixedCompanion = -2;

/// Finds the islands of bodies that touch or are joined as the library's own does, from the bodies alone, in the
/// world's order. The fixtures are static: the library's passes would only give each the same island, companion and
/// hit fraction again, which each is given as it comes (`World::AddFixture`).
class Islands final : public btSimulationIslandManager {
public:
    /// Every body in the world, in the world's order.
    std::span<btRigidBody* const> bodies;
    SettlingIslands settling;

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btRigidBody* rigid : bodies) {
            if (!rigid->isStaticOrKinematicObject()) rigid->setIslandTag(index++);
            rigid->setCompanionId(-1);
            rigid->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btRigidBody* rigid : bodies) {
            if (rigid->isStaticOrKinematicObject()) {
                rigid->setIslandTag(NoIsland);
                rigid->setCompanionId(FixedCompanion);
                continue;
            }
            rigid->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = rigid->getWorldArrayIndex();
            rigid->setCompanionId(-1);
            ++index;
        }
        settling.Find(bodies);
    }
};

/// The library's world, told which of its objects are the solver's bodies. All others are fixtures: static, asleep from
/// the start, never woken (the library wakes only what moves), never kinematic. The library's own passes over every
/// object in a step, to save the state of kinematic ones, to box the awake and to find the islands, would read each
/// fixture from memory that a frame has left cold, to do nothing with it.
class World final : public btDiscreteDynamicsWorld {
public:
    World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* constraints,
          btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, constraints, configuration) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &_islands;
        m_ownsIslandManager = false;
    }

    const SettlingIslands& Settling() const { return _islands.settling; }

    /// Every body in the world for the coming step.
    void StepWith(std::span<Body* const> bodies) {
        _inStep = true;
        _islands.bodies = _inOrder;
        // The same bodies in an unchanged world keep their order: most steps follow one that had the same.
        if (_orderedVersion == _objectsVersion && std::ranges::equal(bodies, _orderedBodies)) return;
        _orderedBodies.assign(bodies.begin(), bodies.end());
        _orderedVersion = _objectsVersion;
        _inOrder.clear();
        for (Body* body : bodies) _inOrder.push_back(&body->Rigid());
        // The broad phase's tree and the islands follow the order of the world's objects.
        std::ranges::sort(_inOrder, {}, &btCollisionObject::getWorldArrayIndex);
        _islands.bodies = _inOrder;
    }

    /// After the step: none again until the next.
    void EndStep() {
        _inStep = false;
        _islands.bodies = {};
    }

    // An object that comes or goes can change the place in the world of others.
    using btDiscreteDynamicsWorld::addRigidBody;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        ++_objectsVersion;
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        ++_objectsVersion;
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        ++_objectsVersion;
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    }
    void removeRigidBody(btRigidBody* body) override {
        ++_objectsVersion;
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

    void AddFixture(btCollisionObject& object, int group, int mask) {
        object.forceActivationState(ISLAND_SLEEPING);
        addCollisionObject(&object, group, mask);
        object.setIslandTag(NoIsland);
        object.setCompanionId(FixedCompanion);
        object.setHitFraction(1);
    }

    void updateAabbs() override {
        if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
        for (btRigidBody* rigid : Stepping())
            if (rigid->isActive()) updateSingleAabb(rigid);
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (btRigidBody* rigid : Stepping())
            if (rigid->getActivationState() != ISLAND_SLEEPING && rigid->isKinematicObject())
                rigid->saveKinematicState(timeStep);
    }

    /// Unless a body has a motion threshold for continuous collision detection, which none is given, the library's
    /// pass only works out where each body would go and drops it, and gives each a hit fraction of 1, which the
    /// islands give again before anything reads it.
    void createPredictiveContacts(btScalar timeStep) override {
        if (std::ranges::any_of(Stepping(),
                                [](const btRigidBody* rigid) { return rigid->getCcdMotionThreshold() != 0; }))
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    }

private:
    std::span<btRigidBody* const> Stepping() const {
        if (!_inStep) return {};
        return _inOrder;
    }

    Islands _islands;
    std::vector<btRigidBody*> _inOrder;
    /// The bodies and the version of the world's objects that `_inOrder` was sorted for.
    std::vector<Body*> _orderedBodies;
    uint32_t _orderedVersion = 0;
    uint32_t _objectsVersion = 1;
    bool _inStep = false;
};

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = info.m_defaultMaxCollisionAlgorithmPoolSize = PoolSize;
    return info;
}

} // namespace

struct Solver::Library {
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    CapsuleBoxContact capsuleBox;
    LayerFilter filter;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver constraints;
    World world{&dispatcher, &broadphase, &constraints, &configuration};

    Library() {
        gCompoundChildShapePairCallback = gCompoundCompoundChildShapePairCallback = ShapesCollide;
        gCalculateCombinedRestitutionCallback = LargerBounce;
        capsuleBox.Register(configuration, dispatcher);
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        btContactSolverInfo& settings = world.getSolverInfo();
        settings.m_numIterations = 16;
        // Push every overlap apart by position alone, so that a ragdoll that starts in the floor is not flung.
        settings.m_splitImpulsePenetrationThreshold = 0;
        settings.m_restitutionVelocityThreshold = 1;
    }
};

/// A solid collider that the solver does not move.
struct Solver::Fixture {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    uint32_t shapeVersion = 0;
};

Solver::Solver() = default;
Solver::~Solver() = default;

Solver::Library& Solver::Bullet() {
    if (!_library) _library = std::make_unique<Library>();
    return *_library;
}

Body* Solver::Find(Ref<RigidBody> body) const {
    if (!body) return nullptr;
    const auto found = _bodyOfOwner.find(body.Get());
    return found == _bodyOfOwner.end() ? nullptr : found->second;
}

// What a joint names can change only by a body's coming or going or by a change of the joint, each of which raises
// the version: until then the references, whose targets lie scattered in memory, need not be read again.
template <class Named> Body* Solver::Find(FoundBody& memo, Named named) const {
    if (memo.version != _bodiesVersion) memo = {Find(named()), _bodiesVersion};
    return memo.body;
}

void Solver::Add(RigidBody& body) {
    const auto firstBelow = std::ranges::find_if(
        _bodies, [&](const auto& each) { return each->Owner().GetObject().IsInside(body.GetObject()); });
    _bodyOfOwner[&body] = _bodies.insert(firstBelow, std::make_unique<Body>(body, Bullet().world))->get();
    ++_bodiesVersion;
    _activeStale = true;
}

void Solver::Remove(RigidBody& owner) {
    const Body* body = Find(owner);
    for (const auto& link : _links) link->LetGoOf(body);
    std::erase_if(_bodyOfPart, [&](const auto& entry) {
        if (entry.second == body) PhysicsWorld::Get().Resubmit(*entry.first);
        return entry.second == body;
    });
    std::erase_if(_bodies, [&](const auto& each) { return each.get() == body; });
    std::erase(_active, body);
    _movingStale = true;
    if (body) _bodyOfOwner.erase(&owner);
    ++_bodiesVersion;
}

void Solver::Add(Joint& joint) {
    _links.push_back(std::make_unique<Link>(joint, Bullet().world, Bullet().world.Settling()));
    _linksChanged = true;
}

void Solver::Remove(Joint& joint) {
    std::erase_if(_links, [&](const auto& link) { return &link->Owner() == &joint; });
    _linksChanged = true;
}

void Solver::Remove(Proxy& proxy) {
    RemoveFixture(proxy);
    RemoveFromBody(proxy);
}

void Solver::RemoveFixture(Proxy& proxy) {
    if (const auto removed = _fixtures.extract(&proxy)) Bullet().world.removeCollisionObject(&removed.mapped()->object);
}

void Solver::RemoveFromBody(Proxy& proxy) {
    if (const auto removed = _bodyOfPart.extract(&proxy)) {
        removed.mapped()->RemovePart(proxy);
        _activeStale = true;
    }
}

void Solver::RefreshActive() {
    if (!std::exchange(_activeStale, false)) return;
    _active.clear();
    for (const auto& body : _bodies)
        if (!body->IsWaiting()) _active.push_back(body.get());
    _movingStale = true;
}

// The bones of a ragdoll that rests with its colliders stay in `_active`, each a cold read on every frame, though
// only a change of motion or a step can set one moving.
bool Solver::HasWork() {
    RefreshActive();
    if (std::exchange(_movingStale, false))
        _moving = std::ranges::any_of(_active, [](const Body* body) { return body->IsMoving(); });
    return _moving;
}

void Solver::UpdateBodies() {
    for (Body* body : _active)
        if (body->TakeKinematicSwitch())
            for (const Ref<Collider> collider : body->Owner().GetComponentsInChildren<Collider>())
                PhysicsWorld::Get().Resubmit(ProxyOf(*collider));
}

void Solver::Place(Proxy& proxy) {
    const Ref<RigidBody> owner = proxy.Body();
    Body* body = owner && !owner->IsKinematic() ? Find(owner) : nullptr;
    const auto current = _bodyOfPart.find(&proxy);
    if (current != _bodyOfPart.end() && current->second == body) return;

    RemoveFromBody(proxy);
    if (body || proxy.GetCollider().IsTrigger())
        RemoveFixture(proxy);
    else
        PlaceFixture(proxy);
    if (body) {
        body->AddPart(proxy);
        _bodyOfPart[&proxy] = body;
        _activeStale = true;
    }
}

LayerMask Solver::LayersInReach() const {
    LayerMask layers;
    for (const Body* body : _active)
        if (!body->Owner().IsKinematic()) layers = layers | body->SolidLayers();
    return PhysicsWorld::Get().Reach(layers);
}

void Solver::PlaceFixture(Proxy& proxy) {
    const btTransform pose = proxy.Pose();
    if (!FromBullet(pose.getOrigin()).IsFinite()) return;
    if (const auto found = _fixtures.find(&proxy);
        found != _fixtures.end() && found->second->shapeVersion == proxy.ShapeVersion()) {
        found->second->object.setWorldTransform(pose);
        return Bullet().world.updateSingleAabb(&found->second->object);
    }

    RemoveFixture(proxy);
    auto fixture = std::make_unique<Fixture>();
    fixture->shape = proxy.MakeShape();
    fixture->shapeVersion = proxy.ShapeVersion();
    btCollisionObject& object = fixture->object;
    object.setCollisionShape(fixture->shape.get());
    object.setWorldTransform(pose);
    object.setFriction(proxy.GetCollider().Friction());
    object.setRestitution(proxy.GetCollider().Bounce());
    const LayerMask layer = LayerMask::Of({proxy.GetCollider().Layer()});
    Bullet().world.AddFixture(object, FilterBits(layer), FilterBits(PhysicsWorld::Get().Reach(layer)));
    _fixtures[&proxy] = std::move(fixture);
}

void Solver::Step(Touches& contacts) {
    // Most bodies are the bones of ragdolls that wait, and have nothing to do once they are out of the world.
    _stepping.clear();
    bool entered = false;
    bool movingOutside = false;
    for (Body* body : _active) {
        const bool wasSimulated = body->IsSimulated();
        body->BeforeStep();
        if (body->IsSimulated()) {
            _stepping.push_back(body);
            entered = entered || !wasSimulated;
        } else {
            movingOutside = movingOutside || body->IsMoving();
        }
        // It stays out of the list until the body wakes, gains a collider or ceases to be kinematic.
        if (body->IsWaiting()) _activeStale = true;
    }
    StepLinks(entered);
    Bullet().world.StepWith(_stepping);
    Bullet().world.stepSimulation(Time::PhysicsStepLength, 0);
    Bullet().world.EndStep();
    CollectContacts(contacts);
    for (Body* body : _stepping) body->StopAtWalls();
    _movingStale = false;
    for (Body* body : _stepping) body->AfterStep();
    // Unless a body fell asleep or went on the way, what `HasWork` asks next is worked out while the bodies just
    // written back are at hand, instead of reading every one again in the next frame.
    if (_movingStale) return;
    _moving = movingOutside || std::ranges::any_of(_stepping, [](const Body* body) { return body->IsMoving(); });
}

void Solver::StepLinks(bool bodyEntered) {
    const auto step = [&](Link& link) {
        if (!link.IsIdle(_bodiesVersion))
            link.BeforeStep(Find(link.ownFound, [&] { return link.OwnBody(); }),
                            Find(link.connectedFound, [&] { return link.Owner().ConnectedBody(); }));
        return link.IsIdle(_bodiesVersion);
    };
    // A link left idle stays so until a body or joint changes or one of its bodies enters the world, which only a
    // body's own step does: most are the joints of ragdolls that wait.
    if (bodyEntered || _linksChanged || _busyLinksVersion != _bodiesVersion) {
        _busyLinks.clear();
        for (const auto& link : _links)
            if (!step(*link)) _busyLinks.push_back(link.get());
        _linksChanged = false;
        _busyLinksVersion = _bodiesVersion;
        return;
    }
    std::erase_if(_busyLinks, [&](Link* link) { return step(*link); });
}

void Solver::CollectContacts(Touches& contacts) const {
    if (!_library) return;
    btCollisionDispatcher& dispatcher = _library->dispatcher;
    for (int index = 0; index < dispatcher.getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(index);
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            if (point.getDistance() > ContactGap && point.getAppliedImpulse() == 0) continue;
            const Proxy* first = TouchedPart(*manifold.getBody0(), point.m_index0);
            const Proxy* second = TouchedPart(*manifold.getBody1(), point.m_index1);
            if (first && second)
                contacts.Add(*first, *second, FromBullet(point.getPositionWorldOnA()),
                             FromBullet(point.getPositionWorldOnB()), FromBullet(point.m_normalWorldOnB));
        }
    }
}

} // namespace Engine::Bullet
