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

/// One sub-mesh of a renderer that goes into a batch.
struct Piece {
    const MeshRenderer* renderer;
    int subMesh;
};

BatchKey KeyOf(const MeshRenderer& renderer, int subMesh) {
    const Vector3 patch = renderer.WorldBounds().center / PatchSize;
    return {renderer.SharedMaterial(subMesh).GetHandle().slot, renderer.GetObject().Layer(), renderer.CastsShadows(),
            Math::FloorToInt(patch.x), Math::FloorToInt(patch.z)};
}

/// Sized to its pieces before they are appended, so that no vector grows with slack.
void Merge(Batch& batch, std::span<const Piece> pieces) {
    MeshData& merged = batch.mesh.Edit();
    size_t vertices = 0, indices = 0;
    for (const Piece& piece : pieces) {
        const MeshData& data = piece.renderer->GetMesh()->Data();
        vertices += data.vertices.size();
        indices += data.SubMesh(piece.subMesh).size();
    }
    merged.vertices.reserve(vertices);
    merged.indices.reserve(indices);
    for (const Piece& piece : pieces) {
        const MeshRenderer& renderer = *piece.renderer;
        merged.Append(renderer.GetMesh()->Data(), renderer.GetObject().LocalToWorld(), piece.subMesh,
                      renderer.LightmapScaleOffset());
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
    std::map<BatchKey, std::vector<Piece>> pieces;
    for (Renderer* renderer : Renderer::All()) {
        renderer->_batched = CanMerge(*renderer);
        if (!renderer->_batched) continue;
        const auto& meshRenderer = static_cast<const MeshRenderer&>(*renderer);
        for (int subMesh = 0; subMesh < renderer->MaterialCount(); ++subMesh)
            pieces[KeyOf(meshRenderer, subMesh)].push_back({&meshRenderer, subMesh});
    }
    // One batch at a time: on a device it is uploaded, and the program's copy goes, before the next is merged.
    const bool draws = RenderDevice::Current().Draws();
    for (const auto& [key, batchPieces] : pieces) {
        Batch& batch = batches[key];
        batch.material = batchPieces.front().renderer->SharedMaterial(batchPieces.front().subMesh);
        batch.mesh.KeepOnDeviceOnly();
        Merge(batch, batchPieces);
        if (draws) batch.mesh.OnDevice();
    }
    // What was merged is read from content again should it be needed, as by merging anew.
    if (draws)
        for (const auto& [key, batchPieces] : pieces)
            for (const Piece& piece : batchPieces) piece.renderer->GetMesh()->Forget();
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
