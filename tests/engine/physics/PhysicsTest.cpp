/*
 * Runs the engine's physics through its public calls and compares what comes back with distances,
 * poses and reports worked out by hand. The helpers put objects into the shared scene, and queries
 * and steps take no world argument, so whatever a case leaves active can be met by the next. The
 * PhysicsQueries tests run no step: a ray or overlap must see a move, resize or layer change as
 * soon as it is made. The other tests advance the world with StepFrames, StepSeconds or StepUntil,
 * then read poses or the entries that Diary gathered from its callbacks.
 */
#include "engine/physics/Physics.h"

#include "base/JsonMapping.h"
#include "engine/control/Members.h"
#include "engine/math/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "support/EngineTest.h"
#include "support/TestScope.h"

#include <array>
#include <bit>
#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The tolerance comes first and the expected point second, so call it through Near, which puts
// them in order. The distance is that of the whole vector, not of each component, and a distance
// equal to the tolerance still passes. The listener prints the actual point, since the matcher has
// no description text.
MATCHER_P2(IsWithin, tolerance, expected, "") {
    *result_listener << "it is " << arg.x << ", " << arg.y << ", " << arg.z;
    return Vector3::Distance(arg, expected) <= tolerance;
}

auto Near(Vector3 expected, float tolerance = 1e-3f) {
    return IsWithin(tolerance, expected);
}

// The pose and scale are set before the component is added, so the component starts out where it
// is meant to be. Only the component is returned; a test reaches its object through GetObject. The
// name matters where a Diary is read, as its entries are built from names.
template <class T> Ref<T> Place(Vector3 position, Vector3 scale = Vector3::One, std::string name = "Thing") {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name));
    object->SetPosition(position);
    object->SetLocalScale(scale);
    return object->AddComponent<T>();
}

// The box is 1 high and centred at -0.5, so its top lies at y = 0 and a unit crate at rest on it
// has its centre at 0.5. It covers x from -30 to 30 and z from -20 to 20.
Ref<Collider> PlaceFloor() {
    return Place<BoxCollider>({0, -0.5f, 0}, {60, 1, 40}, "Floor");
}

/// A wedge that rises to +z, as the level's ramps are built: a convex hull of six corners.
Ref<Collider> PlaceRamp(Vector3 position, Vector3 size) {
    // The two corners left out are the top ones at -z, so the slope runs from the bottom edge at z
    // = -0.5 to the top edge at z = 0.5 and passes through the centre. With equal height and depth
    // it is a 45 degree slope whose normal is (0, 0.707, -0.707).
    const Ref<ConvexCollider> collider = Place<ConvexCollider>(position, size);
    collider->SetPoints({{-0.5f, -0.5f, -0.5f},
                         {0.5f, -0.5f, -0.5f},
                         {-0.5f, -0.5f, 0.5f},
                         {0.5f, -0.5f, 0.5f},
                         {-0.5f, 0.5f, 0.5f},
                         {0.5f, 0.5f, 0.5f}});
    return collider;
}

/// A kinematic body to hang limbs from.
Ref<RigidBody> PlaceHook(Vector3 position) {
    // It has no collider, so limbs hung from it cannot bump into it; being kinematic, it stays put
    // under their weight.
    const Ref<RigidBody> hook = Place<RigidBody>(position);
    hook->SetKinematic(true);
    return hook;
}

// The collider is added first and the body second, on the same object, and the body is returned.
// The word template is needed because the type that Place returns depends on Shape. A size of 1
// gives a sphere of radius 0.5, a size of 0.2 one of radius 0.1.
template <class Shape> Ref<RigidBody> PlaceBody(Vector3 position, float size = 1) {
    return Place<Shape>(position, Vector3::One * size, "Body")->GetObject().template AddComponent<RigidBody>();
}

// Writes down trigger and contact callbacks in the order they come, as short texts that a test can
// compare as a list. Trigger entries name the collider's own object, contact entries the object
// given in the contact. Added beside a body or a bare collider, it hears for that side.
class Diary final : public Component, public ContactListener {
public:
    void OnTriggerEntered(Collider& other) override { Note("entered " + other.Name()); }
    void OnTriggerLeft(Collider& other) override { Note("left " + other.Name()); }
    void OnContactBegan(const Contact& contact) override {
        // Kept as a copy and stored before Note runs, so afterEach already sees the new contact.
        lastContact = contact;
        Note("hit " + contact.object->Name());
    }
    // Only counted: an entry for each step of a resting contact would swamp the list and break the
    // exact comparisons.
    void OnContactHeld(const Contact&) override { ++stepsHeld; }

    // Empties the list as it returns it, so a second call tells only what happened since the
    // first.
    std::vector<std::string> Take() { return std::exchange(_entries, {}); }

    Contact lastContact;
    int stepsHeld = 0;
    // Runs inside the physics callback itself, which lets a test switch off or destroy things in
    // the middle of a step's reports. Left empty, it is skipped.
    std::function<void()> afterEach;

private:
    void Note(std::string entry) {
        // Stored before afterEach is called, so the entry that set it off is counted whatever the
        // callback does.
        _entries.push_back(std::move(entry));
        if (afterEach) afterEach();
    }

    std::vector<std::string> _entries;
};

} // namespace

TEST(PhysicsQueries, RaysFindEachShapesSurfaceAndMissFromInside) {
    const Vector3 size{2, 2, 2};
    const float diagonal = std::sqrt(0.5f);
    // The depth is how far in front of the centre, towards -z, the ray meets the surface. Shapes
    // of size 2 give 1; the ramp gives 0 because its slope passes through the centre. The last box
    // is mirrored by a negative scale and must still report a normal that faces the ray.
    const struct {
        Ref<Collider> collider;
        float depth;
        Vector3 normal;
    } cases[] = {
        {Place<BoxCollider>({0, 0, 0}, size), 1, Vector3::Back},
        {Place<SphereCollider>({10, 0, 0}, size), 1, Vector3::Back},
        {Place<CapsuleCollider>({20, 0, 0}, size), 1, Vector3::Back},
        {PlaceRamp({30, 0, 0}, size), 0, {0, diagonal, -diagonal}},
        {Place<BoxCollider>({50, 0, 0}, {-2, 2, 2}), 1, Vector3::Back},
    };
    for (const auto& [collider, depth, normal] : cases) {
        const Vector3 centre = collider->GetObject().Position();
        SCOPED_TRACE(centre.x);
        // The direction has length 3 on purpose: the distance must still come out in world units,
        // 5 - 1 = 4 for the box, and not be divided by that length.
        const auto hit = Physics::CastRay(centre + Vector3::Back * 5, Vector3::Forward * 3);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, collider);
        EXPECT_NEAR(hit->distance, 5 - depth, 1e-4);
        EXPECT_THAT(hit->normal, Near(normal));
        // The limit ends 0.1 short of the surface, at 3.9 for a surface 4 away, so the ray must
        // give nothing. The next ray points away from the shape.
        EXPECT_FALSE(Physics::CastRay(centre + Vector3::Back * 5, Vector3::Forward, 4.9f - depth));
        EXPECT_FALSE(Physics::CastRay(centre + Vector3::Back * 5, Vector3::Back));
        // Starts inside the shape, where no hit is expected even though the ray goes out through
        // the far side. The start is lowered by 0.5 because the ramp's centre lies on its slope;
        // half a unit down is inside the wedge as well.
        EXPECT_FALSE(Physics::CastRay(centre + Vector3::Down * 0.5f, Vector3::Forward));
    }
    // A ray without a direction finds nothing, although it starts in line with the first box.
    EXPECT_FALSE(Physics::CastRay({0, 0, -5}, Vector3::Zero));
}

TEST(PhysicsQueries, AMeshKeptAsItsShapeAloneIsMeasuredAsBefore) {
    MeshData cube = MeshData::Cube();
    // Weights on two bones make the mesh one that BlendsBones reports, which must survive packing
    // as well.
    cube.vertices.front().weights = {0.5f, 0.5f, 0, 0};
    RenderDevice::NeverDraw();
    // Its destructor switches drawing back on when the test ends, by whichever way it leaves, so
    // that later tests are not run with NeverDraw still set.
    const struct Undo {
        ~Undo() { RenderDevice::NeverDraw(false); }
    } undo;
    auto packed = std::make_unique<Mesh>();
    ReadJson(Mesh::Pack(cube), *packed);
    // Both references are taken here because the next line moves the pointer away; after that,
    // packed is null and could not be dereferenced. Entry 0 is the mesh read from its packed form,
    // entry 1 the one filled through SetData, and both must give the same answers below.
    const Ref<Mesh> meshes[] = {*packed, CreateAsset<Mesh>()};
    AdoptAsset(std::move(packed));
    meshes[1]->SetData(cube);
    meshes[1]->OnEnabled();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Ref<Mesh> mesh = meshes[i];
        EXPECT_THAT(mesh->GetBounds().Size(), Near(Vector3::One));
        EXPECT_TRUE(mesh->BlendsBones());
        EXPECT_EQ(mesh->Data().vertices.size(), cube.vertices.size());
        EXPECT_THAT(mesh->Data().vertices.back().position, Near(cube.vertices.back().position));
        EXPECT_EQ(mesh->Data().indices, cube.indices);
    }
}

TEST(PhysicsQueries, FiltersByLayerTriggerAndActivityAndSortsByDistance) {
    // Placed out of order, at 9, 3 and 6, so that a list in order of creation would not pass for
    // one sorted by distance.
    const auto far = Place<BoxCollider>({0, 0, 9});
    const auto trigger = Place<SphereCollider>({0, 0, 3});
    const auto other = Place<BoxCollider>({0, 0, 6});
    trigger->SetTrigger(true);
    other->GetObject().SetLayer(15);
    // The call to value() throws when the ray finds nothing, which fails the test instead of
    // reading an empty result.
    const auto first = [](LayerMask layers, Triggers triggers) {
        return Physics::CastRay({}, Vector3::Forward, 20, layers, triggers).value().collider;
    };
    EXPECT_EQ(first(LayerMask::All, Triggers::Hit), trigger);
    EXPECT_EQ(first(LayerMask::All, Triggers::Ignore), other);
    EXPECT_EQ(first(LayerMask::Of({0}), Triggers::Ignore), far);

    // Called without filters, the ray lists the trigger and the box on layer 15 too. Each surface
    // lies 0.5 before its centre, so centres at 3, 6 and 9 give 2.5, 5.5 and 8.5.
    std::vector<float> distances;
    for (const RayHit& hit : Physics::CastRayThrough({}, Vector3::Forward)) distances.push_back(hit.distance);
    EXPECT_THAT(distances, ElementsAre(2.5f, 5.5f, 8.5f));

    // A collider can drop out in two ways, by its own switch or with its object, and with both
    // nearer ones gone the box at 9 is the first hit.
    trigger->SetEnabled(false);
    other->GetObject().SetActive(false);
    EXPECT_EQ(first(LayerMask::All, Triggers::Hit), far);
}

TEST(PhysicsQueries, SeeMovesAndResizesAtOnceAndNameTheBodysObject) {
    const Ref<RigidBody> player = Place<RigidBody>({0, 0, 10});
    // The collider sits on a child of the body's object, so a hit has two answers: the collider is
    // the head, while the object is the player that carries the body.
    const Ref<SphereCollider> head = Spawn<SphereCollider>(player->GetObject());
    head->GetObject().SetLocalPosition({0, 1, 0});

    for (const float x : {0.f, 30.f, 0.1f, -7.f}) {
        player->GetObject().SetPosition({x, 0, 10});
        const auto hit = Physics::CastRay({x, 1, 0}, Vector3::Forward);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, head);
        EXPECT_EQ(hit->object, &player->GetObject());
        // The head has a radius of 0.5, so a ray 0.6 to the side passes 0.1 clear of it; a hit
        // here would mean that the place it left still counts.
        EXPECT_FALSE(Physics::CastRay({x + 0.6f, 1, 0}, Vector3::Forward));
    }
    head->SetRadius(1);
    // Radius 1 under a scale of 2 makes a world radius of 2. The player now stands at x = -7, so
    // the ray at -5.1 is 1.9 from the centre and hits, where the old radius of 0.5 would have
    // missed.
    head->GetObject().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Physics::CastRay({-5.1f, 1, 0}, Vector3::Forward));
    EXPECT_THAT(head->WorldBounds().Size(), Near({4, 4, 4}));

    // Cut loose from the body, the collider answers for its own object again.
    head->GetObject().SetParent(nullptr);
    EXPECT_EQ(&head->Owner(), &head->GetObject());
}

TEST(PhysicsQueries, AMovedBoxIsHitOnItsFacesAndNotOnItsBounds) {
    // A unit box turned 45 degrees about y: its corners reach 0.707 to each side, its faces cross the z axis at 0.707.
    const Ref<RigidBody> player = Place<RigidBody>({0, 0, 10});
    const Ref<BoxCollider> hitBox = Spawn<BoxCollider>(player->GetObject());
    hitBox->GetObject().SetLocalRotation(Quaternion::Euler({0, 45, 0}));
    const float halfDiagonal = std::sqrt(0.5f);

    for (const float x : {0.f, 12.f, -3.5f}) {
        player->GetObject().SetPosition({x, 0, 10});
        const auto hit = Physics::CastRay({x, 0, 0}, Vector3::Forward);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, hitBox);
        EXPECT_NEAR(hit->distance, 10 - halfDiagonal, 1e-3f);
        // Inside the box's bounds, beside its corner.
        EXPECT_FALSE(Physics::CastRay({x + 0.5f, 0, 9.35f}, Vector3::Forward, 0.3f));
        // The face stands at z = 9.79 here while the bounds begin at 9.29. The small sphere at 9.5
        // is about 0.2 from the face, so only a test against the bounds would find it.
        EXPECT_THAT(Physics::Overlapping({x + 0.5f, 0, 9.5f}, 0.05f), IsEmpty());
        // The centre lies 0.05 inside the corner that points at the ray, so the sphere reaches the
        // shape itself.
        EXPECT_THAT(Physics::Overlapping({x, 0, 10 - halfDiagonal + 0.05f}, 0.1f), ElementsAre(hitBox));
    }
}

TEST(PhysicsQueries, BoundsAreThoseOfTheFacesToTheBitInAnyPoseAndScale) {
    // Bounds are worked out without faces where that gives the same box; reaching the faces builds them.
    RandomGenerator random(7);
    // One value in four is a multiple of 0.5 from -1.5 to 1.5, which makes exact sums and ties
    // likely; the others are arbitrary. The upper end of an integer range is left out, as the
    // index into six scales below also relies on.
    const auto coordinate = [&] {
        return random.Range(0, 4) == 0 ? random.Range(-3, 4) * 0.5f : random.Range(-9.f, 9.f);
    };
    const auto scale = [&] {
        // Covers the awkward sizes on purpose: 0 flattens a shape, a negative value mirrors it,
        // and 0.001 makes it nearly flat.
        const float scales[] = {1, 2, 0, -1, 0.001f, random.Range(-3.f, 3.f)};
        return scales[random.Range(0, 6)];
    };
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    const Ref<BoxCollider> box = Spawn<BoxCollider>(parent);
    const Ref<CylinderCollider> cylinder = Spawn<CylinderCollider>(parent);
    const Ref<CapsuleCollider> capsule = Spawn<CapsuleCollider>(parent);
    const Ref<Collider> ramp = PlaceRamp({}, Vector3::One);
    ramp->GetObject().SetParent(parent, Keep::LocalPose);
    const Ref<Collider> colliders[] = {box, cylinder, capsule, ramp};
    const Ref<SphereCollider> probe = Place<SphereCollider>({0, 100, 0});

    for (int pose = 0; pose < 500; ++pose) {
        parent->SetPose({coordinate(), coordinate(), coordinate()},
                        random.Range(0, 3) == 0 ? Quaternion::Identity
                                                : Quaternion::Euler(random.InsideUnitSphere() * 360));
        parent->SetLocalScale({scale(), scale(), scale()});
        box->SetSize({scale(), scale(), scale()});
        cylinder->SetSize({scale(), scale(), scale()});
        for (const Ref<Collider>& collider : colliders) {
            collider->GetObject().SetLocalPose({coordinate(), coordinate(), coordinate()},
                                               Quaternion::Euler({0, random.Range(0, 4) * 90.f, 0}));
            collider->SetCenter({coordinate(), 0, 0});
            // Must be read before the call to Penetration, which is made only for its effect of
            // reaching the faces. In the other order both readings would come from the faces and
            // the comparison would prove nothing.
            const Bounds quick = collider->WorldBounds();
            (void)Physics::Penetration(*probe, *collider);
            const Bounds faces = collider->WorldBounds();
            // Compares bit patterns instead of floats, so that 0 and -0 count as different and
            // even a last-digit rounding difference shows.
            const auto bits = [](Bounds bounds) {
                return std::bit_cast<std::array<uint32_t, 6>>(std::array{bounds.center, bounds.extents});
            };
            ASSERT_EQ(bits(quick), bits(faces)) << collider->Name() << " in pose " << pose;
        }
    }
}

TEST(PhysicsQueries, BoundsRaysAndTheTreeFollowAMoveOrAScaleFromAbove) {
    const Ref<RigidBody> player = Place<RigidBody>({0, 0, 10});
    const Ref<SceneObject> hips = SceneObject::Create("Hips", player->GetObject());
    const Ref<BoxCollider> hitBox = Spawn<BoxCollider>(hips);
    hitBox->GetObject().SetLocalPosition({0, 1, 0});
    // Checks four views of one box: its bounds, a ray from 10 behind, and a tiny sphere placed
    // 0.05 inside and then 0.05 outside its right face. The sphere's radius of 0.01 cannot bridge
    // that gap, so bounds that are too large or out of date are caught on either side. A failed
    // ASSERT leaves only this lambda.
    const auto expectAt = [&](Vector3 center, float size) {
        EXPECT_THAT(hitBox->WorldBounds().center, Near(center));
        EXPECT_THAT(hitBox->WorldBounds().Size(), Near(Vector3::One * size));
        const auto hit = Physics::CastRay(center + Vector3::Back * 10, Vector3::Forward);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, hitBox);
        EXPECT_NEAR(hit->distance, 10 - size / 2, 1e-3f);
        EXPECT_THAT(Physics::Overlapping(center + Vector3::Right * (size / 2 - 0.05f), 0.01f), ElementsAre(hitBox));
        EXPECT_THAT(Physics::Overlapping(center + Vector3::Right * (size / 2 + 0.05f), 0.01f), IsEmpty());
    };

    expectAt({0, 1, 10}, 1);
    player->GetObject().SetPosition({5, 0, 10});
    expectAt({5, 1, 10}, 1);
    // The scale sits on the parent, so it stretches the offset as well as the box: the centre goes
    // from y = 1 to y = 2 while the size goes from 1 to 2.
    hips->SetLocalScale(Vector3::One * 2);
    expectAt({5, 2, 10}, 2);
    // Read once, then changed again without a move in between.
    hips->SetLocalScale(Vector3::One * 3);
    expectAt({5, 3, 10}, 3);
    // Scales multiply down the chain: 0.5 from the player times 3 from the hips gives 1.5, for
    // both the height of the centre and the size.
    player->GetObject().SetLocalScale(Vector3::One * 0.5f);
    player->GetObject().SetPosition({-4, 0, 10});
    expectAt({-4, 1.5f, 10}, 1.5f);

    // Without a parent, the box's own scale is the one that counts. The position is read back for
    // the check instead of being written out, as only the size is in question.
    hitBox->GetObject().SetParent(nullptr);
    hitBox->GetObject().SetLocalScale(Vector3::One * 2);
    expectAt(hitBox->GetObject().Position(), 2);
    hitBox->GetObject().SetLocalScale(Vector3::One);
    expectAt(hitBox->GetObject().Position(), 1);
}

TEST(PhysicsQueries, AColliderIsFoundWhereverItMovesAfterBeingSwitchedOffAndOn) {
    const Ref<Collider> box = Place<BoxCollider>({0, 0, 5});
    const auto hitAt = [&](float x) {
        const auto hit = Physics::CastRay({x, 0, 0}, Vector3::Forward);
        return hit && hit->collider == box;
    };
    for (const float x : {0.f, 3.f}) {
        box->GetObject().SetPosition({x, 0, 5});
        EXPECT_TRUE(hitAt(x));
        box->SetEnabled(false);
        EXPECT_FALSE(hitAt(x));
        // Switched on first and moved after, so the move is made by a collider that has just come
        // back. One unit is enough to take a box of half width 0.5 off the old ray.
        box->SetEnabled(true);
        box->GetObject().SetPosition({x + 1, 0, 5});
        EXPECT_TRUE(hitAt(x + 1));
        EXPECT_FALSE(hitAt(x));
    }
}

// More movers than a ray sorts by distance, shuffled between slots along a row: some stay inside the room their
// leaves were given, some leave it, some jump across the row, and in every third round one in a few is switched off.
TEST(PhysicsQueries, ManyMovingCollidersAreEachFoundWhereTheyNowAre) {
    constexpr int Movers = 40;
    constexpr float Spacing = 3;
    // The fixed seed repeats the same shuffles and offsets, so a failing round can be run again.
    RandomGenerator random(7);
    std::vector<Ref<Collider>> movers;
    std::vector<int> slots;
    for (int i = 0; i < Movers; ++i) {
        movers.push_back(Place<BoxCollider>({i * Spacing, 0, 5}));
        slots.push_back(i);
    }
    for (int round = 0; round < 12; ++round) {
        // A Fisher-Yates shuffle: the upper end i + 1 is left out of the range, so a slot may also
        // stay where it is. It keeps slots a permutation, which means that no two movers share a
        // place.
        for (int i = Movers - 1; i > 0; --i) std::swap(slots[i], slots[random.Range(0, i + 1)]);
        // Even the larger offset keeps neighbours apart: 3 - 2 * 0.9 leaves their centres at least
        // 1.2 from each other, and the boxes are 1 wide. The order along x is therefore the order
        // of the slots.
        const float jitter = round % 2 == 0 ? 0.1f : 0.9f;
        std::vector<bool> on(Movers);
        for (int i = 0; i < Movers; ++i) {
            on[i] = round % 3 != 0 || random.Range(0, 5) != 0;
            movers[i]->SetEnabled(on[i]);
            movers[i]->GetObject().SetPosition({slots[i] * Spacing + random.Range(-jitter, jitter), 0, 5});
        }
        int first = -1, last = -1;
        for (int i = 0; i < Movers; ++i) {
            if (!on[i]) continue;
            // Finds the enabled movers in the lowest and highest slots, which are the ones a ray
            // along the row must meet first from either end.
            if (first < 0 || slots[i] < slots[first]) first = i;
            if (last < 0 || slots[i] > slots[last]) last = i;
            const Vector3 at = movers[i]->GetObject().Position();
            const auto across = Physics::CastRay(at + Vector3::Back * 5, Vector3::Forward);
            ASSERT_TRUE(across) << "round " << round << ", mover " << i;
            EXPECT_EQ(across->collider, movers[i]) << "round " << round << ", mover " << i;
            EXPECT_THAT(Physics::Overlapping(at, 0.01f), ElementsAre(movers[i])) << "round " << round;
        }
        const auto fromLeft = Physics::CastRay({-10, 0, 5}, Vector3::Right);
        const auto fromRight = Physics::CastRay({Movers * Spacing + 10, 0, 5}, Vector3::Left);
        ASSERT_TRUE(fromLeft && fromRight);
        EXPECT_EQ(fromLeft->collider, movers[first]) << "round " << round;
        EXPECT_EQ(fromRight->collider, movers[last]) << "round " << round;
        // The count catches what the nearest hit cannot: a mover listed twice, one left behind at
        // an old place, or one still found while switched off.
        EXPECT_EQ(Physics::CastRayThrough({-10, 0, 5}, Vector3::Right, 1000).size(),
                  static_cast<size_t>(std::ranges::count(on, true)));
    }
}

TEST(PhysicsQueries, AQueryOnOneLayerLeavesNoOtherLayerBehind) {
    const Ref<Collider> box = Place<BoxCollider>({0, 0, 5});
    box->GetObject().SetLayer(5);
    const auto hitAt = [&](float x, int layer) {
        const auto hit = Physics::CastRay({x, 0, 0}, Vector3::Forward, 100, LayerMask::Of({layer}));
        return hit && hit->collider == box;
    };
    ASSERT_TRUE(hitAt(0, 5));

    box->GetObject().SetPosition({3, 0, 5});
    // Asks about another layer straight after the move. The box must not be found there, and this
    // query must not use up the news of the move: the next one, on the box's own layer, still has
    // to find it at x = 3.
    EXPECT_FALSE(hitAt(3, 7));
    EXPECT_TRUE(hitAt(3, 5));
    EXPECT_FALSE(hitAt(0, 5));

    // Moved, then put on another layer before any query looked.
    box->GetObject().SetPosition({6, 0, 5});
    box->GetObject().SetLayer(7);
    EXPECT_TRUE(hitAt(6, 7));
    // Layer 7 must hold the box only at its new place. An update that took the new layer but kept
    // the old pose would leave it at x = 3.
    EXPECT_FALSE(hitAt(3, 7));
    EXPECT_FALSE(hitAt(6, 5));

    // Moved on the layer it was put on, and put on another while it was switched off.
    box->GetObject().SetPosition({9, 0, 5});
    EXPECT_TRUE(hitAt(9, 7));
    EXPECT_FALSE(hitAt(6, 7));
    box->SetEnabled(false);
    box->GetObject().SetLayer(5);
    box->SetEnabled(true);
    box->GetObject().SetPosition({12, 0, 5});
    EXPECT_TRUE(hitAt(12, 5));
    EXPECT_FALSE(hitAt(12, 7));
    EXPECT_FALSE(hitAt(9, 5));
}

// Queries pass over what lies on other layers without looking at each collider, so what the tree knows of a layer or a
// trigger must follow a change that comes without a move, whether the collider has moved before or not.
TEST(PhysicsQueries, ALayerOrTriggerChangedInPlaceCountsAtOnce) {
    for (const bool movedBefore : {false, true}) {
        SCOPED_TRACE(movedBefore ? "moved before" : "never moved");
        const Ref<Collider> box = Place<BoxCollider>({0, 0, 5});
        // Asks the same question with a ray and with an overlap at the box's centre and expects
        // them to agree, so a filter that only one kind of query applies shows up too.
        const auto found = [&](int layer, Triggers triggers) {
            const auto hit = Physics::CastRay({0, 0, 0}, Vector3::Forward, 100, LayerMask::Of({layer}), triggers);
            const bool overlapped = !Physics::Overlapping({0, 0, 5}, 0.1f, LayerMask::Of({layer}), triggers).empty();
            EXPECT_EQ(hit.has_value(), overlapped);
            return hit && hit->collider == box;
        };
        ASSERT_TRUE(found(0, Triggers::Ignore));
        if (movedBefore) {
            // Goes away and comes back, so that the box has moved before and yet stands where the
            // queries look.
            box->GetObject().SetPosition({0, 0, 6});
            box->GetObject().SetPosition({0, 0, 5});
            ASSERT_TRUE(found(0, Triggers::Ignore));
        }

        box->GetObject().SetLayer(5);
        EXPECT_FALSE(found(0, Triggers::Hit));
        EXPECT_TRUE(found(5, Triggers::Ignore));
        box->SetTrigger(true);
        EXPECT_FALSE(found(5, Triggers::Ignore));
        EXPECT_TRUE(found(5, Triggers::Hit));
        box->SetTrigger(false);
        box->GetObject().SetLayer(0);
        EXPECT_TRUE(found(0, Triggers::Ignore));
        // The second round puts its box in the same place, where this one would be hit as well if
        // it stayed active.
        box->GetObject().SetActive(false);
    }
}

// The resting colliders' tree is built afresh from its leaves, so each change to them must reach the copy that queries
// walk, and none of the copy's leaves may outlive its collider.
TEST(PhysicsQueries, TheRestingTreeFollowsAColliderAddedMovedOrRemovedAfterItIsBuilt) {
    std::vector<Ref<Collider>> crates;
    crates.reserve(24);
    // Six columns by four rows, 3 apart. Crate 7 is in column 1, row 1, at (3, 0, 3); crate 11
    // stands at (15, 0, 3) and crate 12 at (0, 0, 6), which are the places looked up below.
    for (int i = 0; i < 24; ++i) crates.push_back(Place<BoxCollider>({float(i % 6) * 3, 0, float(i / 6) * 3}));
    const auto foundAt = [](Vector3 at) {
        const auto hit = Physics::CastRay(at + Vector3::Up * 10, Vector3::Down);
        const std::vector<Ref<Collider>> overlapping = Physics::Overlapping(at, 0.1f);
        // The overlap must list exactly the collider that the ray reports, or nothing if the ray
        // misses, so a leftover or a duplicate leaf fails even when the ray is right.
        EXPECT_EQ(overlapping, hit ? std::vector{hit->collider} : std::vector<Ref<Collider>>{});
        return hit ? hit->collider : Ref<Collider>{};
    };
    const auto expectAllFound = [&] {
        for (const Ref<Collider>& crate : crates)
            if (crate->IsActiveAndEnabled()) EXPECT_EQ(foundAt(crate->GetObject().Position()), crate);
    };
    expectAllFound();

    // Stands in the middle between four crates, clear of them by 1 along each axis, so only the
    // new collider can be found there. The check before it has already queried the tree, which
    // makes this a late addition.
    const Ref<Collider> added = Place<BoxCollider>({7.5f, 0, 4.5f});
    EXPECT_EQ(foundAt({7.5f, 0, 4.5f}), added);
    crates[7]->GetObject().SetPosition({7.5f, 0, -4});
    EXPECT_EQ(foundAt({7.5f, 0, -4}), crates[7]);
    EXPECT_FALSE(foundAt({3, 0, 3}));
    crates[11]->SetEnabled(false);
    crates[12]->GetObject().SetActive(false);
    EXPECT_FALSE(foundAt({15, 0, 3}));
    EXPECT_FALSE(foundAt({0, 0, 6}));
    crates[12]->GetObject().SetActive(true);
    EXPECT_EQ(foundAt({0, 0, 6}), crates[12]);
    // Looks at the crates once more, to see that the changes did not lose a neighbour. Crate 7 is
    // looked for at its new place and crate 11 is passed over as disabled.
    expectAllFound();
}

// Two floor tiles that overlap meet a ray down through both at one distance. Which tree holds each, and how the trees
// were shaped by what came before and after, must not decide which is reported.
TEST(PhysicsQueries, OfTwoFacesAtOneDistanceTheOlderColliderIsHit) {
    for (const int before : {0, 3, 7})
        for (const bool olderMoved : {false, true}) {
            SCOPED_TRACE(fmt::format("{} before, {}", before, olderMoved ? "the older moved" : "neither moved"));
            std::vector<Ref<Collider>> placed;
            // Fills rows from z = 2.5 on, out of the way of the ray at the origin. They exist only
            // to change how many colliders come before, between and after the two tiles: 11 in
            // total in each case, with 0, 3 or 7 of them first.
            const auto decoys = [&](int count) {
                for (int i = 0; i < count; ++i)
                    placed.push_back(Place<BoxCollider>({float(i % 3) * 2.5f - 2.5f, 0, float(i / 3 + 1) * 2.5f}));
            };
            decoys(before);
            const Ref<Collider> older = placed.emplace_back(Place<BoxCollider>({-0.25f, 0, 0}));
            decoys(2);
            const Ref<Collider> newer = placed.emplace_back(Place<BoxCollider>({0.25f, 0, 0}));
            decoys(9 - before);
            if (olderMoved) {
                // The query comes first so that the older tile is looked up in its first place
                // before it moves. It then still covers the origin, as it spans z from -0.25 to
                // 0.75.
                ASSERT_TRUE(Physics::CastRay({0, 10, 0}, Vector3::Down));
                older->GetObject().SetPosition({-0.25f, 0, 0.25f});
            }

            const std::vector<RayHit> hits = Physics::CastRayThrough({0, 10, 0}, Vector3::Down);
            ASSERT_EQ(hits.size(), 2u);
            // Compared exactly: if the two distances differed at all, plain sorting would decide
            // the order and the rule for ties would not be tested.
            ASSERT_EQ(hits[0].distance, hits[1].distance);
            EXPECT_EQ(hits[0].collider, older);
            EXPECT_EQ(hits[1].collider, newer);
            EXPECT_EQ(Physics::CastRay({0, 10, 0}, Vector3::Down).value().collider, older);
            // Clears the spot for the next combination, whose tiles would otherwise share the ray
            // with these.
            for (const Ref<Collider>& collider : placed) collider->GetObject().SetActive(false);
        }
}

TEST(PhysicsQueries, OverlapsGoByTheShapeAndStopAtTheBuffer) {
    const Ref<Collider> box = Place<BoxCollider>({0, 0, 0}, {2, 2, 2});
    const Ref<Collider> barrel = Place<CylinderCollider>({4, 0, 0}, {2, 2, 2});
    // The box ends at x = 1 and the barrel begins at x = 3, so a radius of 1.1 around x = 2
    // reaches 0.1 into each.
    EXPECT_THAT(Physics::Overlapping({2, 0, 0}, 1.1f), ElementsAre(box, barrel));
    EXPECT_THAT(Physics::Overlapping({0, 0, 0}, 0.1f), ElementsAre(box));
    // The corner at (1, 1, 1) is 0.8 * 1.73 = 1.39 away, beyond the radius of 1, although the
    // sphere's own bounding box reaches into the cube.
    EXPECT_THAT(Physics::Overlapping({1.8f, 1.8f, 1.8f}, 1), IsEmpty());
    // Within the barrel's bounds but 1.34 from its axis: that is 0.34 outside the round side, more
    // than the radius of 0.2.
    EXPECT_THAT(Physics::Overlapping({4.95f, 0, 0.95f}, 0.2f), IsEmpty());
    Ref<Collider> buffer[1];
    // Two colliders are in reach and the buffer holds one, so the result is cut to the room there
    // is.
    EXPECT_EQ(Physics::Overlapping(buffer, {2, 0, 0}, 5).size(), 1u);

    // A point outside is clamped to the surface on each axis. The next one lies inside and comes
    // back as it is.
    EXPECT_THAT(box->ClosestPoint({5, 3, 0.5f}), Near({1, 1, 0.5f}));
    EXPECT_THAT(box->ClosestPoint({0.2f, 0, 0}), Near({0.2f, 0, 0}));
}

TEST(PhysicsQueries, PenetrationGivesTheShortestWayOut) {
    const Ref<Collider> wall = Place<BoxCollider>({30, 0, 0}, {2, 10, 60});
    const Ref<Collider> ramp = PlaceRamp({0, 0, 0}, {4, 4, 4});
    const Ref<Collider> twin = Place<CapsuleCollider>({0, 0, 0});
    const Ref<Collider> body = Place<CapsuleCollider>({});
    const float diagonal = std::sqrt(0.5f);
    // The push is how far body must move to leave the obstacle. For "edge", the axis is (-0.18,
    // 0.24) from the wall's edge, 0.3 away, so a radius of 0.5 overlaps by 0.2 along (-0.6, 0.8):
    // (-0.12, 0, 0.16). For "deep", the axis is 0.3 inside the wall, giving 0.3 + 0.5 = 0.8. Two
    // capsules in the same spot have no direction between them and are expected to part along +x
    // by both radii.
    const struct {
        const char* name;
        Ref<Collider> obstacle;
        Vector3 position, push;
    } cases[] = {
        {"face", wall, {28.7f, 1, 13}, {-0.2f, 0, 0}},
        {"deep", wall, {29.3f, 1, 13}, {-0.8f, 0, 0}},
        {"edge", wall, {28.82f, 0, 30.24f}, {-0.12f, 0, 0.16f}},
        {"past the edge", wall, {28.6f, 0, 30.4f}, {}},
        {"slope", ramp, {0, 1, 0}, Vector3{0, diagonal, -diagonal} * (0.5f - 0.5f * diagonal)},
        {"capsule", twin, {0, 0.3f, 0.6f}, {0, 0, 0.4f}},
        {"same spot", twin, {0, 0, 0}, {1, 0, 0}},
    };
    for (const auto& [name, obstacle, position, push] : cases) {
        body->GetObject().SetPosition(position);
        // No overlap gives no value; the default Separation then yields a zero push, which is what
        // "past the edge" expects.
        const Separation way = Physics::Penetration(*body, *obstacle).value_or(Separation{});
        EXPECT_THAT(way.direction * way.distance, Near(push, 1e-4f)) << name;
    }
}

TEST(PhysicsTriggers, ReportEnteringAndLeavingToBothSides) {
    PlaceFloor();
    const Ref<BoxCollider> zone = Place<BoxCollider>({0, 0, 0}, {4, 4, 4}, "Zone");
    zone->SetTrigger(true);
    const Ref<Diary> zoneDiary = zone->GetObject().AddComponent<Diary>();
    // The body's object is called Thing and its collider sits on a spawned child. The zone's diary
    // names the child, Test, while the player's diary, on the body's object, still hears of it.
    const Ref<RigidBody> player = Place<RigidBody>({10, 1, 0});
    player->SetKinematic(true);
    Spawn<BoxCollider>(player->GetObject());
    const Ref<Diary> playerDiary = player->GetObject().AddComponent<Diary>();

    // The zone ends at x = 2 and the player's box reaches 0.5 to each side. At 2.4 they overlap by
    // 0.1, and at 2.6 they are 0.1 apart. Three steps inside must still give a single entry.
    player->SetPosition({2.4f, 1, 0});
    StepFrames(3);
    EXPECT_THAT(zoneDiary->Take(), ElementsAre("entered Test"));
    EXPECT_THAT(playerDiary->Take(), ElementsAre("entered Zone"));

    // Off and on again between two steps: no leaving is reported, but the touch counts as new, so
    // the player is entered a second time.
    zone->SetEnabled(false);
    zone->SetEnabled(true);
    StepFrames();
    player->SetPosition({2.6f, 1, 0});
    StepFrames();
    EXPECT_THAT(zoneDiary->Take(), ElementsAre("entered Test", "left Test"));
}

TEST(PhysicsTriggers, AZoneMovedOntoALayerThatMeetsAPlayerReportsItInTheNextStep) {
    // Layer 13 meets 18, but 12 does not, so the overlap is there from the start and goes
    // unreported until the zone changes layer.
    UseContent({{"physics.yaml", "{asset: PhysicsSettings, resource: PhysicsSettings, collisions: {13: [18]}}"}});
    const Ref<BoxCollider> zone = Place<BoxCollider>({0, 0, 0}, {4, 4, 4}, "Zone");
    zone->SetTrigger(true);
    zone->GetObject().SetLayer(12);
    const Ref<Diary> diary = zone->GetObject().AddComponent<Diary>();
    const Ref<RigidBody> player = Place<RigidBody>({0, 1, 0});
    player->SetKinematic(true);
    Spawn<CapsuleCollider>(player->GetObject())->GetObject().SetLayer(18);
    StepFrames(2);
    EXPECT_THAT(diary->Take(), IsEmpty());

    // Neither object moves here, so the new layer alone must bring the pair up in the next step.
    zone->GetObject().SetLayer(13);
    StepFrames();
    EXPECT_THAT(diary->Take(), ElementsAre("entered Test"));
}

TEST(PhysicsTriggers, OnlyTheFirstGetsAPickUpThatRemovesItself) {
    const Ref<SphereCollider> flag = Place<SphereCollider>({});
    flag->SetTrigger(true);
    const Ref<Diary> diary = flag->GetObject().AddComponent<Diary>();
    // Switches the flag off from inside the first report. Both bodies stand in it in the same
    // step, so the second must be dropped although its touch may already have been found, and no
    // leaving may follow.
    diary->afterEach = [&] { flag->SetEnabled(false); };
    for (int i = 0; i < 2; ++i) PlaceBody<CapsuleCollider>({})->SetKinematic(true);
    StepFrames(2);
    EXPECT_THAT(diary->Take(), ElementsAre("entered Body"));
}

TEST(PhysicsBodies, FallLandReportTheContactAndSleep) {
    PlaceFloor();
    const Ref<RigidBody> crate = PlaceBody<BoxCollider>({3, 2, 0});
    const Ref<Diary> diary = crate->GetObject().AddComponent<Diary>();
    ASSERT_TRUE(StepUntil([&] { return crate->IsAsleep(); }));
    EXPECT_THAT(crate->Position(), Near({3, 0.5f, 0}, 0.05f));
    // Settling must not begin the contact anew: one landing, one entry. The steps that follow are
    // counted in stepsHeld instead.
    EXPECT_THAT(diary->Take(), ElementsAre("hit Floor"));
    // The normal points from the floor towards the crate that hears the report.
    EXPECT_THAT(diary->lastContact.normal, Near(Vector3::Up));
    EXPECT_NEAR(diary->lastContact.point.y, 0, 0.01);
    EXPECT_GT(diary->stepsHeld, 10);

    crate->SetMass(2);
    // No Wake is called: the impulse itself must rouse the sleeping crate. An impulse of 10 on a
    // mass of 2 gives 5 m/s, so after half a second the height is about 0.5 + 2.5 - 1.23 = 1.77,
    // and slightly less when advanced in steps.
    crate->AddImpulse({0, 10, 0});
    StepSeconds(0.5);
    EXPECT_NEAR(crate->Position().y, 1.72, 0.08);

    // Made kinematic in mid-air, it must stop exactly there and carry the ball, whose centre comes
    // to rest 0.5 + 0.5 above its own.
    crate->SetKinematic(true);
    const Vector3 stuck = crate->Position();
    const Ref<RigidBody> ball = PlaceBody<SphereCollider>(stuck + Vector3::Up * 2);
    StepSeconds(0.8);
    EXPECT_EQ(crate->Position(), stuck);
    EXPECT_NEAR(ball->Position().y, stuck.y + 1, 0.05);
}

// A kinematic body that has been left out of steps for a while must be brought back by either way of releasing it.
TEST(PhysicsBodies, FallOnceNoLongerKinematicHoweverThatIsSet) {
    PlaceFloor();
    const Ref<RigidBody> bySetter = PlaceBody<BoxCollider>({-3, 2, 0});
    const Ref<RigidBody> byField = PlaceBody<BoxCollider>({3, 2, 0});
    // Its fall keeps the world stepping, long enough for the two kinematic bodies to be left out.
    const Ref<RigidBody> falling = PlaceBody<SphereCollider>({0, 4, 0});
    for (const Ref<RigidBody>& body : {bySetter, byField}) body->SetKinematic(true);
    ASSERT_TRUE(StepUntil([&] { return falling->IsAsleep(); }));
    EXPECT_EQ(bySetter->Position().y, 2);

    // Each on its own, so that neither release brings the other body back with it.
    Members::Write(*byField, "kinematic", false);
    byField->Wake();
    ASSERT_TRUE(StepUntil([&] { return byField->IsAsleep(); }));
    EXPECT_THAT(byField->Position(), Near({3, 0.5f, 0}, 0.05f));
    EXPECT_EQ(bySetter->Position().y, 2);

    bySetter->SetKinematic(false);
    ASSERT_TRUE(StepUntil([&] { return bySetter->IsAsleep(); }));
    EXPECT_THAT(bySetter->Position(), Near({-3, 0.5f, 0}, 0.05f));
}

// The mass, freezing and gravity are handed to the solver only when they change: a change made while a body moves in
// the world must still reach it. A struck ball moves off at nearly the striker's speed, unless it was made heavier.
TEST(PhysicsBodies, AMassChangedInMotionCountsInTheNextContact) {
    for (const float mass : {1.f, 50.f}) {
        SCOPED_TRACE(mass);
        const TestScope scope;
        const Ref<RigidBody> ball = PlaceBody<SphereCollider>({0, 5, 0}, 0.5f);
        const Ref<RigidBody> striker = PlaceBody<SphereCollider>({-3, 5, 0}, 0.5f);
        for (const Ref<RigidBody>& body : {ball, striker}) body->SetUsesGravity(false);
        striker->SetVelocity({4, 0, 0});
        // A few steps first, so that the ball is in the solver with its old mass. The surfaces
        // start 3 - 2 * 0.25 = 2.5 apart, and at 4 m/s the striker needs about 0.6 seconds, so the
        // mass changes before they meet.
        StepFrames(5);
        ASSERT_FALSE(ball->IsAsleep());
        ASSERT_EQ(ball->Velocity(), Vector3::Zero);
        ball->SetMass(mass);
        StepSeconds(1);
        // If the new mass did not arrive, the heavy ball would leave as fast as the light one,
        // above 1.5, and fail the lower bound.
        if (mass > 1)
            EXPECT_LT(ball->Velocity().x, 0.5f);
        else
            EXPECT_GT(ball->Velocity().x, 1.5f);
    }
}

TEST(PhysicsBodies, FreezingOrGravityChangedInAFallCountsAtOnce) {
    // Pairs a change with the check that fits it. The check gets the height and speed from just
    // before the change, as the effect shows only against those.
    struct Case {
        std::string change;
        std::function<void(RigidBody&)> make;
        std::function<void(const RigidBody&, float heightBefore, float speedBefore)> check;
    };
    // Half a second of free fall adds about 4.9 m/s, so the untouched ball must gain more than 4.
    // It is the control: without it, a world that had stopped stepping would pass the other two.
    const std::vector<Case> cases{
        {"none", [](RigidBody&) {},
         [](const RigidBody& ball, float, float speed) { EXPECT_LT(ball.Velocity().y, speed - 4); }},
        {"frozen in place", [](RigidBody& ball) { Members::Write(ball, "frozen", Json("Position")); },
         [](const RigidBody& ball, float height, float) { EXPECT_NEAR(ball.Position().y, height, 1e-4); }},
        {"without gravity", [](RigidBody& ball) { ball.SetUsesGravity(false); },
         [](const RigidBody& ball, float, float speed) { EXPECT_NEAR(ball.Velocity().y, speed, 1e-3); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.change);
        const TestScope scope;
        const Ref<RigidBody> ball = PlaceBody<SphereCollider>({0, 50, 0}, 0.5f);
        StepFrames(10);
        const float height = ball->Position().y, speed = ball->Velocity().y;
        // Makes sure that the ball is really falling when the change is made.
        ASSERT_LT(speed, -1);
        each.make(*ball);
        StepSeconds(0.5);
        each.check(*ball, height, speed);
    }
}

// As the bones of a ragdoll wait: asleep, without gravity and with their colliders off.
TEST(PhysicsBodies, ABodyLaidAsideWithoutCollidersFallsWhenReleased) {
    PlaceFloor();
    const Ref<RigidBody> bone = PlaceBody<BoxCollider>({0, 2, 0});
    const Ref<Collider> collider = bone->GetComponent<Collider>();
    collider->SetEnabled(false);
    bone->SetUsesGravity(false);
    bone->Sleep();
    // Gives the solver work while the bone waits, so that steps do pass in which it could wrongly
    // move.
    const Ref<RigidBody> falling = PlaceBody<SphereCollider>({5, 4, 0});
    ASSERT_TRUE(StepUntil([&] { return falling->IsAsleep(); }));
    EXPECT_EQ(bone->Position().y, 2);

    collider->SetEnabled(true);
    bone->SetUsesGravity(true);
    // Comes last, when the collider and gravity are back, so that the bone wakes with both in
    // place.
    bone->Wake();
    ASSERT_TRUE(StepUntil([&] { return bone->IsAsleep(); }));
    EXPECT_THAT(bone->Position(), Near({0, 0.5f, 0}, 0.05f));
}

// The world boxes only the bodies that move: one at rest, however it starts again, must be boxed where it goes, or it
// would meet nothing that it did not already touch. Each way has a lane of the floor to itself.
TEST(PhysicsBodies, ABodyAtRestMeetsWhatItReachesHoweverItStartsAgain) {
    // The target is the name of what the crate must hit after its start, and it also marks the
    // struck lane, whose target is the floor.
    struct Way {
        std::string target;
        std::function<void(RigidBody&)> start;
        Ref<RigidBody> crate;
        Ref<Diary> diary;
    };
    std::vector<Way> ways{
        {"Wall", [](RigidBody& crate) { crate.SetVelocity({6, 0, 0}); }},
        {"Ledge", [](RigidBody& crate) { crate.SetPosition(crate.Position() + Vector3{10, 2.4f, 0}); }},
        {"Floor",
         [](RigidBody& crate) {
             const Ref<RigidBody> ball = PlaceBody<SphereCollider>(crate.Position() + Vector3{-3, 0, 0}, 0.5f);
             ball->SetMass(30);
             ball->SetUsesGravity(false);
             ball->SetVelocity({12, 0, 0});
         }},
    };
    PlaceFloor();
    for (int lane = 0; lane < std::ssize(ways); ++lane) {
        Way& way = ways[lane];
        // Puts the lanes at z = -12, 0 and 12, far enough apart for a crate to meet only its own
        // wall and ledge.
        const float z = (lane - 1) * 12.f;
        Place<BoxCollider>({3, 1, z}, {0.2f, 2, 4}, "Wall");
        // Its top is at y = 2. The crate rests at 0.5 and is moved up by 2.4 to 2.9, so it appears
        // 0.4 above the height at which it would lie there and has to fall onto it.
        Place<BoxCollider>({10, 1.9f, z}, {2, 0.2f, 2}, "Ledge");
        // The struck crate rests on a plinth, too high for its box to reach the floor.
        const bool struck = way.target == "Floor";
        if (struck) Place<BoxCollider>({-10, 0.5f, z}, Vector3::One, "Plinth");
        way.crate = PlaceBody<BoxCollider>({struck ? -10.f : 0.f, struck ? 1.6f : 0.6f, z});
        way.diary = way.crate->GetObject().AddComponent<Diary>();
    }
    ASSERT_TRUE(
        StepUntil([&] { return std::ranges::all_of(ways, [](const Way& way) { return way.crate->IsAsleep(); }); }));

    for (Way& way : ways) {
        // Throws away the reports of the first landing, so that a hit found later comes from the
        // new start.
        way.diary->Take();
        way.start(*way.crate);
    }
    StepSeconds(2);
    // Other hits may come along, such as the ball striking the crate, so only the target is asked
    // for.
    for (Way& way : ways) EXPECT_THAT(way.diary->Take(), testing::Contains("hit " + way.target)) << way.target;
}

TEST(PhysicsBodies, StackOnEachOtherAndOnAHull) {
    Place<ConvexCollider>({0, -0.5f, 0}, {10, 1, 10})
        ->SetPoints({{-0.5f, -0.5f, -0.5f},
                     {0.5f, -0.5f, -0.5f},
                     {-0.5f, 0.5f, -0.5f},
                     {0.5f, 0.5f, -0.5f},
                     {-0.5f, -0.5f, 0.5f},
                     {0.5f, -0.5f, 0.5f},
                     {-0.5f, 0.5f, 0.5f},
                     {0.5f, 0.5f, 0.5f}});
    const Ref<RigidBody> barrel = PlaceBody<CylinderCollider>({0, 1, 0});
    const Ref<RigidBody> crate = PlaceBody<BoxCollider>({0, 2.5f, 0}, 0.5f);
    const Ref<Diary> diary = barrel->GetObject().AddComponent<Diary>();
    StepSeconds(3);
    // Still on the barrel's top, which is half a metre across each way; one that fell off lies a metre lower.
    EXPECT_NEAR(crate->Position().y, 1.25f, 0.05f);
    EXPECT_LT(Vector3(crate->Position().x, 0, crate->Position().z).Length(), 0.3f);
    // The hull has the default name Thing and the crate is called Body, so the barrel must have
    // heard from below and from above. Extra entries are allowed, as a contact may break and begin
    // again while the stack settles.
    EXPECT_THAT(diary->Take(), testing::IsSupersetOf({"hit Thing", "hit Body"}));
}

TEST(PhysicsBodies, TheContentsMatrixSaysWhichLayersCollide) {
    // The pair is listed only under layer 0, yet it must hold for the ball on layer 9 as well.
    UseContent({{"physics.yaml", "{asset: PhysicsSettings, resource: PhysicsSettings, collisions: {0: [9]}}"}});
    PlaceFloor();
    const Ref<RigidBody> ball = PlaceBody<SphereCollider>({0, 1, 0});
    ball->GetObject().SetLayer(9);
    StepSeconds(1);
    EXPECT_NEAR(ball->Position().y, 0.5, 0.05);
    // Layer 10 is not listed with the floor's, so the ball, at rest on it, must drop through
    // without being moved first.
    ball->GetObject().SetLayer(10);
    StepSeconds(1);
    EXPECT_LT(ball->Position().y, -2);
}

TEST(PhysicsBodies, AFixtureMovedWhileNothingCouldTouchItIsMetWhereItNowIs) {
    UseContent(
        {{"physics.yaml", "{asset: PhysicsSettings, resource: PhysicsSettings, collisions: {0: [9, 24], 15: [24]}}"}});
    PlaceFloor();
    const Ref<Collider> shield = Place<BoxCollider>({10, 1, 0}, {2, 0.2f, 2});
    shield->GetObject().SetLayer(15);
    // A ragdoll's bone keeps the solver busy, but meets the floor alone.
    const Ref<RigidBody> bone = PlaceBody<SphereCollider>({-5, 0.5f, 0});
    bone->GetObject().SetLayer(9);
    bone->SetVelocity({1, 0, 0});
    // The shield is taken into the world at its first place, and then moved while no body is on
    // layer 24, the one layer that meets it.
    StepFrames(2);
    shield->GetObject().SetPosition({0, 1, 0});
    StepFrames(2);
    ASSERT_FALSE(bone->IsAsleep());

    const Ref<RigidBody> grenade = PlaceBody<SphereCollider>({0, 3, 0}, 0.2f);
    grenade->GetObject().SetLayer(24);
    StepSeconds(1.5);
    // The shield's top is at 1.1 and the grenade's radius is 0.1. Had the shield been left at x =
    // 10, the grenade would lie on the floor at 0.1.
    EXPECT_NEAR(grenade->Position().y, 1.2f, 0.05f);
}

// One that has only moved waits until something could reach its layer; put on another layer, it is placed for that.
TEST(PhysicsBodies, AWaitingFixtureMovedOntoALayerInReachIsMet) {
    UseContent(
        {{"physics.yaml", "{asset: PhysicsSettings, resource: PhysicsSettings, collisions: {0: [9], 15: [9]}}"}});
    PlaceFloor();
    const Ref<Collider> shield = Place<BoxCollider>({10, 1, 8}, {0.2f, 2, 2}, "Shield");
    // Layer 16 is not in the matrix, so the move below is made while nothing can meet the shield.
    // The change to 15 then comes without any further move and must place it where it already
    // stands.
    shield->GetObject().SetLayer(16);
    const Ref<RigidBody> bone = PlaceBody<SphereCollider>({-4, 0.5f, 0});
    bone->GetObject().SetLayer(9);
    bone->SetVelocity({4, 0, 0});
    const Ref<Diary> diary = bone->GetObject().AddComponent<Diary>();
    StepFrames(2);
    shield->GetObject().SetPosition({0, 1, 0});
    StepFrames(2);
    shield->GetObject().SetLayer(15);
    StepSeconds(2);
    EXPECT_THAT(diary->Take(), testing::Contains("hit Shield"));
    // The shield's near face is at x = -0.1, so the bone stops short of 0; with the shield still
    // at its first place it would roll on past.
    EXPECT_LT(bone->Position().x, 0);
}

TEST(PhysicsBodies, NothingFastPassesAThinWallUnnoticed) {
    // Only 0.05 thick, while the bodies would cover 36 metres in the time given: a check of end
    // positions alone could find them before the wall in one step and behind it in the next.
    Place<BoxCollider>({0, 0, 10.3f}, {20, 20, 0.05f}, "Wall");
    const auto shoot = [](Ref<RigidBody> body) {
        body->SetUsesGravity(false);
        body->SetVelocity({0, 0, 90});
        return body->GetObject().AddComponent<Diary>();
    };
    const Ref<RigidBody> card = PlaceBody<BoxCollider>({-3, 0, 0}, 0.1f);
    card->SetSpin({0, 0, 100});
    const Ref<Diary> cardDiary = shoot(card);
    const Ref<RigidBody> rocket = PlaceBody<SphereCollider>({3, 0, 0}, 0.2f);
    // A trigger is not stopped by the wall, so it must report both entering and leaving even if no
    // step ends with the two overlapping.
    rocket->GetComponent<Collider>()->SetTrigger(true);
    const Ref<Diary> rocketDiary = shoot(rocket);

    StepSeconds(0.4);
    // The call to at() throws if nothing was reported, which fails the test. Only the first entry
    // matters, since the card may bounce and turn.
    EXPECT_EQ(cardDiary->Take().at(0), "hit Wall");
    EXPECT_LT(card->Position().z, 10.3);
    EXPECT_THAT(rocketDiary->Take(), ElementsAre("entered Wall", "left Wall"));
}

// Touches are not searched for listeners again while neither side's objects change.
TEST(PhysicsBodies, AListenerAddedDuringAContactHearsItFromTheNextStep) {
    const Ref<Collider> floor = PlaceFloor();
    // Starts 0.05 above its resting height, so that it touches the floor within ten steps but has
    // not yet fallen asleep.
    const Ref<RigidBody> crate = Place<RigidBody>({3, 0.55f, 0});
    Spawn<BoxCollider>(crate->GetObject());
    StepFrames(10);
    ASSERT_FALSE(crate->IsAsleep());

    const Ref<Diary> onBody = crate->GetObject().AddComponent<Diary>();
    const Ref<Diary> onFloor = floor->GetObject().AddComponent<Diary>();
    StepFrames(2);
    // Only the held steps are checked: the contact began before the diaries were there. The floor
    // has no body, and its listener must be found too.
    EXPECT_GT(onBody->stepsHeld, 0);
    EXPECT_GT(onFloor->stepsHeld, 0);
}

TEST(PhysicsBodies, AListenerMayDestroyWhatTouched) {
    const Ref<Collider> floor = PlaceFloor();
    const Ref<RigidBody> bomb = PlaceBody<SphereCollider>({0, 1, 0});
    const Ref<RigidBody> other = PlaceBody<SphereCollider>({3, 1, 0});
    // Destroys both sides of the contact while it is being reported. The other ball starts at the
    // same height and so lands at about the same moment; it must lose the floor as well and fall.
    bomb->GetObject().AddComponent<Diary>()->afterEach = [&] {
        DestroyNow(floor->GetObject());
        DestroyNow(bomb->GetObject());
    };
    StepSeconds(2);
    // A Ref tests false once what it points to has been destroyed.
    EXPECT_FALSE(bomb);
    EXPECT_LT(other->Position().y, -2);
}

TEST(PhysicsJoints, ANestedLimbHangsFromItsAnchorWithinItsLimits) {
    const Ref<RigidBody> shoulder = PlaceHook({0, 5, 0});
    // The limb's object is a child of its parent's, and its capsule runs 1 metre along +z from the
    // anchor, so the next limb is attached at (0, 0, 1). A positive pitch lets it sag; the other
    // two axes have a range of zero.
    const auto addLimb = [](Ref<RigidBody> parent, Vector3 at, float mostPitch) {
        const Ref<RigidBody> limb = Spawn<RigidBody>(parent->GetObject());
        limb->GetObject().SetLocalPosition(at);
        const auto shape = limb->GetObject().AddComponent<CapsuleCollider>();
        shape->SetAxis(CapsuleCollider::Axis::Z);
        shape->SetRadius(0.1f);
        shape->SetHeight(1);
        shape->SetCenter({0, 0, 0.5f});
        const auto joint = limb->GetObject().AddComponent<Joint>();
        joint->SetConnectedBody(parent);
        joint->SetLimits({-5, 0, 0}, {mostPitch, 0, 0});
        return limb;
    };
    const Ref<RigidBody> upper = addLimb(shoulder, {}, 20);
    const Ref<RigidBody> lower = addLimb(upper, {0, 0, 1}, 40);

    StepSeconds(3);
    EXPECT_THAT(upper->Position(), Near({0, 5, 0}, 0.03f));
    EXPECT_THAT(lower->GetObject().LocalPosition(), Near({0, 0, 1}, 0.03f));
    EXPECT_NEAR(upper->GetObject().EulerAngles().x, 20, 2);
    // The limits are relative to the connected body, so the world angles add up: 20 for the upper
    // limb and 20 + 40 = 60 for the lower.
    EXPECT_NEAR(lower->GetObject().EulerAngles().x, 60, 3);

    lower->Wake();
    // Destroys the body alone, not its object, so the lower limb's object is still there to fall.
    // It was woken just before, as it may have come to rest in the meantime.
    DestroyNow(upper);
    StepSeconds(1);
    EXPECT_LT(lower->Position().y, 1);
}

TEST(PhysicsJoints, AJointHoldsToTheBodyItIsConnectedToNow) {
    // Both hooks start in one place, so handing the limb over does not pull at it; only the move
    // of the second hook tells which of them holds it.
    const Ref<RigidBody> first = PlaceHook({0, 5, 0});
    const Ref<RigidBody> second = PlaceHook({0, 5, 0});
    const Ref<RigidBody> limb = PlaceBody<SphereCollider>({0, 4, 0}, 0.2f);
    const auto joint = limb->GetObject().AddComponent<Joint>();
    joint->SetConnectedBody(first);
    StepSeconds(0.5);

    // Handed to the other hook, it follows that one, not the one it left.
    joint->SetConnectedBody(second);
    second->GetObject().SetPosition({2, 5, 0});
    StepSeconds(1);
    EXPECT_THAT(limb->Position(), Near({2, 4, 0}, 0.05f));

    // Once that hook's body is gone from the solver, nothing holds it.
    second->SetEnabled(false);
    StepSeconds(1);
    // Falling freely for a second takes the limb from 4 to about -0.9.
    EXPECT_LT(limb->Position().y, 0);
}

TEST(PhysicsJoints, NewLimitsHoldFromTheNextStep) {
    const Ref<RigidBody> shoulder = PlaceHook({0, 5, 0});
    const Ref<RigidBody> arm = Spawn<RigidBody>(shoulder->GetObject());
    const auto shape = arm->GetObject().AddComponent<SphereCollider>();
    shape->SetRadius(0.1f);
    shape->SetCenter({0, 0, 1});
    const auto joint = arm->GetObject().AddComponent<Joint>();
    joint->SetConnectedBody(shoulder);
    joint->SetLimits({-5, 0, 0}, {20, 0, 0});
    // The limit gives a little under the weight at the end.
    StepSeconds(3);
    EXPECT_NEAR(arm->GetObject().EulerAngles().x, 24, 5);

    joint->SetLimits({-5, 0, 0}, {50, 0, 0});
    arm->Wake();
    StepSeconds(3);
    // The accepted range is 49 to 59 here and 19 to 29 before, so the old limit cannot pass for
    // the new one.
    EXPECT_NEAR(arm->GetObject().EulerAngles().x, 54, 5);
}

// Bodies at rest sleep, and whatever lands on them wakes them, joints and all.
TEST(PhysicsJoints, ALimbAtRestWakesWhenABodyLandsOnIt) {
    PlaceFloor();
    // Lays the capsule along x with half a metre to each side, so parts placed 1 apart meet end to
    // end.
    const auto part = [](Vector3 at) {
        const Ref<RigidBody> body = PlaceBody<CapsuleCollider>(at);
        const auto shape = body->GetComponent<CapsuleCollider>();
        shape->SetAxis(CapsuleCollider::Axis::X);
        shape->SetRadius(0.1f);
        shape->SetHeight(1);
        return body;
    };
    const Ref<RigidBody> upper = part({0, 0.3f, 0});
    const Ref<RigidBody> lower = part({1, 0.3f, 0});
    const auto joint = lower->GetObject().AddComponent<Joint>();
    joint->SetConnectedBody(upper);
    ASSERT_TRUE(StepUntil([&] { return upper->IsAsleep() && lower->IsAsleep(); }));
    const Vector3 rested = lower->Position();

    const Ref<RigidBody> crate = PlaceBody<BoxCollider>(rested + Vector3::Up * 1.5f, 0.4f);
    crate->SetMass(20);
    // Waits for the waking first: once everything sleeps again, nothing would show that the limb
    // had ever stirred.
    ASSERT_TRUE(StepUntil([&] { return !lower->IsAsleep(); }, 2));
    ASSERT_TRUE(StepUntil([&] { return crate->IsAsleep() && upper->IsAsleep() && lower->IsAsleep(); }));
    // Shows that the solver really moved the limb, rather than just marking it awake.
    EXPECT_GT(Vector3::Distance(lower->Position(), rested), 0.01f) << "the crate pushed it";
}

// A ragdoll's limb waits out of the world beside its joint, which a step passes over, until the limb is let go.
TEST(PhysicsJoints, AWaitingLimbHangsFromItsJointOnceLetGo) {
    const Ref<RigidBody> hook = PlaceHook({0, 5, 0});
    const Ref<RigidBody> limb = PlaceBody<SphereCollider>({0, 4, 0}, 0.2f);
    const Ref<Collider> collider = limb->GetComponent<Collider>();
    collider->SetEnabled(false);
    limb->SetUsesGravity(false);
    limb->Sleep();
    // The joint is added when the limb is already asleep, so it has to take hold later, on
    // release.
    limb->GetObject().AddComponent<Joint>()->SetConnectedBody(hook);
    // Keeps the solver stepping.
    PlaceBody<SphereCollider>({5, 40, 0});
    StepSeconds(0.3);

    collider->SetEnabled(true);
    limb->SetUsesGravity(true);
    limb->Wake();
    StepSeconds(1);
    // The limb started at 4. Without the joint, a second of falling would have brought it below 0.
    EXPECT_GT(limb->Position().y, 3.5f) << "it hangs from the hook";
}

// A joint between two bodies that wait out of the world does nothing in a step, until it is handed a body that moves.
TEST(PhysicsJoints, AJointBetweenWaitingBodiesHoldsABodyItIsHandedLater) {
    const auto waiting = [](Vector3 at) {
        const Ref<RigidBody> body = Place<RigidBody>(at);
        body->SetUsesGravity(false);
        body->Sleep();
        return body;
    };
    const Ref<RigidBody> hook = waiting({0, 5, 0});
    // The joint sits on the hook here and names the other body, the reverse of the limbs in the
    // other tests, so the falling body does not own the joint that has to catch it.
    const auto joint = hook->GetObject().AddComponent<Joint>();
    joint->SetConnectedBody(waiting({2, 5, 0}));
    const Ref<RigidBody> falling = PlaceBody<SphereCollider>({0, 4, 0}, 0.2f);
    StepSeconds(0.2);

    joint->SetConnectedBody(falling);
    StepSeconds(1);
    // The body has dropped about 0.2 by the time it is handed over; falling freely for the whole
    // 1.2 seconds, it would be near -3.
    EXPECT_GT(falling->Position().y, 3.5f) << "it hangs from the hook";
}

// A limb that hangs at rest, far from its limits, is struck hard within a step: its limit still stops it, as it does
// one that swings.
TEST(PhysicsJoints, ALimbStruckWhileItRestsStopsAtItsLimit) {
    const Ref<RigidBody> hook = PlaceHook({0, 5, 0});
    const Ref<RigidBody> limb = Spawn<RigidBody>(hook->GetObject());
    const auto shape = limb->GetObject().AddComponent<CapsuleCollider>();
    shape->SetRadius(0.1f);
    shape->SetHeight(1);
    shape->SetCenter({0, -0.5f, 0});
    const auto joint = limb->GetObject().AddComponent<Joint>();
    joint->SetConnectedBody(hook);
    joint->SetLimits({-20, 0, 0}, {20, 0, 0});
    StepSeconds(0.5);
    ASSERT_FALSE(limb->IsAsleep());
    // The limb must be still but not asleep when it is struck, or the case would be a different
    // one.
    ASSERT_LT(limb->Spin().Length(), 0.1f);

    // Flies level, without gravity, at a point 0.9 below the hook. The gap between the surfaces is
    // 0.6 - 0.15 - 0.1 = 0.35, which 20 m/s covers in less than 0.02 seconds.
    const Ref<RigidBody> ball = PlaceBody<SphereCollider>({0, 4.1f, -0.6f}, 0.3f);
    ball->SetUsesGravity(false);
    ball->SetMass(3);
    ball->SetVelocity({0, 0, 20});
    float most = 0;
    for (int step = 0; step < 50; ++step) {
        StepFrames();
        // Keeps the widest angle of the whole swing, since the limb swings back from its limit.
        // The hook is not turned, so the local rotation is the swing itself.
        most = std::max(most, Quaternion::Angle(Quaternion::Identity, limb->GetObject().LocalRotation()));
    }
    EXPECT_GT(most, 20) << "the ball swung it to its limit";
    // So hard a blow makes the limit give by some 8 degrees.
    EXPECT_LT(most, 31);
}
