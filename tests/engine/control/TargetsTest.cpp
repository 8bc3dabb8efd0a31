#include "engine/control/Targets.h"

#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

Ref<SceneObject> PlaceBox(std::string name, Vector3 position, Ref<SceneObject> parent = nullptr) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
    object->SetPosition(position);
    object->AddComponent<BoxCollider>();
    return object;
}

} // namespace

// Whether a player could see an object of the world, as a journey asks before it throws at one.
TEST(Targets, AnObjectOfTheWorldIsHiddenByTheFirstSolidBeforeIt) {
    const Ref<Camera> eye = Spawn<Camera>();
    eye->GetObject().SetTag("MainCamera");
    // It sits in a head, as a player's eyes do, and the target is in view through its own solids.
    PlaceBox("Head", Vector3::Zero);
    const Ref<SceneObject> target = SceneObject::Create("Target");
    target->SetPosition({0, 0, 10});
    PlaceBox("Body", {0, 0, 10}, target);
    const Ref<SceneObject> trigger = PlaceBox("Trigger", {0, 0, 7});
    trigger->GetComponent<BoxCollider>()->SetTrigger(true);
    StepFrames();
    EXPECT_EQ(Targets::HiddenBy(*target), "");

    const Ref<SceneObject> crate = PlaceBox("Crate", {0, 0, 4});
    const Ref<SceneObject> further = PlaceBox("Further", {0, 0, 6});
    StepFrames();
    EXPECT_EQ(Targets::HiddenBy(*target), crate->Path());

    crate->SetPosition({3, 0, 4});
    Destroy(further);
    StepFrames();
    EXPECT_EQ(Targets::HiddenBy(*target), "");
}
