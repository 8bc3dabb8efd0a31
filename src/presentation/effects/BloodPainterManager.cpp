/*
 * Paints blood splats on the GPU into textures that surface shaders read as _BloodMap. AddSplat
 * queues projections on the single instance, and OnLateFrame takes a few each frame, uploads their
 * matrices and runs a command buffer recorded in advance. ApplyBloodConfigInternal builds what
 * this needs, from the list of targets to the materials, maps and buffers, and sets readyToDraw as
 * its last step, so painting rests until a setup has fully succeeded. With ping-pong two maps take
 * turns as source and target; with framebuffer fetch a single map is enough.
 */
#include "presentation/effects/BloodPainterManager.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Drawing.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "presentation/quality/QualityDataConfig.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Ombrial::GFX {

using namespace Engine;

DESCRIBE(BloodPainterManager::NeededRendererData, FIELDS(lightmapScaleOffset, localToWorldMatrix, bounds),
         OPTIONAL(mesh))
DESCRIBE(BloodPainterManager,
         FIELDS(autoConfigureModes, worldPosMode, bloodPaintMode, splatsPerFrame, worldPosTexDownscale, _BloodColor,
                splatScale, targetRenderers),
         OPTIONAL(splatTexture, captureFrom), METHODS(TurnOn, TurnOff, DebugResolution, GetAutoBloodConfig))

namespace {

constexpr std::string_view Identifier = "Vexlo.GFX.BloodPainterManager";
constexpr const char* WorldPosDrawerName = "Hidden/Vexlo/SplatPainter/WorldPosDrawer";
constexpr const char* PingPongName = "Hidden/Vexlo/SplatPainter/PingPongPainter";
constexpr const char* FramebufferFetchName = "Hidden/Vexlo/SplatPainter/FramebufferFetchPainter";
// Each count has a shader keyword, MAX_SPLATS_1 to MAX_SPLATS_64. The list must hold each value
// that splatsPerFrame can take, or an old keyword would stay on beside the new one.
constexpr std::array SplatCounts{1, 2, 4, 8, 16, 32, 64};
// The bits of the modes that locate surfaces by drawing their vertices. They need no float texture
// and so count as available on all hardware.
constexpr int VertexModes = 2 | 4 | 8 | 16;

// Rounds up and keeps exact powers: 300 gives 512, 256 stays 256, and zero or a negative value
// gives 1.
int NextPowerOfTwo(int value) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(value, 1))));
}

/// Every point lands 10 below the surface, where nothing is painted.
Matrix4 NoSplat() {
    Matrix4 matrix{{{}, {}, {}, {}}};
    // The other entries are zero, so the third row yields -10 for whatever point it is given.
    matrix(2, 3) = -10;
    return matrix;
}

// Per-draw values, so that many meshes can share one material and still land in their own part of
// the map.
ShaderValues LightmapBlock(Vector4 scaleOffset) {
    ShaderValues block;
    block.SetVector("_LightmapST", scaleOffset);
    return block;
}

} // namespace

// Both are defined here because paintCmdBuffer owns its buffers through unique_ptr, which needs
// the complete CommandBuffer to delete one.
BloodPainterManager::BloodPainterManager() = default;
BloodPainterManager::~BloodPainterManager() = default;

// A result below 1 means no blood at this quality, and SetTextureSize turns it off.
int BloodPainterManager::bloodTextureResolution() {
    return QualityDataConfig::GetQualityParameterInt("BloodQuality", Identifier, 256);
}

void BloodPainterManager::InitializeOnGameLoadMethod() {
    // The handler is static, so it also serves while no painter exists: the size is then stored
    // for the next one.
    QualityDataConfig::OnQualityUpdate.Add(&OnQualityUpdate);
}

void BloodPainterManager::OnQualityUpdate() {
    // Applies at once, and the 0 leaves the world-position downscale alone.
    SetTextureSize(bloodTextureResolution(), true, 0);
}

bool BloodPainterManager::InMode(WorldPosMode mode) const {
    return worldPosMode == mode;
}

Ref<RenderTexture> BloodPainterManager::BloodMap(int index) const {
    // Null past the end, as for index 1 under framebuffer fetch, where only one map is made.
    return index < std::ssize(paintTex) ? paintTex[index] : nullptr;
}

void BloodPainterManager::SetTextureSize(int size, bool applyImmediately, int downscale) {
    // Switches blood off but leaves the stored size and the maps as they are.
    if (size < 1) {
        readyToDraw = false;
        Shader::Globals().SetKeyword("BLOODMAP_ON", false);
        return;
    }
    // A request for 300 becomes 512, and one for 50 becomes 64 and is then raised to 128. The size
    // is shared by all painters, so it is stored even without an instance.
    paintTexSize = std::clamp(NextPowerOfTwo(size), 128, 8192);
    if (!instance) return;
    // A downscale of 3 becomes 4, and anything above 8 ends at 8; zero or less means no change.
    if (downscale > 0) instance->worldPosTexDownscale = std::clamp(NextPowerOfTwo(downscale), 1, 8);
    if (applyImmediately) instance->ApplyBloodConfigInternal();
}

void BloodPainterManager::SetMaxPerFrameSplats(int count, bool applyImmediately) {
    // The keywords sit on the paint material, so without one there is nothing to set.
    if (!instance || !instance->paintMaterial) return;
    if (count < 1) {
        readyToDraw = false;
        return;
    }
    // Rounded up, so 5 allows 8 splats a frame and 100 allows 64.
    instance->splatsPerFrame = PerFrameSplatCount{std::clamp(NextPowerOfTwo(count), 1, 64)};
    // All are cleared before one is set, so that exactly one count is active.
    for (const int n : SplatCounts) instance->paintMaterial->SetKeyword(fmt::format("MAX_SPLATS_{}", n), false);
    instance->paintMaterial->SetKeyword(fmt::format("MAX_SPLATS_{}", static_cast<int>(instance->splatsPerFrame)), true);
    if (applyImmediately) instance->ApplyBloodConfigInternal();
}

void BloodPainterManager::ApplyBloodConfig() {
    // Only leaves a request. OnLateFrame carries it out, so several calls within a frame cost one
    // rebuild.
    if (instance) instance->applyBloodConfigRequested = true;
}

void BloodPainterManager::OnCreated() {
    // A second painter removes its whole object. OnDestroyed sees that it is not the instance and
    // leaves the shader globals of the first one alone.
    if (instance && instance.Get() != this) return Destroy(GetObject());
    // Painting blood is for the eye alone, and would keep a copy of the whole arena's vertices.
    if (RenderDevice::NeverDraws()) return;
    instance = this;
    // A list made by hand wins; the scene is searched only when there is none.
    if (targetRenderers.empty() && captureFrom) CaptureTargets(*captureFrom);
    // A painter in the first scene comes before the first tier is applied, and would have no size yet.
    if (paintTexSize == 0) SetTextureSize(bloodTextureResolution(), false, 0);
    // Must come before the automatic choice and the setup, which both read the masks of available
    // modes.
    GetAvailableBloodConfig();
    if (autoConfigureModes) GetAutoBloodConfig();
    ApplyBloodConfigInternal();
    // The setup has just run, so a request left from before would only repeat it.
    applyBloodConfigRequested = false;
    // The setup gave up somewhere, so the shaders get a blank texture to read.
    if (!readyToDraw) FillNotSupportedTextures();
    splatQueue.clear();
    // All-zero matrices give the shader array its full length from the start; PaintQueued
    // overwrites each slot before it paints.
    splatTransforms.assign(MostSplats, Matrix4{{{}, {}, {}, {}}});
    Shader::Globals().SetMatrices(splatTransformsID, splatTransforms);
    if (bloodTextureResolution() > 0) Shader::Globals().SetKeyword("BLOODMAP_ON", true);
}

void BloodPainterManager::OnDestroyed() {
    if (worldPosTex) Destroy(worldPosTex);
    for (const Ref<RenderTexture> map : paintTex) Destroy(map);
    paintTex.clear();
    // A duplicate stops here, so that its end does not switch off the blood of the painter in use.
    if (instance.Get() != this) return;
    // The next scene may have no painter: its surfaces must not read the maps that go with this one.
    readyToDraw = false;
    Shader::Globals().SetKeyword("BLOODMAP_ON", false);
    FillNotSupportedTextures();
}

void BloodPainterManager::CaptureTargets(SceneObject& root) {
    for (const Ref<MeshRenderer> renderer : root.GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
        // The world matrix and bounds are copied once, which holds only for things that do not
        // move or deform; hence static objects only, and no skinned meshes.
        if (!renderer->GetObject().IsStatic() || renderer.As<SkinnedMeshRenderer>()) continue;
        targetRenderers.push_back({renderer->GetMesh(), renderer->LightmapScaleOffset(),
                                   renderer->GetObject().LocalToWorld(), renderer->WorldBounds()});
    }
}

void BloodPainterManager::GetAvailableBloodConfig() {
    // Each mode is one bit, so the setup can test a mode with a single AND against this mask.
    availableWorldPosModes = VertexModes | (TrySetWorldTexFormat() ? static_cast<int>(WorldPosMode::Texture) : 0);
    // Ping-pong is the base that is assumed to work; framebuffer fetch is added only if its shader
    // exists and is supported.
    availableBloodPaintModes = static_cast<int>(BloodPaintMode::PingPong);
    if (const Ref<Shader> fetch = Shader::Find(FramebufferFetchName); fetch && fetch->IsSupported())
        availableBloodPaintModes |= static_cast<int>(BloodPaintMode::FramebufferFetch);
}

void BloodPainterManager::GetAutoBloodConfig() {
    // Overrides the modes set in content. Drawing all vertices as one batch needs no
    // world-position texture and no culling per splat.
    worldPosMode = WorldPosMode::AllVerticesBatch;
    bloodPaintMode = availableBloodPaintModes & static_cast<int>(BloodPaintMode::FramebufferFetch)
                         ? BloodPaintMode::FramebufferFetch
                         : BloodPaintMode::PingPong;
    splatsPerFrame = PerFrameSplatCount::upTo4;
}

bool BloodPainterManager::ValidateWorldPosTexFormat(TextureFormat renderFormat, TextureFormat textureFormat) {
    // Stored even when the test fails. The caller tries formats in turn and stops at the first
    // that works, so that one is left standing.
    worldPosTexFormat = renderFormat;
    return RenderTexture::Supports(renderFormat) && RenderTexture::Supports(textureFormat);
}

bool BloodPainterManager::TrySetWorldTexFormat() {
    // The half-float format is tried first, since it takes half the memory of the other.
    return ValidateWorldPosTexFormat(TextureFormat::Rgba16F, TextureFormat::Rgba16F) ||
           ValidateWorldPosTexFormat(TextureFormat::Rgba32F, TextureFormat::Rgba32F);
}

void BloodPainterManager::PublishLayout() const {
    // Tells the shaders which box of the world the targets fill. It has to be sent again whenever
    // layoutBounds changes.
    Shader::Globals().SetVector("_BloodAtlasMin", Vector4::From(layoutBounds.Min(), 0));
    Shader::Globals().SetVector("_BloodAtlasSize", Vector4::From(layoutBounds.Size(), 0));
}

void BloodPainterManager::ApplyBloodConfigInternal() {
    const bool posValid = availableWorldPosModes & static_cast<int>(worldPosMode);
    const bool paintValid = availableBloodPaintModes & static_cast<int>(bloodPaintMode);
    // Returns before readyToDraw is cleared, so an earlier valid setup goes on painting.
    if (!posValid || !paintValid) {
        const char* subject = !posValid && !paintValid ? "World Pos Mode and Blood Paint Mode are "
                              : !posValid              ? "World Pos Mode is "
                                                       : "Blood Paint Mode is ";
        Log::Error("[BloodPainter] The requested BloodPainter configuration is invalid. Requested {}not supported on "
                   "this hardware. The last configuration will be kept.",
                   subject);
        return;
    }
    // From here on each early return leaves painting off; only the end of the method turns it on
    // again.
    readyToDraw = false;
    if (targetRenderers.empty()) return;

    // Holds pointers into targetRenderers, so that vector must not grow or be reordered while the
    // list is in use.
    curFrameTargetRenderers.clear();
    bool warned = false;
    layoutBounds = targetRenderers.front().bounds;
    for (const NeededRendererData& record : targetRenderers) {
        if (!record.mesh) {
            // The exchange returns the old value, so several null meshes give one warning.
            if (!std::exchange(warned, true))
                Log::Warning("[BloodPainter] There is at least one null mesh inside TargetRenderers. This can cause "
                             "parts of the scene that should receive blood to not receive it.");
            continue;
        }
        layoutBounds.Encapsulate(record.bounds);
        // These modes draw all targets each time, so the list is filled once here. The culled
        // modes start empty and PaintQueued fills them.
        if (InMode(WorldPosMode::AllVertices) || InMode(WorldPosMode::AllVerticesBatch))
            curFrameTargetRenderers.push_back(&record);
    }
    PublishLayout();
    // In the culled batch mode this makes a mesh that is still empty, so that the command buffers
    // have one to refer to.
    if (InMode(WorldPosMode::AllVerticesBatch) || InMode(WorldPosMode::CulledVerticesBatch)) CreateTargetBatch();

    // Kept from one setup to the next, because its shader does not depend on the chosen modes.
    if (!worldPosDrawerMat) {
        const Ref<Shader> drawer = Shader::Find(WorldPosDrawerName);
        if (!drawer) {
            Log::Error("[BloodPainter] WorldPosDrawer shader was not found. Did you include it on 'Always Included "
                       "Shaders' option under 'Project Settings' > 'Graphics'?");
            return;
        }
        worldPosDrawerMat = Material::Create(drawer);
        if (!worldPosDrawerMat) {
            Log::Error("[BloodPainter] Failed to create WorldPosMat. BloodPainter will be disabled.");
            return;
        }
    }
    const bool fetch = bloodPaintMode == BloodPaintMode::FramebufferFetch;
    const Ref<Shader> painter = Shader::Find(fetch ? FramebufferFetchName : PingPongName);
    if (!painter) {
        Log::Error("[BloodPainter] {} shader was not found. Did you include it on 'Always Included Shaders' under "
                   "'Project Settings' > 'Graphics'?",
                   fetch ? "FramebufferFetchPainter" : "PingPongPainter");
        return;
    }
    // The paint mode may have changed and with it the shader, so the material is made anew. The
    // command buffers that refer to the old one are recorded again further down.
    if (paintMaterial) Destroy(paintMaterial);
    paintMaterial = Material::Create(painter);
    if (!paintMaterial) {
        Log::Error("[BloodPainter] Failed to create PaintMaterial. BloodPainter will be disabled.");
        return;
    }
    // Without blood maps (the lowest tiers) there is nothing to locate, so no world-position map is made.
    const bool textureBased = InMode(WorldPosMode::Texture) && paintTexSize > 0;
    // The two keywords exclude each other; without a usable texture the vertex variant is
    // selected.
    paintMaterial->SetKeyword("WORLDPOS_VERTEX_BASED", !textureBased);
    paintMaterial->SetKeyword("WORLDPOS_TEXTURE_BASED", textureBased);
    for (const int n : SplatCounts) paintMaterial->SetKeyword(fmt::format("MAX_SPLATS_{}", n), false);
    paintMaterial->SetKeyword(fmt::format("MAX_SPLATS_{}", static_cast<int>(splatsPerFrame)), true);

    if (textureBased) {
        if (!CreateWorldPosTexture()) {
            Log::Error("[BloodPainter] Failed to create worldPosTexture, BloodPainter will be disabled.");
            return;
        }
        DrawWorldPosTex();
        Shader::Globals().SetTexture("_WorldPosTex", worldPosTex);
    } else if (worldPosTex) {
        // Unbound before it is destroyed, so that no shader keeps reading it.
        Shader::Globals().SetTexture("_WorldPosTex", nullptr);
        Destroy(worldPosTex);
        worldPosTex = nullptr;
    }
    if (paintTexSize < 1) {
        FillNotSupportedTextures();
        Shader::Globals().SetKeyword("BLOODMAP_ON", false);
        return;
    }

    // Blood needs little per texel, so two channels are preferred, with four as the fallback.
    const TextureFormat format =
        RenderTexture::Supports(TextureFormat::Rg8) ? TextureFormat::Rg8 : TextureFormat::Rgba8;
    const Drawing::Interlude keepTarget;
    Ref<RenderTexture> carried;
    // Existing blood survives a change of size: the current map is copied to a borrowed texture,
    // and the blits below scale it into the new maps. From 512 to 1024 the picture is stretched,
    // not lost.
    if (!paintTex.empty()) {
        // A change of mode can leave the index beyond the maps there are; the clamp keeps it on
        // one of them.
        curBuffer = std::min(curBuffer, static_cast<int>(paintTex.size()) - 1);
        carried = RenderTexture::Borrow(paintTex[curBuffer]->Description());
        Drawing::Blit(paintTex[curBuffer], carried);
        for (const Ref<RenderTexture> map : paintTex) Destroy(map);
        paintTex.clear();
    } else {
        // With no earlier map, a cleared texture stands in, so that the new maps do not start with
        // undefined contents.
        carried = RenderTexture::Borrow({.width = paintTexSize, .height = paintTexSize, .format = format});
        ClearTex(carried, paintTexClearColor);
    }
    // The old maps are gone by now, so surfaces read the copy until the new ones exist.
    Shader::Globals().SetTexture("_BloodMap", carried);

    // Framebuffer fetch reads and writes the same map, while ping-pong needs a second one. Both
    // start with the same contents.
    for (int index = 0; index < (fetch ? 1 : 2); ++index) {
        const Ref<RenderTexture> map =
            RenderTexture::Create({.width = paintTexSize, .height = paintTexSize, .format = format, .mipmaps = true});
        map->SetName(fmt::format("Blood map {}", index));
        Drawing::Blit(carried, map);
        paintTex.push_back(map);
    }
    Shader::Globals().SetTexture("_BloodMap", paintTex[0]);
    RenderTexture::Release(carried);
    // PaintQueued flips the index before it paints, so in ping-pong the first pass reads map 0 and
    // writes map 1.
    curBuffer = 0;
    Shader::Globals().SetKeyword("BLOODMAP_ON", true);
    // Must follow the making of the maps and the material, since the recording refers to both.
    SetupPaintCmdBuffer();
    // The new material has no splat texture yet, so it is set again with each setup.
    SetBloodProperties();
    readyToDraw = true;
}

bool BloodPainterManager::CreateWorldPosTexture() {
    // The format is chosen again here, because worldPosTexFormat also holds a value after a failed
    // search.
    if (!TrySetWorldTexFormat() || paintTexSize <= 0) return false;
    if (worldPosTex) Destroy(worldPosTex);
    // A map of 1024 with a downscale of 4 gives a side of 256.
    const int side = paintTexSize / worldPosTexDownscale;
    // A depth buffer keeps, in each view of the layout, the surface nearest the viewer.
    worldPosTex = RenderTexture::Create(
        {.width = side, .height = side, .format = worldPosTexFormat, .filter = TextureFilter::Nearest},
        RenderTexture::Depth::Buffer);
    worldPosTex->SetName("World position");
    return static_cast<bool>(worldPosTex);
}

void BloodPainterManager::DrawWorldPosTex() {
    if (!worldPosTex) return;
    const Drawing::Interlude keepTarget;
    CommandBuffer buffer("WorldPos CmdBuffer");
    buffer.SetRenderTarget(worldPosTex);
    buffer.ClearColor(worldPosClearColor);
    for (const NeededRendererData& record : targetRenderers) {
        if (!record.mesh) continue;
        for (int subMesh = 0; subMesh < record.mesh->Data().SubMeshCount(); ++subMesh)
            buffer.DrawMesh(record.mesh, record.localToWorldMatrix, worldPosDrawerMat, subMesh, 0,
                            LightmapBlock(record.lightmapScaleOffset));
    }
    // The buffer clears only the colour, so depth is cleared here, before the meshes are drawn.
    Drawing::SetTarget({worldPosTex});
    Drawing::Clear(std::nullopt, true);
    buffer.Execute();
    // Two rounds of filling empty texels from their neighbours, so that edges find a position.
    const Ref<RenderTexture> spare = RenderTexture::Borrow(worldPosTex->Description());
    Drawing::Blit(worldPosTex, spare, *worldPosDrawerMat, 1);
    // Also brings the result back into worldPosTex, after which the spare can go.
    Drawing::Blit(spare, worldPosTex, *worldPosDrawerMat, 1);
    RenderTexture::Release(spare);
}

void BloodPainterManager::CreateTargetBatch() {
    // Made once and refilled. The recorded buffers draw this same mesh, so the culled batch mode
    // can change its contents without recording them again.
    if (!curFrameRenderersBatch) curFrameRenderersBatch = CreateAsset<Mesh>();
    MeshData batch;
    for (const NeededRendererData* record : curFrameTargetRenderers) {
        if (!record->mesh) continue;
        // Each submesh is appended with its own transform and lightmap placement, so that one draw
        // call covers them all.
        for (int subMesh = 0; subMesh < record->mesh->Data().SubMeshCount(); ++subMesh)
            batch.Append(record->mesh->Data(), record->localToWorldMatrix, subMesh, record->lightmapScaleOffset);
    }
    // An empty list gives an empty mesh, which replaces the batch of the frame before.
    curFrameRenderersBatch->SetData(std::move(batch));
}

void BloodPainterManager::SetupPaintCmdBuffer() {
    const bool pingPong = bloodPaintMode == BloodPaintMode::PingPong;
    // Two are made whatever the mode, so a later switch to ping-pong finds both.
    if (paintCmdBuffer.empty())
        for (int index = 0; index < 2; ++index) paintCmdBuffer.push_back(std::make_unique<CommandBuffer>());
    for (int a = 0; a < (pingPong ? 2 : 1); ++a) {
        CommandBuffer& buffer = *paintCmdBuffer[a];
        // Drops the earlier recording, which refers to maps and a material that may be gone.
        buffer.Clear();
        buffer.SetName(fmt::format("Splat painter {}", a));
        const Ref<RenderTexture> target = paintTex[a];
        if (pingPong) {
            // Buffer 0 reads map 1 and writes map 0, and buffer 1 does the reverse, since a shader
            // should not sample the texture it is writing.
            const Ref<RenderTexture> previous = paintTex[1 - a];
            // The vertex modes write only the texels of the surfaces that they draw, and a culled one may leave
            // some out: those keep the previous map's blood rather than losing it.
            if (InMode(WorldPosMode::Texture)) {
                buffer.SetRenderTarget(target);
                buffer.ClearColor(paintTexClearColor);
            } else {
                buffer.Blit(previous, target);
            }
            buffer.SetGlobalTexture("_BloodMap", previous);
        }
        buffer.SetRenderTarget(target);
        if (InMode(WorldPosMode::Texture)) {
            buffer.Blit(splatTexture, target, paintMaterial);
        } else if (InMode(WorldPosMode::AllVerticesBatch) || InMode(WorldPosMode::CulledVerticesBatch)) {
            // Transforms and lightmap placements already went into the batch, so it is drawn with
            // scale 1 and offset 0.
            buffer.DrawMesh(curFrameRenderersBatch, {}, paintMaterial, 0, 0, LightmapBlock({1, 1, 0, 0}));
        } else {
            // Draws the targets one by one from the list as it stands now; in CulledVertices mode
            // the recording is therefore valid for one frame's splats.
            for (const NeededRendererData* record : curFrameTargetRenderers) {
                if (!record->mesh) continue;
                for (int subMesh = 0; subMesh < record->mesh->Data().SubMeshCount(); ++subMesh)
                    buffer.DrawMesh(record->mesh, record->localToWorldMatrix, paintMaterial, subMesh, 0,
                                    LightmapBlock(record->lightmapScaleOffset));
            }
        }
        // Once painted, the target becomes the map that surfaces read. Without this they would
        // stay on the previous one.
        buffer.SetGlobalTexture("_BloodMap", target);
    }
}

void BloodPainterManager::AddSplat(Vector3 point, Vector3 forward, Vector3 hitNormal) {
    // With unit vectors this is the cosine between the direction of flight and the normal: near 1
    // or -1 for a head-on hit, near 0 for a grazing one.
    const float d = Vector3::Dot(forward, hitNormal);
    Vector3 up;
    float aperture = 1;
    // In a head-on hit the flight has almost no part along the surface, and normalizing that
    // remainder would be unstable. An arbitrary direction on the surface is taken, from an axis
    // that is not itself close to the normal.
    if (std::abs(d) > 0.95f) {
        const Vector3 axis =
            std::abs(Vector3::Dot(hitNormal, Vector3::Right)) > 0.95f ? Vector3::Forward : Vector3::Right;
        up = Vector3::Cross(hitNormal, axis).Normalized();
    } else {
        // The part of the flight that runs along the surface, so that a slanting splat points the
        // way the blood was going.
        up = (forward - hitNormal * d).Normalized();
        const float sharp = std::pow(d, 16.0f);
        // Limits the random turn. At d = 0.5 the power is about 0.00002 and the aperture about
        // 0.05, or 9 degrees either way; at 0.95 it is about 0.44 and 0.47, or 84 degrees. Head-on
        // hits keep 1 and may turn fully.
        aperture = sharp + 0.05f * (1 - sharp);
    }
    // The projection looks into the surface, hence the reversed normal.
    AddSplat(point, -hitNormal, up, aperture);
}

BloodPainterManager::SplatInfo BloodPainterManager::MakeSplat(Vector3 point, Vector3 forward, Vector3 up,
                                                              float rotationAperture, float size, bool mirrored,
                                                              float angle, int channel) {
    (void)rotationAperture;
    const Vector3 n = -forward;
    const Vector3 side = Vector3::Cross(n, up).Normalized();
    // The floor keeps the divisions below from dividing by zero.
    const float scale = std::max(0.0001f, size), mirror = mirrored ? -1.0f : 1.0f;
    const Quaternion turn = Quaternion::AngleAxis(angle, n);
    const Vector3 across = turn * side, along = turn * up;
    Matrix4 matrix;
    const auto setRow = [&](int row, Vector3 axis) {
        for (int column = 0; column < 3; ++column) matrix(row, column) = axis[column];
        // Makes point the origin of the splat's own space, so the matrix leads from the world to
        // the splat.
        matrix(row, 3) = -Vector3::Dot(axis, point);
    };
    // Dividing by the scale maps size to 1: at size 2, a place 2 units across lands at 1, or at -1
    // if mirrored. The third row is unscaled, so it gives the distance from the surface in world
    // units.
    setRow(0, across * (mirror / scale));
    setRow(1, along / scale);
    setRow(2, n);
    // The last row is not needed for an affine transform and carries the channel of the splat
    // instead.
    for (int column = 0; column < 4; ++column) matrix(3, column) = splatIndices.at(channel)[column];

    Bounds bounds{point, {}};
    // The box is lopsided: the splat runs from 0.025 of its size behind the point to 0.975 ahead
    // of it, and reaches 0.5 into the surface but only 0.025 out of it. Culling tests targets
    // against this box.
    for (const Vector3 corner : {point - n * 0.5f, point + n * 0.025f, point + across * size, point - across * size,
                                 point + along * (0.975f * size), point - along * (0.025f * size)})
        bounds.Encapsulate(corner);
    return {matrix, bounds};
}

void BloodPainterManager::AddSplat(Vector3 point, Vector3 forward, Vector3 up, float rotationAperture) {
    // A full queue drops the new splat, so a burst cannot build up endless work.
    if (!instance || std::ssize(instance->splatQueue) >= MostSplats) return;
    RandomGenerator& random = instance->random;
    const float size = random.Range(instance->splatScale.x, instance->splatScale.y);
    const bool mirrored = random.Value() > 0.5f;
    // An aperture of 1 allows any angle, and 0.05 keeps the turn within 9 degrees.
    const float angle = random.Range(-180 * rotationAperture, 180 * rotationAperture);
    const int channel = random.Range(0, 4);
    instance->splatQueue.push_back(MakeSplat(point, forward, up, rotationAperture, size, mirrored, angle, channel));
}

void BloodPainterManager::OnLateFrame() {
    if (!readyToDraw) return;
    // Painting goes before a requested rebuild, so these splats are in the map that the rebuild
    // carries over.
    if (!splatQueue.empty()) PaintQueued();
    if (std::exchange(applyBloodConfigRequested, false)) ApplyBloodConfigInternal();
}

void BloodPainterManager::PaintQueued() {
    const bool culled = InMode(WorldPosMode::CulledVertices) || InMode(WorldPosMode::CulledVerticesBatch);
    // The rest waits: with 10 queued and 4 a frame, three frames paint 4, 4 and 2.
    const int count = std::min(static_cast<int>(splatsPerFrame), static_cast<int>(splatQueue.size()));
    for (int slot = 0; slot < MostSplats; ++slot) {
        if (slot >= count) {
            // The whole array is uploaded, so unused slots must be emptied or the splats of an
            // earlier frame would be painted again.
            splatTransforms[slot] = NoSplat();
            continue;
        }
        const SplatInfo splat = splatQueue.front();
        splatQueue.pop_front();
        splatTransforms[slot] = splat.invTransform;
        // Without culling the list already holds all targets and must stay as it is.
        if (!culled) continue;
        for (const NeededRendererData& record : targetRenderers)
            if (record.bounds.Intersects(splat.bounds) && std::ranges::count(curFrameTargetRenderers, &record) == 0)
                curFrameTargetRenderers.push_back(&record);
    }
    paintMaterial->SetMatrices(splatTransformsID, splatTransforms);
    // Refilling the shared mesh is enough here, since the recorded buffers draw it.
    if (InMode(WorldPosMode::CulledVerticesBatch)) CreateTargetBatch();
    // Here the draws themselves depend on the culled list, so the buffers have to be recorded
    // again each time.
    if (InMode(WorldPosMode::CulledVertices)) SetupPaintCmdBuffer();
    // Flipped before the run, because buffer n writes map n: the latest map is then the source,
    // and curBuffer names the newest one afterwards.
    if (bloodPaintMode == BloodPaintMode::PingPong) curBuffer = 1 - curBuffer;
    {
        const Drawing::Interlude keepTarget;
        paintCmdBuffer[curBuffer]->Execute();
    }
    // The next frame's splats hit other targets. The modes without culling keep their list, which
    // is filled only at setup.
    if (culled) curFrameTargetRenderers.clear();
}

void BloodPainterManager::SetBloodProperties() {
    Shader::Globals().SetColor("_BloodColor", _BloodColor);
    // The colour is global, but the splat texture belongs to the material and is lost when that is
    // replaced.
    if (splatTexture && paintMaterial) paintMaterial->SetTexture("_MainTex", splatTexture);
}

void BloodPainterManager::FillNotSupportedTextures() {
    const Ref<PixelTexture> fallback = CreateAsset<PixelTexture>();
    // A single texel of zeros stands for no blood wherever a surface samples it.
    fallback->SetPicture(Picture(1, 1, {0, 0, 0, 0}));
    fallback->SetName("BloodMap not supported");
    Shader::Globals().SetTexture("_WorldPosTex", fallback);
    Shader::Globals().SetTexture("_BloodMap", fallback);
}

void BloodPainterManager::ClearTex(Ref<RenderTexture> texture, Color clearColor) {
    const Drawing::Interlude keepTarget;
    CommandBuffer buffer;
    buffer.SetRenderTarget(texture);
    buffer.ClearColor(clearColor);
    buffer.Execute();
}

void BloodPainterManager::ClearPaintTextures() {
    // Clears both maps in ping-pong; otherwise old blood would return with the next flip.
    for (const Ref<RenderTexture> map : paintTex) ClearTex(map, paintTexClearColor);
}

void BloodPainterManager::TurnOn() {
    // Rebuilds before the keyword goes on, so that surfaces find the new maps.
    ApplyBloodConfigInternal();
    Shader::Globals().SetKeyword("BLOOD_ENABLED", true);
    Log::Info("[BloodSystem] Turn On");
}

void BloodPainterManager::TurnOff() {
    // Painting stops before the maps are cleared. The maps are kept, and a later TurnOn carries
    // their cleared contents over.
    readyToDraw = false;
    Shader::Globals().SetKeyword("BLOOD_ENABLED", false);
    ClearPaintTextures();
    Log::Info("[BloodSystem] Turn Off");
}

void BloodPainterManager::DebugResolution() const {
    // Reports the size of the map that exists, not the one requested, and 0 when there is none.
    Log::Info("[BloodSystem] Paint texture size: {}. WorldPosition texture downscale: {}",
              paintTex.empty() ? 0 : paintTex[0]->Width(), worldPosTexDownscale);
}

} // namespace Ombrial::GFX
