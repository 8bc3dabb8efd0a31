#include "engine/control/Members.h"

#include "base/JsonMapping.h"
#include "engine/scene/Probe.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

// The test driver writes an object's stored fields by name: the object and what lies below it show what was written,
// as after its setters.
TEST(Members, AnObjectsPoseAndActivityWrittenByNameShowBelowIt) {
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    const Ref<SceneObject> child = SceneObject::Create("Child", parent);
    child->SetLocalPosition({0, 1, 0});
    // Read once, so that what is below is fresh when the writes come.
    EXPECT_EQ(child->Position(), Vector3(0, 1, 0));

    Members::Write(*parent, "position", ToJson(Vector3(5, 0, 0)));
    EXPECT_EQ(child->Position(), Vector3(5, 1, 0));
    Members::Write(*parent, "scale", ToJson(Vector3(2, 2, 2)));
    EXPECT_EQ(child->Position(), Vector3(5, 2, 0));
    Members::Write(*parent, "rotation", ToJson(Quaternion::Euler({0, 0, 90})));
    EXPECT_NEAR(child->Position().y, 0, 1e-5f);

    Members::Write(*parent, "active", false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    Members::Write(*parent, "active", true);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

// A reference is written as a read gives it: by the path of the object that holds its target; null empties it. A path
// that leads nowhere, or to an object without such a component, is refused rather than left unwritten.
TEST(Members, AReferenceIsWrittenByItsTargetsPath) {
    const Ref<Probe> probe = Spawn<Probe>();
    const Ref<Probe> partner = SceneObject::Create("Partner")->AddComponent<Probe>();

    Members::Write(probe->GetObject(), "Probe.partner", "/Partner");
    EXPECT_EQ(probe->partner, partner);
    EXPECT_EQ(Members::Read(probe->GetObject(), "Probe.partner"), partner->GetObject().Path());
    Members::Write(probe->GetObject(), "Probe.partner", nullptr);
    EXPECT_FALSE(probe->partner);

    SceneObject::Create("Stranger");
    for (const char* target : {"/Nobody", "/Stranger", "no-such-asset"})
        EXPECT_ANY_THROW(Members::Write(probe->GetObject(), "Probe.partner", target)) << target;
}
