/*
 * Checks rules of drawing without looking at a rendered picture: the order of draw lists, camera
 * conversions, visibility, particles, uploads of meshes, borrowed textures, and the parsing and
 * bookkeeping of shaders. Scene tests spawn components, advance them by StepFrames, StepSeconds or
 * Simulate, and read their state or the meshes they submit to a DrawList. The tests of uploads and
 * borrowing install a CountingDevice, which stays current for the whole program until a ScopeExit
 * installs null again. The shader tests work on plain values and compare stamps, layouts and
 * lookups.
 */
#include "base/ScopeExit.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawing.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>
#include <map>
#include <set>

using namespace Engine;

namespace {

TEST(Drawing, SortsByQueueThenOrderThenNearOpaqueAndFarSeeThroughFirstKeepingTies) {
    using namespace RenderQueue;
    struct Case {
        int queue, order;
        float distance;
        /// Where it comes: those of one rank tie, and keep the order in which they were added.
        int rank;
    };
    // A distance that is not a number counts as zero: it comes before distance 1 among the opaque
    // (rank 2), and last among the transparent, where it ties with -0.0 (rank 8). The opaque item
    // at 50 still precedes the one at 1, because its order of -1 is compared before the distance.
    const Case cases[] = {
        {Transparent, 0, 2, 7}, {Opaque, 0, 5, 4},      {Opaque, 0, 1, 3},          {Scenery, 0, 9, 0},
        {Transparent, 0, 7, 6}, {Opaque, -1, 50, 1},    {Opaque, 0, NAN, 2},        {Opaque, 0, 1, 3},
        {LastOpaque, 0, 0, 5},  {Transparent, 0, 2, 7}, {Transparent, 0, -0.0f, 8}, {Transparent, 0, NAN, 8},
    };
    // Three copies of each, enough for a sort that is not stable to reorder ties.
    DrawList list;
    // Pairs of rank and place in the list. Pairs compare by rank first and then by place, so
    // sorting them puts ties in the order they were added; subMesh carries the same place, to tell
    // the items apart after the sort.
    std::vector<std::pair<int, int>> expected;
    for (int copy = 0; copy < 3; ++copy) {
        for (const auto& [queue, order, distance, rank] : cases) {
            expected.emplace_back(rank, static_cast<int>(list.size()));
            list.push_back(
                {.subMesh = static_cast<int>(list.size()), .queue = queue, .order = order, .distance = distance});
        }
    }
    std::ranges::sort(expected);
    for (int round = 0; round < 2; ++round) {
        Drawing::Sort(list);
        // The second round sorts what is sorted already.
        for (size_t place = 0; place < list.size(); ++place)
            EXPECT_EQ(list[place].subMesh, expected[place].second) << place << ", round " << round;
    }
}

TEST(Camera, ConvertsBetweenScreenAndWorld) {
    const Ref<Camera> camera = Spawn<Camera>();
    camera->SetFieldOfView(90);
    camera->GetObject().SetPose({1, 2, 3}, Quaternion::Euler(0, 90, 0));

    // A yaw of 90 turns forward to +x and right to -z. With a field of view of 90 degrees, ten
    // metres ahead, half the screen's height (360 pixels) covers ten metres, so five metres are
    // 180 pixels from the centre at (640, 360); z is the distance ahead, 10.
    const Vector3 aboveRight{11, 7, -2}; // ten metres ahead, five up and five to the right
    const Vector3 onScreen = camera->WorldToScreen(aboveRight);
    EXPECT_LT(Vector3::Distance(onScreen, {640 + 180, 360 + 180, 10}), 0.01f);
    EXPECT_LT(camera->WorldToScreen({-5, 2, 3}).z, 0);
    EXPECT_LT(Vector3::Angle(camera->ScreenToRay(onScreen.Xy()).direction, {10, 5, -5}), 0.1f);
    // The way back has only the screen point and its z to go by, so in either projection z must be
    // a depth that ScreenToWorld can undo.
    for (const bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        EXPECT_LT(Vector3::Distance(camera->ScreenToWorld(camera->WorldToScreen(aboveRight)), aboveRight), 0.001f);
    }
}

TEST(Camera, TheMainOneIsTheEnabledOneWithTheTag) {
    const Ref<Camera> first = Spawn<Camera>(), second = Spawn<Camera>();
    // Both cameras are enabled, but without the tag neither counts.
    EXPECT_FALSE(Camera::Main());
    first->GetObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    second->GetObject().SetTag("MainCamera");
    // Both carry the tag now, so the answer has to follow the change of the enabled state and not
    // stay with the camera found before.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
}

TEST(Renderer, IsVisibleWhileAnEnabledCameraThatDrawsItsLayerSeesIt) {
    constexpr int Layer = 9;
    const Ref<MeshRenderer> renderer = Spawn<MeshRenderer>();
    renderer->SetMesh(Resources::Load<Mesh>("meshes/cube"));
    renderer->GetObject().SetLayer(Layer);
    renderer->GetObject().SetPosition({0, 0, 10});
    EXPECT_FALSE(renderer->IsVisible());

    // One enabled before the other, so that whichever is asked first, each answer is tried.
    const Ref<Camera> blind = Spawn<Camera>(), seeing = Spawn<Camera>();
    // Every layer but the renderer's, so this camera faces the cube and still does not see it.
    blind->SetCullingMask(~LayerMask::Of({Layer}));
    seeing->GetObject().SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_FALSE(renderer->IsVisible()) << "one camera does not draw the layer, the other looks away";
    seeing->GetObject().SetRotation(Quaternion::Identity);
    EXPECT_TRUE(renderer->IsVisible());
    renderer->GetObject().SetPosition({0, 0, -10});
    EXPECT_FALSE(renderer->IsVisible()) << "behind the camera";
    blind->SetCullingMask(LayerMask::All);
    blind->GetObject().SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_TRUE(renderer->IsVisible()) << "the first camera turned round to it";
    // The other camera still looks along +z, away from the cube at -10, so now no enabled camera
    // sees it.
    blind->SetEnabled(false);
    EXPECT_FALSE(renderer->IsVisible());
    // Back in front of the enabled camera, so that only the renderer's own switch can hide it.
    renderer->GetObject().SetPosition({0, 0, 10});
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->IsVisible());
}

TEST(Renderer, KeepsItsOwnMaterialWhenASecondIsAddedAndRemoved) {
    const Ref<MeshRenderer> renderer = Spawn<MeshRenderer>();
    const Ref<Material> own = renderer->OwnMaterial();
    renderer->SetMaterial(Material::Create(Shader::Find("Effects/Reveal")), 1);
    EXPECT_EQ(renderer->MaterialCount(), 2);
    // Asking for the own material here must give the existing one back, and the renderer must
    // still know it as its own after the list is replaced. A fresh copy at either point would fail
    // the comparison with `own`.
    renderer->SetMaterials({renderer->OwnMaterial()});
    ASSERT_TRUE(own);
    EXPECT_EQ(renderer->OwnMaterial(), own);
    // The default material was never put in the list again, yet it is still what the renderer
    // shares.
    EXPECT_EQ(renderer->SharedMaterial(), Material::Default());
}

TEST(Particles, EmitTheSameWhateverTheFrameLength) {
    for (const int steps : {1, 7, 200}) {
        const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
        system->loops = true;
        system->delay = 0.5f;
        system->rate = 10;
        system->bursts = {{0, 3}, {0.9f, 1}};
        system->lifetime = {100, 100};
        system->Play();
        for (int step = 0; step < steps; ++step) system->Simulate(2.75f / steps);
        // 2.75 s less the delay of 0.5 leaves 2.25 s. A rate of 10 gives 22 whole particles, the
        // burst of 3 falls at 0, 1 and 2 s and the burst of 1 at 0.9 and 1.9 s: 22 + 9 + 2 = 33.
        // The lifetime of 100 keeps all of them alive to be counted.
        EXPECT_EQ(system->ParticleCount(), 22 + 3 * 3 + 2) << steps;
    }
}

TEST(Particles, PlayUntilTheLastOneDies) {
    const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
    system->duration = 0.1f;
    system->bursts = {{0, 500}};
    StepSeconds(0.9);
    // The burst of 500 fills the system to its limit. Its duration of 0.1 s is long over, so
    // living particles alone keep it playing, until the next 0.2 s outlast them.
    EXPECT_EQ(system->ParticleCount(), system->limit);
    EXPECT_TRUE(system->IsPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(system->IsPlaying());
}

TEST(Particles, AnIdleSystemMovesAgainOnceItPlaysOrEmits) {
    const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
    system->duration = 0.1f;
    system->bursts = {{0, 5}};
    system->lifetime = {0.2f, 0.2f};
    // Two frames are enough to emit and too few for the lifetime of 0.2 s to end. The half second
    // then outlasts both duration and lifetime, so each following start is tried on a system at
    // rest.
    const auto playsOut = [&](int count) {
        StepFrames(2);
        EXPECT_EQ(system->ParticleCount(), count);
        StepSeconds(0.5);
        EXPECT_FALSE(system->IsPlaying());
    };
    playsOut(5);
    system->Play();
    playsOut(5);
    // Emitting must wake the system without a call to Play, and three rather than eight shows that
    // the burst did not come along.
    system->Emit(3);
    playsOut(3);
    // Turning it off and on plays it from the start, burst included, as when it was spawned.
    system->SetEnabled(false);
    system->SetEnabled(true);
    playsOut(5);
}

/// The places of a system's particles, read from the points that its squares of no size are drawn at.
std::vector<float> ParticleDepths(ParticleSystem& system) {
    DrawList list;
    system.Submit(View(Matrix4{}, Matrix4::Perspective(60, 1, 0.1f, 100)), list);
    std::vector<float> depths;
    // A system may submit nothing, and then there is no mesh to read.
    if (list.empty()) return depths;
    const std::vector<Vertex>& corners = list.front().mesh->Data().vertices;
    // Each square has four vertices. At size zero all four lie on the particle's place, so the
    // first is enough; a caller has to set that size beforehand.
    for (size_t corner = 0; corner < corners.size(); corner += 4) depths.push_back(corners[corner].position.z);
    return depths;
}

/// One emitted in a frame, by the frame or from outside it, and whether or not older ones made room, stays where it
/// started until the next frame, and moves from then on.
TEST(Particles, EachMovesFromTheFrameAfterItWasEmitted) {
    const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
    system->playsWhenEnabled = false;
    system->loops = true;
    system->duration = 10;
    system->rate = 80;
    system->limit = 20;
    system->lifetime = {100, 100};
    system->speed = {5, 5};
    system->size = {0, 0};
    system->Play();
    // Particles start at depth zero, and the speed of 5 takes each off it with its first move, so
    // the zeros count those that have not moved yet.
    const auto unmoved = [&] { return std::ranges::count(ParticleDepths(*system), 0.0f); };

    system->Simulate(0.125f);
    // A rate of 80 over 0.125 s emits ten.
    EXPECT_EQ(unmoved(), 10);
    system->Emit(3);
    system->Simulate(0.125f);
    // Three of the first ten made room for the ten new ones; the three emitted from outside waited too.
    EXPECT_EQ(system->ParticleCount(), 20);
    // The ten of this frame and the three emitted before it; what is left of the first ten has
    // moved.
    EXPECT_EQ(unmoved(), 13);
    for (int frame = 0; frame < 3; ++frame) {
        system->Simulate(0.125f);
        // Each frame adds ten, and at the limit of 20 ten older ones make room. Those that stay
        // were emitted in the frame before and have moved by now.
        EXPECT_EQ(unmoved(), 10) << frame;
    }
}

/// They draw on one generator, so the order in which they move decides where each one's particles go.
TEST(Particles, SystemsMoveInTheOrderTheyWereEnabledWhicheverPlaysFirst) {
    const auto boundsAfterPlaying = [](const std::vector<int>& order) {
        // Both runs have to begin from the same state, or their bounds would differ whatever the
        // order of playing.
        World::Reset();
        std::vector<Ref<ParticleSystem>> systems;
        for (int index = 0; index < 3; ++index) {
            const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
            system->duration = 0.1f;
            system->bursts = {{0, 4}};
            system->lifetime = {0.1f, 0.1f};
            system->speed = {1, 5};
            // A random start in the sphere and a random speed make each particle depend on its
            // turn at the generator, so another order of moving would change the bounds.
            system->shape = {.kind = EmissionShape::Kind::Sphere, .radius = 1};
            systems.push_back(system);
        }
        // Lets the play that began on spawning run out: duration and lifetime are 0.1 s each, so
        // all three systems are idle before Play is called in the order under test.
        StepSeconds(0.5);
        for (const int index : order) systems[index]->Play();
        StepFrames(2);
        std::vector<Vector3> corners;
        // Gathered in the order of spawning, whichever was played first, so that the two results
        // compare system by system.
        for (const Ref<ParticleSystem>& system : systems)
            corners.insert(corners.end(), {system->WorldBounds().Min(), system->WorldBounds().Max()});
        return corners;
    };
    EXPECT_EQ(boundsAfterPlaying({0, 1, 2}), boundsAfterPlaying({2, 0, 1}));
}

/// A copy is placed and tinted as the general copy of a mesh and then its colours would be, mirrored too.
TEST(Particles, MeshCopiesArePlacedAndTintedAsTheMeshIs) {
    MeshData cube = MeshData::Cube();
    // Vertices 0 to 4 are tinted, 5 to 9 white, and so on, so a copy that took one colour for the
    // whole mesh would show.
    for (size_t index = 0; index < cube.vertices.size(); ++index)
        cube.vertices[index].color = (index / 5 % 2 == 0 ? Color{1, 0.5f, 0.25f, 1} : Color::White).Packed();
    Mesh shape(cube);
    // The negative size mirrors the copies through their centre, which also tries the order of the
    // indices and the direction of the normals.
    for (const float size : {0.5f, -0.5f}) {
        const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
        system->GetObject().SetPosition({1, 2, 3});
        system->playsWhenEnabled = false;
        system->look = ParticleLook::Mesh;
        system->mesh = &shape;
        system->size = {size, size};
        system->startColor = {0.5f, 1, 0.75f, 0.5f};
        // No time passes between emitting and submitting, so both copies still have the object's
        // position and their first size and colour.
        system->Emit(2);
        DrawList list;
        system->Submit(View(Matrix4{}, Matrix4::Perspective(60, 1, 0.1f, 100)), list);
        ASSERT_FALSE(list.empty());

        MeshData expected;
        for (int copy = 0; copy < 2; ++copy)
            expected.Append(cube, Matrix4::Compose({1, 2, 3}, {}, Vector3::One * size));
        for (Vertex& vertex : expected.vertices) {
            const uint32_t own = vertex.color;
            // Red is in the lowest byte and alpha in the highest. The product is packed again, so
            // that it is rounded to bytes before it is compared.
            vertex.color =
                (Color::FromBytes(own & 255, own >> 8 & 255, own >> 16 & 255, own >> 24) * system->startColor).Packed();
        }
        const MeshData& drawn = list.front().mesh->Data();
        ASSERT_EQ(drawn.vertices.size(), expected.vertices.size());
        EXPECT_EQ(drawn.indices, expected.indices) << size;
        for (size_t index = 0; index < drawn.vertices.size(); ++index) {
            EXPECT_EQ(drawn.vertices[index].position, expected.vertices[index].position) << index;
            EXPECT_EQ(drawn.vertices[index].normal, expected.vertices[index].normal) << index;
            EXPECT_EQ(drawn.vertices[index].color, expected.vertices[index].color) << index;
        }
    }
}

// Gathers the collisions of the particle system on its own object, so it has to be added to an
// object that has one. Each call appends, and hits of several frames add up.
struct HitCounter final : Component, IParticleCollisionListener {
    std::vector<ParticleCollision> hits;

    void OnParticleCollision(Ref<SceneObject> other) override {
        std::ranges::copy(GetComponent<ParticleSystem>()->CollisionsWith(other), std::back_inserter(hits));
    }
};

TEST(Particles, FastOnesHitTheWorldFromAMovedShape) {
    const Ref<BoxCollider> wall = Spawn<BoxCollider>();
    wall->GetObject().SetPosition({10, 3, 0});
    const Ref<ParticleSystem> system = Spawn<ParticleSystem>();
    const Ref<HitCounter> counter = system->GetObject().AddComponent<HitCounter>();
    // At 300 metres a second a particle crosses a wall one metre thick in 1/300 s, so looking only
    // at where each frame ends could step over it; the way between has to be tested.
    system->speed = {300, 300};
    system->collision = {.dies = true};
    system->shape.position = {0, 3, 0};
    // Turns the shape's forward to +x, towards the wall, while the object itself stays unturned at
    // its place. The shape is raised by 3 to the wall's height.
    system->shape.rotation = {0, 90, 0};
    system->Emit(2);
    StepFrames(5);

    ASSERT_EQ(counter->hits.size(), 2);
    EXPECT_EQ(counter->hits[0].other, &wall->GetObject());
    // The wall's near face, half a metre before its centre at 10; the normal points back against
    // the flight.
    EXPECT_NEAR(counter->hits[0].point.x, 9.5f, 0.01f);
    EXPECT_NEAR(counter->hits[0].normal.x, -1, 0.01f);
    EXPECT_EQ(system->ParticleCount(), 0);
}

/// Counts what is written to it.
class CountingDevice final : public RenderDevice {
public:
    // Geometry and textures draw on one counter that starts at 1, so no two things made here share
    // an id and none gets 0.
    DeviceId CreateGeometry() override { return ++_made; }
    void WriteGeometry(DeviceId, std::span<const Vertex> vertices, std::span<const std::uint32_t>) override {
        ++writes;
        // Holds the size of the latest write alone, while `writes` adds up.
        lastVertices = static_cast<int>(vertices.size());
    }
    DeviceId CreateTexture(const TextureDescription&) override { return ++_made; }
    void Discard(const DeviceTarget& target) override { discarded.push_back(target); }

    int writes = 0, lastVertices = 0;
    std::vector<DeviceTarget> discarded;

private:
    DeviceId _made = 0;
};

TEST(Mesh, OneReadFromContentLetsGoOfItsTrianglesUnlessTheProgramMadeOrChangedThem) {
    const Ref<Mesh> stored = Resources::Load<Mesh>("meshes/cube");
    // A copy of the data, which has to outlast the mesh's own once that is let go.
    const MeshData cube = stored->Data();
    EXPECT_TRUE(stored->Forget());
    EXPECT_FALSE(stored->Forget()) << "nothing is left to let go of";
    // Asking for the data after it was let go brings it back whole.
    EXPECT_EQ(stored->Data().vertices.size(), cube.vertices.size());

    // From here the mesh differs from its content, so reading it again could not restore the edit;
    // Forget has to refuse and leave the data in place.
    stored->Edit().vertices.front().position = {5, 5, 5};
    EXPECT_FALSE(stored->Forget());
    EXPECT_EQ(stored->Data().vertices.front().position, (Vector3{5, 5, 5}));

    Mesh made(MeshData::Quad());
    EXPECT_FALSE(made.Forget());
}

TEST(Mesh, OneReadFromContentWhereNothingIsDrawnGivesTheShapeAndMeasuresOfOneDrawn) {
    Ref<Mesh> mesh = Resources::Load<Mesh>("meshes/cube");
    const MeshData cube = mesh->Data();
    const Bounds bounds = mesh->GetBounds();
    // Destroyed so that the load below reads the content anew, with drawing turned off.
    DestroyNow(mesh);
    RenderDevice::NeverDraw();
    // The setting is static, so it is put back however the test ends, or later tests would run
    // under it.
    const ScopeExit drawing{[] { RenderDevice::NeverDraw(false); }};

    mesh = Resources::Load<Mesh>("meshes/cube");
    EXPECT_FALSE(mesh->Forget()) << "it holds nothing to let go of";
    EXPECT_EQ(mesh->GetBounds().Size(), bounds.Size());
    const MeshShape shape = mesh->Shape();
    EXPECT_EQ(shape.indices, std::vector<int>(cube.indices.begin(), cube.indices.end()));
    ASSERT_EQ(shape.corners.size(), cube.vertices.size());
    EXPECT_EQ(shape.corners.back(), cube.vertices.back().position);
    EXPECT_EQ(mesh->Data().vertices.size(), cube.vertices.size()) << "its positions, from the shape it kept";
}

TEST(Mesh, AnExchangeForTheSameTrianglesKeepsTheDevicesCopy) {
    auto owned = std::make_unique<CountingDevice>();
    // Taken before Install takes ownership. It stays valid until `restore` installs null at the
    // end of the test.
    CountingDevice& device = *owned;
    RenderDevice::Install(std::move(owned));
    const ScopeExit restore{[] { RenderDevice::Install(nullptr); }};
    // Declared after `restore`, so the mesh is destroyed while the counting device is still
    // installed.
    Mesh mesh(MeshData::Quad());
    mesh.OnDevice();

    MeshData fill = MeshData::Quad();
    // Equal triangles make the exchange report no change, and the next OnDevice writes nothing:
    // the count stays at the one write of the first upload.
    EXPECT_FALSE(mesh.Exchange(fill));
    mesh.OnDevice();
    EXPECT_EQ(device.writes, 1);

    fill.vertices[2].color = 0xFF0000FF;
    // A second quad beside the recoloured first makes 4 + 4 = 8 vertices, the number the device
    // must be given.
    fill.AddQuad(fill.vertices[0], fill.vertices[1], fill.vertices[2], fill.vertices[3]);
    EXPECT_TRUE(mesh.Exchange(fill));
    mesh.OnDevice();
    EXPECT_EQ(device.writes, 2);
    EXPECT_EQ(device.lastVertices, 8);
    EXPECT_EQ(fill.vertices.size(), 4u) << "the storage it held comes back for the next fill";
    EXPECT_EQ(mesh.Data().vertices[2].color, 0xFF0000FF);
}

TEST(Mesh, AnIndexBeyondTheVerticesIsRefusedOnUploadUnlessItsMakerAddedThemAll) {
    RenderDevice::Install(std::make_unique<CountingDevice>());
    const ScopeExit restore{[] { RenderDevice::Install(nullptr); }};
    Mesh mesh(MeshData::Quad());
    // A quad's vertices are 0 to 3, so 4 is the first index beyond them. The edit itself passes;
    // the check comes on upload.
    mesh.Edit().indices.back() = 4;
    EXPECT_THROW(mesh.OnDevice(), Error);

    // Cleared and filled through AddQuad, which adds the indices along with the vertices, so they
    // are in range and the upload goes through.
    MeshData& made = mesh.EditWithOwnIndices();
    made.Clear();
    made.AddQuad({}, {}, {}, {});
    EXPECT_NO_THROW(mesh.OnDevice());
    // A plain Edit after EditWithOwnIndices brings the check back: the same index as before is
    // refused again.
    mesh.Edit().indices.back() = 4;
    EXPECT_THROW(mesh.OnDevice(), Error) << "changed since by someone else";
}

TEST(RenderTexture, ABorrowedTextureKeepsNothingOfItsLastUser) {
    auto owned = std::make_unique<CountingDevice>();
    CountingDevice& device = *owned;
    RenderDevice::Install(std::move(owned));
    const ScopeExit restore{[] { RenderDevice::Install(nullptr); }};
    const TextureDescription description{.width = 24, .height = 8};

    const Ref<RenderTexture> first = RenderTexture::Borrow(description, RenderTexture::Depth::Buffer);
    const DeviceTarget drawnInto = first->AsTarget();
    EXPECT_THAT(device.discarded, testing::IsEmpty()) << "a new texture starts clear";
    RenderTexture::Release(first);

    const Ref<RenderTexture> again = RenderTexture::Borrow(description, RenderTexture::Depth::Buffer);
    // The rest means something only if the very same texture comes back, which needs the same
    // description and the same kind of depth.
    ASSERT_EQ(again, first);
    // Exactly one discard since the first borrowing, and of the whole target that the last user
    // drew into.
    EXPECT_THAT(device.discarded, testing::ElementsAre(drawnInto)) << "its colour and its depth alike";
    RenderTexture::Release(again);
}

TEST(ShaderSource, RefusesWhatItDoesNotUnderstand) {
    // Each text breaks one rule: no pass at all, an unknown blend, an unknown key, a value that is
    // not a number, a count of passes that is not whole or out of range (0 and 17 are both
    // refused), and an unknown blend after a good count.
    for (const char* text : {"void main() {}", "#pragma pass blend=Wet", "#pragma pass colour=1",
                             "#pragma pass\n#pragma value _A one", "#pragma passes 0", "#pragma passes 2.5",
                             "#pragma passes 17", "#pragma passes two", "#pragma passes 2 blend=Wet"})
        EXPECT_THROW(ShaderSource::Parse(text), Error) << text;
}

TEST(ShaderSource, ALineOfPassesAddsThatManyAlike) {
    const ShaderSource source = ShaderSource::Parse("#pragma pass\n#pragma passes 3 blend=Alpha writesDepth=false");
    ASSERT_EQ(source.passes.size(), 4u);
    // The first line gives pass 0 and the second passes 1 to 3; the settings of the second must
    // not reach back to the first.
    EXPECT_NE(source.passes[0].blend, BlendMode::Alpha);
    for (size_t pass = 1; pass < 4; ++pass) {
        EXPECT_EQ(source.passes[pass].blend, BlendMode::Alpha) << pass;
        EXPECT_FALSE(source.passes[pass].writesDepth) << pass;
    }
}

// Each case sets "_Value" from what `before` left, and says whether the value then holds anything new.
TEST(ShaderValues, ASetKeepsItsStampOnlyWhereTheValueHoldsTheSameBytes) {
    PixelTexture texture, other;
    const std::array<float, 3> numbers{1, 2, 3}, others{1, 2, 4};
    using Set = std::function<void(ShaderValues&)>;
    const Set vector = [](ShaderValues& values) { values.SetVector("_Value", {1, 2, 3, 4}); };
    const Set array = [&](ShaderValues& values) { values.SetFloats("_Value", numbers); };
    const Set picture = [&](ShaderValues& values) { values.SetTexture("_Value", texture); };
    // Bytes decide, not equality of floats: 0.0 equals -0.0 and yet is a change, while a
    // not-a-number differs from itself and yet is none. An array's length counts as well, and so
    // does an array set beside a vector that keeps its numbers.
    const struct {
        const char* what;
        Set before, after;
        bool changes;
    } cases[] = {
        {"the same vector", vector, vector, false},
        {"another vector", vector, [](ShaderValues& values) { values.SetVector("_Value", {1, 2, 3, 5}); }, true},
        {"zero of the other sign", [](ShaderValues& values) { values.SetFloat("_Value", 0.0f); },
         [](ShaderValues& values) { values.SetFloat("_Value", -0.0f); }, true},
        {"the same not-a-number", [](ShaderValues& values) { values.SetFloat("_Value", std::nanf("")); },
         [](ShaderValues& values) { values.SetFloat("_Value", std::nanf("")); }, false},
        {"the same array", array, array, false},
        {"another array", array, [&](ShaderValues& values) { values.SetFloats("_Value", others); }, true},
        {"a shorter array", array,
         [&](ShaderValues& values) { values.SetFloats("_Value", std::span(numbers).first(2)); }, true},
        {"a vector in place of an array", array, [](ShaderValues& values) { values.SetVector("_Value", {}); }, true},
        {"an array over a vector that stays", vector, array, true},
        {"the same texture", picture, picture, false},
        {"another texture", picture, [&](ShaderValues& values) { values.SetTexture("_Value", other); }, true},
        {"no texture", picture, [](ShaderValues& values) { values.SetTexture("_Value", nullptr); }, true},
    };
    for (const auto& each : cases) {
        ShaderValues values;
        // A bystander, set first, whose stamp must stay as it was through everything done to
        // "_Value".
        values.SetColor("_Other", Color::Red);
        each.before(values);
        // The index is used again after the second set, so setting a name that is there must keep
        // its place, even where the kind of value changes.
        const int index = values.IndexOf("_Value");
        const uint64_t stamp = values.StampAt(index);
        // Copied before the second set, so it must go on holding the old stamp while the original
        // may get a new one.
        const ShaderValues copy = values;
        each.after(values);
        EXPECT_EQ(values.StampAt(index) != stamp, each.changes) << each.what;
        EXPECT_EQ(copy.StampAt(index), stamp) << each.what << ": a copy keeps the stamp of what it holds";
        EXPECT_EQ(values.StampAt(values.IndexOf("_Other")), copy.StampAt(copy.IndexOf("_Other"))) << each.what;
    }
}

// Each way of making or changing a set leaves every value found by its name, and a name it lacks found nowhere.
TEST(ShaderValues, EveryValueIsFoundByItsNameHoweverTheSetWasMade) {
    ShaderValues base;
    base.SetFloat("_A", 1);
    base.SetFloat("_B", 2);
    ShaderValues more;
    more.SetFloat("_B", 20);
    more.SetFloat("_C", 3);
    const struct {
        const char* how;
        std::function<ShaderValues()> make;
        std::map<std::string, float> holds;
    } cases[] = {
        {"set", [&] { return base; }, {{"_A", 1}, {"_B", 2}}},
        {"missing ones taken over",
         [&] {
             ShaderValues values = base;
             // Only names that `values` lacks are taken: _B stays 2 and does not become 20, and _C
             // comes over as 3.
             values.AddMissing(more);
             return values;
         },
         {{"_A", 1}, {"_B", 2}, {"_C", 3}}},
        {"moved",
         [&] {
             ShaderValues values = more;
             ShaderValues moved = std::move(values);
             // The set moved from must work as an empty one, and what is put in it must not reach
             // `moved`, which is expected to have no _A.
             values.SetFloat("_A", 5); // NOLINT(bugprone-use-after-move): a moved-from one is used again
             EXPECT_FALSE(values.Has("_C")) << "the one moved from is empty";
             return moved;
         },
         {{"_B", 20}, {"_C", 3}}},
        {"cleared and set again",
         [&] {
             ShaderValues values = base;
             // The names have to go along with the values, or _A and _B would still be found after
             // the clearing.
             values.Clear();
             values.SetFloat("_C", 7);
             return values;
         },
         {{"_C", 7}}},
    };
    for (const auto& [how, make, holds] : cases) {
        const ShaderValues values = make();
        for (const char* name : {"_A", "_B", "_C"}) {
            const auto held = holds.find(name);
            const ShaderValues::Value* found = values.Find(name);
            // Stops the test on a mismatch, since `found` and `held` are both dereferenced below.
            ASSERT_EQ(found != nullptr, held != holds.end()) << how << ": " << name;
            if (!found) continue;
            EXPECT_EQ(found->name, ShaderName(name)) << how;
            EXPECT_EQ(found->vector.x, held->second) << how << ": " << name;
            // The two ways of looking up, by Find and by index, must lead to the same element.
            EXPECT_EQ(&values.At(values.IndexOf(name)), found) << how;
        }
    }
}

// A layout is what a program's places for a set are kept by: sets of the same names and keywords, in the same order,
// share one, however often they are made, and any other set has its own.
TEST(ShaderValues, SetsShareALayoutOnlyWithTheSameNamesAndKeywords) {
    const auto layoutOf = [](const std::vector<const char*>& names, const std::vector<const char*>& keywords) {
        ShaderValues values;
        for (const char* name : names) values.SetFloat(name, 1);
        for (const char* keyword : keywords) values.SetKeyword(keyword, true);
        return values.Layout();
    };
    const uint64_t first = layoutOf({"_A", "_B"}, {});
    // Four sets that differ from the first in one way each: the order, a further name, _B as a
    // keyword instead of a value, and a further keyword. With the first that makes five layouts,
    // and two alike would leave fewer.
    const std::set<uint64_t> others{first, layoutOf({"_B", "_A"}, {}), layoutOf({"_A", "_B", "_C"}, {}),
                                    layoutOf({"_A"}, {"_B"}), layoutOf({"_A", "_B"}, {"_K"})};
    EXPECT_EQ(others.size(), 5);
    EXPECT_EQ(layoutOf({"_A", "_B"}, {}), first);
    ShaderValues refilled;
    for (int frame = 0; frame < 3; ++frame) {
        refilled.Clear();
        refilled.SetFloat("_A", static_cast<float>(frame));
        // A vector where the first set had a float, and other numbers in each round: neither the
        // kind of a value nor what it holds is part of the layout.
        refilled.SetVector("_B", {});
        EXPECT_EQ(refilled.Layout(), first) << frame;
    }
}

TEST(Picture, SurvivesPngAndRefusesDamage) {
    Picture picture(2, 3);
    // Four different channels at one place in a picture that is not square, so swapped channels,
    // rows or columns would show.
    picture.At(1, 0) = {1, 2, 3, 4};
    const std::vector<uint8_t> png = picture.EncodePng();
    EXPECT_EQ(Picture::Decode(png).value().pixels, picture.pixels);
    // Half a file gives no picture at all, rather than the part that could be read.
    EXPECT_FALSE(Picture::Decode(std::span(png).first(png.size() / 2)));
}

} // namespace
