#include "engine/render/StaticBatches.h"

#include "engine/render/MeshRenderer.h"

namespace Engine {
namespace {

/// Small enough for the frustum to leave much of an arena out, large enough for few draws.
constexpr float PatchSize = 16;

struct BatchKey {
    uint32_t material;
    int layer;
    bool castsShadows;
    int patchX, patchZ;

    auto operator<=>(const BatchKey&) const = default;
};

struct Batch {
    Ref<Material> material;
    Mesh mesh;
};

std::map<BatchKey, Batch> batches;
int version = 0;
int mergedVersion = 0;

void Merge(const MeshRenderer& renderer) {
    const MeshData& data = renderer.GetMesh()->Data();
    const Vector3 patch = renderer.WorldBounds().center / PatchSize;
    for (int subMesh = 0; subMesh < data.SubMeshCount(); ++subMesh) {
        const Ref<Material> material = renderer.SharedMaterial(subMesh);
        Batch& batch = batches[{material.GetHandle().slot, renderer.GetObject().Layer(), renderer.CastsShadows(),
                                Math::FloorToInt(patch.x), Math::FloorToInt(patch.z)}];
        batch.material = material;
        batch.mesh.KeepOnDeviceOnly();
        batch.mesh.Edit().Append(data, renderer.GetObject().LocalToWorld(), subMesh, renderer.LightmapScaleOffset());
    }
}

} // namespace

void StaticBatches::Invalidate() {
    ++version;
}

int StaticBatches::Version() {
    return version;
}

bool StaticBatches::CanMerge(const Renderer& renderer) {
    if (!renderer.GetObject().IsStatic() || typeid(renderer) != typeid(MeshRenderer)) return false;
    const Ref<Mesh> mesh = static_cast<const MeshRenderer&>(renderer).GetMesh();
    const bool hasOwnMaterial =
        std::ranges::any_of(renderer._ownMaterials, [](const auto& own) { return own != nullptr; });
    const bool isPlain = !renderer._changedSinceBatched && !hasOwnMaterial && renderer._overrides.IsEmpty() &&
                         !renderer._detailOrigin && renderer._order == 0;
    const auto isOpaque = [](Ref<Material> material) { return material && material->Queue() == RenderQueue::Opaque; };
    return isPlain && mesh && mesh->Data().SubMeshCount() == renderer.MaterialCount() &&
           std::ranges::all_of(renderer.SharedMaterials(), isOpaque);
}

void StaticBatches::Refresh() {
    // The merged meshes live on the device alone, so a new device needs them merged again.
    const bool lost = std::ranges::any_of(batches, [](const auto& entry) { return entry.second.mesh.Lost(); });
    if (std::exchange(mergedVersion, version) == version && !lost) return;
    batches.clear();
    for (Renderer* renderer : Renderer::All()) {
        renderer->_batched = CanMerge(*renderer);
        if (renderer->_batched) Merge(static_cast<MeshRenderer&>(*renderer));
    }
    // All at once, so that the program's copies go even of those not yet in sight.
    if (RenderDevice::Current().Draws())
        for (auto& [key, batch] : batches) batch.mesh.OnDevice();
}

void StaticBatches::Submit(const View& view, Pick pick, DrawList& list) {
    for (auto& [key, batch] : batches) {
        if (!view.layers.Contains(key.layer) || (pick == Pick::ShadowCasters && !key.castsShadows)) continue;
        const Bounds bounds = batch.mesh.GetBounds();
        if (!batch.material || !view.frustum.Touches(bounds)) continue;
        list.push_back({.mesh = &batch.mesh,
                        .material = batch.material.Get(),
                        .queue = RenderQueue::Scenery,
                        .distance = view.SortingDistance(bounds, RenderQueue::Scenery)});
    }
}

} // namespace Engine
