/*
 * Draws a mesh at its object's pose, either rigidly or bent by bones. Both kinds measure bounds in
 * the world and submit the mesh with their materials. The skinned kind first has `PoseBones` fill
 * `_boneMatrices`, which drawing and `Bake` share and each refills before reading.
 */
#include "engine/render/MeshRenderer.h"

#include "base/Fields.h"

namespace Engine {

DESCRIBE(MeshRenderer, OPTIONAL(_mesh))
DESCRIBE(SkinnedMeshRenderer, FIELDS(_bones))

void MeshRenderer::SetMesh(Ref<Mesh> mesh) {
    _mesh = mesh;
    LeaveBatch();
    ForgetBounds();
}

Bounds MeshRenderer::MeasureBounds() const {
    return (_mesh ? _mesh->GetBounds() : Bounds{}).Transformed(GetObject().LocalToWorld());
}

bool MeshRenderer::KeepsBounds() const {
    // Without a mesh the box depends on nothing that could change unseen; with one, the mesh
    // refuses once it has been edited.
    return !_mesh || _mesh->KeepBounds();
}

void MeshRenderer::OnPoseChanged() {
    ForgetBounds();
}

void MeshRenderer::Submit(const View& view, DrawList& list) {
    if (_mesh) SubmitWithMaterials({.mesh = _mesh.Get(), .pose = GetObject().LocalToWorld()}, view, list);
}

// Boxes the joints where they stand now, since an animated skeleton may leave the rest pose far
// behind. Empty bones are skipped, and with none left the rest box serves.
Bounds SkinnedMeshRenderer::MeasureBounds() const {
    const Bounds atRest = MeshRenderer::MeasureBounds();
    std::optional<Bounds> skeleton;
    for (const Ref<SceneObject>& bone : _bones) {
        const SceneObject* object = bone.Get();
        if (!object) continue;
        const Vector3 joint = object->Position();
        // What `Bounds::Encapsulate` works out, to the bit, without a call for each bone.
        if (skeleton)
            *skeleton = Bounds::FromMinMax(Vector3::Min(skeleton->Min(), joint - Vector3::Zero),
                                           Vector3::Max(skeleton->Max(), joint + Vector3::Zero));
        else
            skeleton = Bounds{joint};
    }
    if (!skeleton) return atRest;
    // Flesh, armour and props reach beyond the joints.
    return {skeleton->center, skeleton->extents + Vector3::One * atRest.extents.Length() * 0.6f};
}

// Needs a mesh. Makes one matrix for each bind pose, up to `MostBones`.
void SkinnedMeshRenderer::PoseBones() const {
    const std::vector<Matrix4>& bindPoses = GetMesh()->Data().bindPoses;
    _boneMatrices.resize(std::min<size_t>(bindPoses.size(), MeshData::MostBones));
    for (size_t index = 0; index < _boneMatrices.size(); ++index) {
        const bool hasBone = index < _bones.size() && _bones[index];
        // The bind pose applies first, taking a vertex into the bone's space, and the bone then
        // takes it to the world. A missing bone leaves its vertices rigid with the object.
        _boneMatrices[index] = hasBone ? _bones[index]->LocalToWorld() * bindPoses[index] : GetObject().LocalToWorld();
    }
}

void SkinnedMeshRenderer::Submit(const View& view, DrawList& list) {
    if (!GetMesh()) return;
    PoseBones();
    SubmitWithMaterials({.mesh = GetMesh().Get(), .pose = GetObject().LocalToWorld(), .bones = _boneMatrices}, view,
                        list);
}

MeshData SkinnedMeshRenderer::Bake() const {
    MeshData baked = GetMesh()->Data();
    if (baked.bindPoses.empty()) return baked;
    PoseBones();
    const Matrix4 toLocal = GetObject().WorldToLocal();
    for (Vertex& vertex : baked.vertices) {
        Vector3 position, normal;
        for (int slot = 0; slot < 4; ++slot) {
            // Throws for a vertex that names a bone beyond the matrices, even where its weight is
            // 0.
            const Matrix4& bone = _boneMatrices.at(vertex.bones[slot]);
            position += bone.TransformPoint(vertex.position) * vertex.weights[slot];
            normal += bone.TransformVector(vertex.normal) * vertex.weights[slot];
        }
        // The matrices lead to the world, so the blend is brought back to the object's space.
        vertex.position = toLocal.TransformPoint(position);
        vertex.normal = toLocal.TransformVector(normal).Normalized();
    }
    // The pose is now in the vertices, and baking the result again would return it unchanged.
    baked.bindPoses.clear();
    return baked;
}

} // namespace Engine
