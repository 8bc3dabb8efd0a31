/*
 * Times physics steps in an arena with moving players and grenades. `Place` makes the colliders,
 * and their layers decide which of them the players' overlap queries meet. `MeasurePhysics` seeds
 * the random generator before it builds the arena, so the order of the random calls shapes both
 * the layout and the throws.
 */
#include "engine/physics/Physics.h"

#include "bench/Benchmark.h"
#include "engine/math/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

constexpr int Obstacles = 600;
constexpr int Players = 8;
constexpr int Grenades = 4;
constexpr int RaysPerPlayer = 7;
constexpr int HitBoxLayer = 15;
constexpr int PlayerLayer = 18;
constexpr int ZoneLayer = 13;

template <class Shape> Ref<Shape> Place(Vector3 position, Vector3 scale, int layer = 0) {
    const Ref<SceneObject> object = SceneObject::Create();
    object->SetPosition(position);
    object->SetLocalScale(scale);
    object->SetLayer(layer);
    return object->AddComponent<Shape>();
}

void BuildArena() {
    Place<BoxCollider>({0, -0.5f, 0}, {60, 1, 40});
    // Centres keep within 30, 3 and 20 of (0, 3, 0), and scales between 0.3 and 1.7, so no box is
    // flat or inside out.
    for (int i = 0; i < Obstacles; ++i)
        Place<BoxCollider>(Random::InsideUnitSphere() * Vector3{30, 3, 20} + Vector3::Up * 3,
                           Vector3::One + Random::InsideUnitSphere() * 0.7f);
    for (const float x : {-10.f, 0.f, 10.f}) Place<BoxCollider>({x, 1, 0}, {6, 3, 6}, ZoneLayer)->SetTrigger(true);
}

Ref<Collider> AddPlayer(float x) {
    const Ref<Collider> body = Place<CapsuleCollider>({x, 1.2f, 0}, Vector3::One, PlayerLayer);
    body->GetObject().AddComponent<RigidBody>()->SetKinematic(true);
    for (const float y : {1.f, 2.f})
        Place<SphereCollider>({x, y, 0}, Vector3::One, HitBoxLayer)->GetObject().SetParent(body->GetObject());
    return body;
}

void MoveAndLook(const Collider& player) {
    SceneObject& object = player.GetObject();
    object.Rotate({0, 0.7f, 0});
    // The turn comes first, so the step of 0.12 follows the new heading. Setting the height to 1.2
    // undoes any lift from the pushes of the last call.
    object.SetPosition((object.Position() + object.Forward() * 0.12f).WithY(1.2f));
    for (int ray = 0; ray < RaysPerPlayer; ++ray)
        Physics::CastRay(object.Position(), Random::OnUnitSphere().WithY(0), 60);
    Ref<Collider> buffer[32];
    // Layer 0 is the default of `Place`, used by the floor and the obstacles; zones, hit boxes,
    // players and grenades are on others. A push moves the player before the next wall is tested.
    for (const Ref<Collider> wall : Physics::Overlapping(buffer, object.Position(), 1, LayerMask::Of({0})))
        if (const auto way = Physics::Penetration(player, *wall))
            object.Translate(way->direction * way->distance, Space::World);
}

/// One step of a busy match's physics: the players' queries, their triggers and grenades in flight.
Figures MeasurePhysics(double seconds) {
    Random::Seed(1);
    BuildArena();
    std::vector<Ref<Collider>> players;
    players.reserve(Players);
    for (int i = 0; i < Players; ++i) players.push_back(AddPlayer(i * 3.f - 12));
    std::vector<Ref<RigidBody>> grenades;
    grenades.reserve(Grenades);
    for (int i = 0; i < Grenades; ++i)
        grenades.push_back(Place<SphereCollider>({}, Vector3::One / 5, 24)->GetObject().AddComponent<RigidBody>());

    int steps = 0;
    const double milliseconds = MedianMilliseconds(seconds, [&] {
        for (const Ref<Collider> player : players) MoveAndLook(*player);
        // True at steps 0, 100, 200 and so on, so the first step already moves the grenades away
        // from the origin, where they were made.
        if (steps++ % 100 == 0)
            for (const Ref<RigidBody> grenade : grenades) {
                grenade->SetPosition(Vector3::Up * 8 + Random::OnUnitSphere());
                grenade->SetVelocity(Random::OnUnitSphere() * 15);
            }
        FrameLoop::Step(Time::PhysicsStepLength);
    });
    // The share of one core at real-time pace: if the step length were 0.02 s, 1 ms would give 1 /
    // 20 * 100 = 5 percent.
    return {{"step_ms", milliseconds}, {"core_percent", milliseconds / (Time::PhysicsStepLength * 1000) * 100}};
}

} // namespace

BENCHMARK("physics", MeasurePhysics);
