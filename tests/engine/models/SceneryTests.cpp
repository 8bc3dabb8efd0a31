/*
 * Builds one small level from a scenery model and looks at it from both sides: rays show which
 * shapes became colliders, and the vertices of the drawn patches show how shade and lamp light
 * were baked. Both tests call MakeYard first and rely on the places of its shapes.
 */
#include "engine/assets/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

/// Two slabs in different patches, a block beside their seam, an unseen wall and a lamp.
Ref<SceneObject> MakeYard() {
    // The mirrored slab covers x -12 to 0 and the written one 0 to 12, so they meet at x 0. The
    // wooden block starts at x 0.2, on the east side only.
    UseContent({{"yard.yaml", R"(
asset: Scenery
color: "#fff"
shade: {reach: 1, cell: 1, floor: 0, lamps: 1}
shapes:
  - {box: [12, 1, 12], at: [6, -0.5, 6], mirror: x, solid: Sand}
  - {box: 2, at: [1.2, 1, 6], solid: Wood}
  - {box: 2, at: [-6, 1, 2], solid: Metal, layer: 17, hidden: true}
  - {box: 0.1, at: [-9, 2, 9], color: {color: "#fff", glow: 1}, shine: 4}
)"},
                {"plain.yaml", "{asset: Material, shader: plain-shader}"},
                {"plain-shader.glsl", "#pragma pass\n"},
                {"level.yaml", "{scenery: {model: yard, material: plain}, colliders: yard}"}});
    return Instantiate(Resources::Load<SceneObject>("level"));
}

} // namespace

TEST(Scenery, SolidShapesBecomeTaggedColliders) {
    MakeYard();
    const auto below = [](float x, float z, LayerMask layers) {
        const auto hit = Physics::CastRay({x, 5, z}, Vector3::Down, 10, layers);
        // The height is made positive so that a hit a hair below zero does not print as -0.0.
        return hit ? fmt::format("{} {:.1f}", hit->object->Tag(), std::abs(hit->point.y)) : "";
    };
    EXPECT_EQ(below(1, 6, LayerMask::All), "Wood 2.0");
    EXPECT_EQ(below(-6, 2, LayerMask::All), "Metal 2.0");
    // The same ray hit the unseen wall above; limited to layer 0 it passes through the wall, which
    // is on layer 17, and reaches the ground.
    EXPECT_EQ(below(-6, 2, LayerMask::Of({0})), "Sand 0.0");
}

TEST(Scenery, ShadeAndLampLightFallAcrossPatchesAndHiddenShapesLeaveNoTrace) {
    const auto patches = MakeYard()->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(patches.size(), 2u);
    const auto westGround = [&](float x, float z) {
        const auto& vertices = patches[0]->GetMesh()->Data().vertices;
        const auto found =
            std::ranges::find_if(vertices, [&](const Vertex& vertex) { return vertex.position.IsNear({x, 0, z}); });
        // If no vertex was found the index equals the size, and at() throws rather than reading
        // past the end.
        return vertices.at(found - vertices.begin());
    };
    // This vertex of the west patch is 0.2 from the block in the east one, so shade must cross the
    // seam. The next place touches the hidden wall's side at x -5 and must stay white. The last is
    // straight below the lamp.
    EXPECT_LT(westGround(0, 6).color & 0xFF, 230u);
    EXPECT_EQ(westGround(-5, 2).color & 0xFF, 255u);
    EXPECT_EQ(westGround(-5, 2).glow, 0);
    EXPECT_GT(westGround(-9, 9).glow, 100);
}
