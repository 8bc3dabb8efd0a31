#include "devtools/Showcase.h"

#include "engine/control/Members.h"
#include "engine/math/Random.h"
#include "engine/math/Shapes.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
/// Where the centre of a crate at rest on the quay can be: above the floor, within the railing and the wall, and no
/// higher than on top of the container.
constexpr Bounds Quay = Bounds::FromMinMax({-9.7f, 0.3f, -5.7f}, {9.7f, 2.7f, 5.85f});
} // namespace

// Crates land on their corners and tumble; from these drops one once slid or rolled off the open edges of the quay.
TEST(Showcase, DroppedCratesComeToRestOnTheQuay) {
    Scenes::LoadNow("Showcase");
    const Ref<Showcase> showcase = Scenes::FindComponents<Showcase>().at(0);
    const Ref<SceneObject> dropPoint = Scenes::FindObject("DropPoint");
    for (const int seed : {246, 293, 689, 999, 1514, 3213, 4211, 14804}) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        Members::Call(*showcase, "DropCrates", Json::Array());
        StepSeconds(6);
        ASSERT_EQ(dropPoint->ChildCount(), 6);
        // Some come to rest on others.
        for (int index = 0; index < dropPoint->ChildCount(); ++index)
            EXPECT_TRUE(Quay.Contains(dropPoint->Child(index)->Position())) << "crate " << index;
    }
}
