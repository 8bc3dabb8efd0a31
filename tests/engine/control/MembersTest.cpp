#include "engine/control/Members.h"

#include "base/JsonMapping.h"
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
