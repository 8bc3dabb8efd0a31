#include "engine/render/StaticBatches.h"

#include "engine/render/FaceSet.h"
#include "engine/render/FacingFaces.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <xmmintrin.h>

namespace Engine {
namespace {

/// Small enough for the frustum to leave much of an arena out, large enough for few draws.
constexpr float PatchSize = 16;
/// A patch's triangles are grouped by the square of this size that holds them and by the way they face, so that a
/// camera sends the driver only the groups in sight that face it. Smaller squares leave out more and cost more to test.
constexpr float ClusterSize = 4;
/// A face counts as turned away, or out of view, only when it is so by more than this, in metres, so that rounding
/// in the driver cannot show a face that was left out.
constexpr float TurnedAwayMargin = 0.01f;

struct BatchKey {
    uint32_t material;
    int layer;
    bool castsShadows;
    int patchX, patchZ;

    auto operator<=>(const BatchKey&) const = default;
};

/// Triangles of one square that face about one way; their box is kept apart (`Batch::clusterBounds`), as most
/// views read no more of a group than that.
struct Cluster {
    /// The least and the most of each axis of their faces' unit normals.
    Vector3 lowestNormal, highestNormal;
    int firstIndex = 0, indexCount = 0;

    /// Whether every face lies turned away from the eye (`away`), and whether every face lies turned to it
    /// (`toward`), by more than the margin.
    struct Turned {
        bool away, toward;
    };
    /// Over the box of corners and the box of normals, a face's distance in front of its plane lies between the sums
    /// for each axis of the least and of the largest product of the two ranges. The axes are worked out side by side;
    /// each lane keeps, as a plain search would, the first product in order that lies below, or above, all before it.
    Turned AllTurned(Vector3 eye, const Bounds& bounds) const {
        const auto lanes = [](Vector3 value) { return _mm_setr_ps(value.x, value.y, value.z, 0); };
        const __m128 centre = lanes(bounds.center), extents = lanes(bounds.extents), from = lanes(eye);
        const __m128 nearest = _mm_sub_ps(from, _mm_add_ps(centre, extents)),
                     farthest = _mm_sub_ps(from, _mm_sub_ps(centre, extents));
        const __m128 low = lanes(lowestNormal), high = lanes(highestNormal);
        const __m128 products[] = {_mm_mul_ps(low, nearest), _mm_mul_ps(low, farthest), _mm_mul_ps(high, nearest),
                                   _mm_mul_ps(high, farthest)};
        __m128 leastLanes = products[0], mostLanes = products[0];
        for (const __m128 product : std::span(products).subspan(1)) {
            leastLanes = _mm_min_ps(product, leastLanes);
            mostLanes = _mm_max_ps(product, mostLanes);
        }
        alignas(16) float leastOf[4], mostOf[4];
        _mm_store_ps(leastOf, leastLanes);
        _mm_store_ps(mostOf, mostLanes);
        float least = 0, most = 0;
        for (int axis = 0; axis < 3; ++axis) {
            least += leastOf[axis];
            most += mostOf[axis];
        }
        return {most<-TurnedAwayMargin, least> TurnedAwayMargin};
    }
};

/// The clusters of one square, which follow one another: a view that finds the square's box wholly beyond one of
/// its edges, or wholly inside some, settles that for each of them without asking.
struct Square {
    Bounds bounds;
    int firstCluster = 0, endCluster = 0;
};

/// The device holds all of a batch's indices, cluster by cluster, then room for as many again, where those of the
/// faces that a camera shows are written when they change.
struct Batch {
    Ref<Material> material;
    Mesh mesh;
    std::vector<uint32_t> indices;
    /// One for each triangle of `indices`: its unit normal and offset, and its box widened by the margin.
    FaceSet faces;
    std::vector<Square> squares;
    std::vector<Cluster> clusters;
    std::vector<Bounds> clusterBounds;
    /// The faces whose indices were last written to the room.
    FaceBits shown;
};

std::map<BatchKey, Batch> batches;
/// What a view's search reads of each batch, side by side and in the order of `batches`, whose entries stay in place
/// until they are merged anew.
struct Listed {
    Bounds bounds;
    int layer;
    bool castsShadows;
    Batch* batch;
};
std::vector<Listed> listed;
int version = 0;
int mergedVersion = 0;
/// The device on which no batch was found lost, since which none can be.
int checkedDevice = -1;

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

/// The six ways along the axes that a face can mostly look, and a seventh for faces with no area.
int FacingOf(Vector3 normal) {
    const Vector3 size = normal.Abs();
    if (size == Vector3::Zero) return 6;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    return 2 * axis + (normal[axis] > 0 ? 1 : 0);
}

/// Orders the merged triangles by cluster and measures each cluster.
void SortIntoClusters(Batch& batch) {
    MeshData& data = batch.mesh.Edit();
    struct Face {
        std::tuple<int, int, int> cluster;
        Vector3 normal;
        float offset;
        size_t first;
    };
    const auto corner = [&](const Face& face, size_t which) { return data.indices[face.first + which]; };
    const auto place = [&](const Face& face, size_t which) { return data.vertices[corner(face, which)].position; };
    std::vector<Face> faces;
    for (size_t first = 0; first + 2 < data.indices.size(); first += 3) {
        Face face{.first = first};
        const Vector3 a = place(face, 0), b = place(face, 1), c = place(face, 2), centre = (a + b + c) / 3;
        // Front corners run clockwise, which makes this point out of the front; none for a sliver.
        face.normal = Vector3::Cross(b - a, c - a).Normalized();
        face.offset = -Vector3::Dot(face.normal, a);
        face.cluster = {Math::FloorToInt(centre.x / ClusterSize), Math::FloorToInt(centre.z / ClusterSize),
                        FacingOf(face.normal)};
        faces.push_back(face);
    }
    // Stable, so that the faces of a cluster keep the order in which they were drawn.
    std::ranges::stable_sort(faces, {}, &Face::cluster);

    batch.indices.clear();
    batch.indices.reserve(faces.size() * 3);
    batch.faces.Clear();
    batch.faces.Reserve(faces.size());
    batch.squares.clear();
    batch.clusters.clear();
    batch.clusterBounds.clear();
    const auto squareOf = [](const Face& face) {
        return std::pair(std::get<0>(face.cluster), std::get<1>(face.cluster));
    };
    Vector3 lowest, highest, squareLowest, squareHighest;
    for (size_t face = 0; face < faces.size(); ++face) {
        if (face == 0 || squareOf(faces[face]) != squareOf(faces[face - 1])) {
            const int cluster = static_cast<int>(batch.clusters.size());
            batch.squares.push_back({.firstCluster = cluster, .endCluster = cluster});
            squareLowest = squareHighest = place(faces[face], 0);
        }
        if (face == 0 || faces[face].cluster != faces[face - 1].cluster) {
            ++batch.squares.back().endCluster;
            batch.clusters.push_back({.lowestNormal = faces[face].normal,
                                      .highestNormal = faces[face].normal,
                                      .firstIndex = static_cast<int>(batch.indices.size())});
            batch.clusterBounds.emplace_back();
            lowest = highest = place(faces[face], 0);
        }
        Cluster& cluster = batch.clusters.back();
        const Vector3 normal = faces[face].normal;
        const Vector4 plane{normal.x, normal.y, normal.z, faces[face].offset};
        cluster.lowestNormal = Vector3::Min(cluster.lowestNormal, faces[face].normal);
        cluster.highestNormal = Vector3::Max(cluster.highestNormal, faces[face].normal);
        Vector3 faceLowest = place(faces[face], 0), faceHighest = faceLowest;
        for (size_t which = 0; which < 3; ++which) {
            faceLowest = Vector3::Min(faceLowest, place(faces[face], which));
            faceHighest = Vector3::Max(faceHighest, place(faces[face], which));
            batch.indices.push_back(corner(faces[face], which));
        }
        const Vector3 margin = Vector3::One * TurnedAwayMargin;
        batch.faces.Add(plane, Bounds::FromMinMax(faceLowest - margin, faceHighest + margin));
        lowest = Vector3::Min(lowest, faceLowest);
        highest = Vector3::Max(highest, faceHighest);
        batch.clusterBounds.back() = Bounds::FromMinMax(lowest, highest);
        squareLowest = Vector3::Min(squareLowest, faceLowest);
        squareHighest = Vector3::Max(squareHighest, faceHighest);
        batch.squares.back().bounds = Bounds::FromMinMax(squareLowest, squareHighest);
        cluster.indexCount += 3;
    }
    data.indices = batch.indices;
    data.indices.insert(data.indices.end(), batch.indices.begin(), batch.indices.end());
}

/// The indices in the device's room for the faces that `view` shows; all of them when it shows each, and none
/// when it shows none. Faces are left out by cluster where a cluster's boxes decide, and one by one where they do
/// not, and those shown keep their order.
IndexRange Shown(Batch& batch, const Bounds& batchBounds, const View& view) {
    // Shared, as only the choice written stays with each batch; they only grow, as filling them anew would cost.
    static FaceBits chosen;
    static std::vector<uint32_t> room;
    const int faceCount = static_cast<int>(batch.indices.size() / 3);
    chosen.Reset(0, faceCount);
    // Of the others, every cluster of the batch lies inside.
    const unsigned batchPlanes = view.frustum.CrossableWithin(batchBounds);
    // Neighbouring groups asked the same questions are walked as one span, as each walk costs some setting up; what
    // every walk of the batch shares is laid out once, before the first.
    struct Span {
        int first = 0, end = 0;
        bool facing = false;
        unsigned planes = 0;
    } span;
    std::optional<FaceSet::Lens> lens;
    const auto walk = [&] {
        if (span.first == span.end) return;
        if (!lens)
            lens = batch.faces.Prepare(
                {.eye = view.eye, .margin = TurnedAwayMargin, .frustum = &view.frustum, .planes = batchPlanes});
        batch.faces.Choose(span.first, span.end, *lens, span.facing, span.planes, chosen);
    };
    const auto ask = [&](int index, unsigned planes) {
        const Bounds& bounds = batch.clusterBounds[index];
        const unsigned crossing = view.frustum.CrossingOrBeyond(bounds, planes);
        if (crossing == Frustum::Beyond) return;
        const Cluster& cluster = batch.clusters[index];
        const auto [allTurnedAway, allTurnedToEye] = cluster.AllTurned(view.eye, bounds);
        if (allTurnedAway) return;
        const int firstFace = cluster.firstIndex / 3, endFace = firstFace + cluster.indexCount / 3;
        if (allTurnedToEye && crossing == 0) {
            chosen.SetRange(firstFace, endFace);
            return;
        }
        if (span.end == firstFace && span.facing == !allTurnedToEye && span.planes == crossing) {
            span.end = endFace;
            return;
        }
        walk();
        span = {firstFace, endFace, !allTurnedToEye, crossing};
    };
    if (batchPlanes != Frustum::Beyond) {
        for (const Square& square : batch.squares) {
            const unsigned planes = view.frustum.CrossableWithin(square.bounds, batchPlanes);
            if (planes == Frustum::Beyond) continue;
            for (int index = square.firstCluster; index < square.endCluster; ++index) ask(index, planes);
        }
    }
    walk();
    const int count = 3 * chosen.Count(), all = static_cast<int>(batch.indices.size());
    if (count == all || count == 0) return {0, count};
    if (chosen != batch.shown) {
        if (room.size() < batch.indices.size()) room.resize(batch.indices.size());
        chosen.Copy(batch.indices.data(), room.data());
        batch.mesh.OnDevice(); // should it have been merged before there was a device
        batch.mesh.WriteUploadedIndices(all, std::span(room.data(), count));
        std::swap(chosen, batch.shown);
    }
    return {all, count};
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
    const int device = RenderDevice::Serial();
    const bool lost = std::exchange(checkedDevice, device) != device &&
                      std::ranges::any_of(batches, [](const auto& entry) { return entry.second.mesh.Lost(); });
    if (std::exchange(mergedVersion, version) == version && !lost) return;
    listed.clear();
    batches.clear();
    std::map<BatchKey, std::vector<Piece>> pieces;
    for (Renderer* renderer : Renderer::All()) {
        renderer->_batched = CanMerge(*renderer);
        renderer->Relist();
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
        SortIntoClusters(batch);
        if (draws) batch.mesh.OnDevice();
        listed.push_back({batch.mesh.GetBounds(), key.layer, key.castsShadows, &batch});
    }
    // What was merged is read from content again should it be needed, as by merging anew.
    if (draws)
        for (const auto& [key, batchPieces] : pieces)
            for (const Piece& piece : batchPieces) piece.renderer->GetMesh()->Forget();
}

void StaticBatches::Submit(const View& view, Pick pick, DrawList& list) {
    for (const auto& [bounds, layer, castsShadows, batchPointer] : listed) {
        if (!view.layers.Contains(layer) || (pick == Pick::ShadowCasters && !castsShadows)) continue;
        if (!view.frustum.Touches(bounds)) continue;
        Batch& batch = *batchPointer;
        if (!batch.material) continue;
        const int all = static_cast<int>(batch.indices.size());
        IndexRange indices{0, all};
        // The room for the indices in sight is on the device alone.
        if (pick == Pick::FacingEye && view.perspective && HidesBackFaces(*batch.material) &&
            RenderDevice::Current().Draws())
            indices = Shown(batch, bounds, view);
        if (indices.count == 0) continue;
        list.push_back({.mesh = &batch.mesh,
                        .indices = indices,
                        .material = batch.material.Get(),
                        .queue = RenderQueue::Scenery,
                        .distance = view.SortingDistance(bounds, RenderQueue::Scenery)});
    }
}

} // namespace Engine
