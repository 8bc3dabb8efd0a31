#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/markers/DominationBase.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A player who walks into the conquest beacon stands inside its beam, whose middle is metres overhead: the beam must
// clear before it fills the view.
TEST(DominationBase, TheBeamFadesAsTheCameraComesNearAnyPartOfIt) {
    const Ref<DominationBase> beacon =
        Instantiate(Resources::Load<DominationBase>("match/beacon"), Vector3::Zero, Quaternion::Identity);
    const Ref<MeshRenderer> beam = beacon->GetObject().FindDescendant("Light")->GetComponent<MeshRenderer>();
    const Ref<Camera> camera = Spawn<Camera>();
    camera->GetObject().SetTag("MainCamera");

    struct Case {
        Vector3 eye;
        float alpha;
    };
    for (const Case test : {Case{{0, 1.6f, 0}, 0}, Case{{2, 1.6f, 0}, 0}, Case{{0, 1.6f, -20}, 0.75f}}) {
        SCOPED_TRACE(testing::Message() << test.eye.x << ", " << test.eye.z);
        camera->GetObject().SetPose(test.eye, Quaternion::LookRotation(Vector3{0, 3, 0} - test.eye));
        StepFrames(2);
        EXPECT_NEAR(beam->OwnMaterial()->GetColor("_Tint").a, test.alpha, 0.01f);
    }
}

} // namespace
