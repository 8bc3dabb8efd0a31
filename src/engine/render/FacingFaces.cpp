#include "engine/render/FacingFaces.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/View.h"

#include <cmath>

namespace Engine {
namespace {

/// Twice the area, in square metres, under which a triangle's normal is too uncertain to trust.
constexpr float SliverArea = 1e-8f;

/// An upper bound of how much the matrix stretches any direction: the square root of the sum of the squares of its
/// turning part.
float Stretch(const Matrix4& matrix) {
    float sum = 0;
    for (int column = 0; column < 3; ++column) sum += matrix.columns[column].Xyz().SquaredLength();
    return std::sqrt(sum);
}

Bounds Widened(const Bounds& box, float margin) {
    return {box.center, box.extents + Vector3::One * margin};
}

/// Where a bone's faces are seen from, in their own space, and by how much, there, a face must lie behind the eye or
/// outside the view to be left out.
struct BoneView {
    Vector3 eye;
    float margin = 0;
    Frustum frustum;
    /// The planes of the view that the whole mesh reaches beyond in this bone's pose.
    unsigned crossing = 0;
    bool usable = false;
};

BoneView ViewOf(const Matrix4& bone, Vector3 eye, const Matrix4& viewProjection, const Bounds& bounds) {
    if (bone.Determinant() <= 0) return {};
    const Matrix4 toMesh = bone.Inverse();
    // A distance in the world is at least its length in the mesh's space over how much the inverse stretches:
    // scaled back by that, a margin in metres is kept in any pose.
    const float farthest =
        (eye - bone.TransformPoint(bounds.center)).Length() + bounds.extents.Length() * Stretch(bone);
    const float margin = FacingFaces::TurnedAwayMargin + FacingFaces::EdgeOnSlope * farthest;
    const Frustum frustum(viewProjection * bone);
    return {toMesh.TransformPoint(eye), margin * Stretch(toMesh), frustum, frustum.Crossing(bounds),
            std::isfinite(margin)};
}

} // namespace

bool HidesBackFaces(const Material& material) {
    const Shader* shader = material.GetShader().Get();
    if (!shader) return false;
    for (int pass = 0; pass < shader->PassCount(); ++pass)
        if (shader->PassState(pass).cull != CullMode::Back) return false;
    return true;
}

FacingFaces::FacingFaces(const MeshData& data) {
    _bounds = data.MeasureBounds();
    const bool skinned = !data.bindPoses.empty();
    const size_t triangles = data.indices.size() / 3;
    _planes.reserve(triangles);
    _boxes.reserve(triangles);
    _bones.reserve(triangles);
    for (size_t first = 0; first + 2 < data.indices.size(); first += 3) {
        const Vertex &a = data.vertices.at(data.indices[first]), &b = data.vertices.at(data.indices[first + 1]),
                     &c = data.vertices.at(data.indices[first + 2]);
        // Front corners run clockwise, which makes this point out of the front.
        const Vector3 normal = Vector3::Cross(b.position - a.position, c.position - a.position);
        const float area = normal.Length();
        uint8_t bone = 0;
        if (skinned) {
            const auto followsOne = [&](const Vertex& corner) {
                return corner.weights.x == 1 && corner.bones[0] == a.bones[0];
            };
            bone = followsOne(a) && followsOne(b) && followsOne(c) ? a.bones[0] : AlwaysKept;
        }
        if (!(area > SliverArea)) bone = AlwaysKept;
        const Vector3 unit = bone == AlwaysKept ? Vector3::Zero : normal / area;
        _planes.push_back(Vector4::From(unit, -Vector3::Dot(unit, a.position)));
        _boxes.push_back(Bounds::FromMinMax(Vector3::Min(Vector3::Min(a.position, b.position), c.position),
                                            Vector3::Max(Vector3::Max(a.position, b.position), c.position)));
        _bones.push_back(bone);
    }
}

void FacingFaces::Choose(int firstIndex, std::span<const uint32_t> indices, std::span<const Matrix4> bones, Vector3 eye,
                         const Matrix4& viewProjection, std::vector<uint32_t>& chosen) const {
    std::array<BoneView, MeshData::MostBones> views;
    std::array<bool, MeshData::MostBones> seen{};
    const size_t boneCount = std::min<size_t>(bones.size(), MeshData::MostBones);
    const int firstFace = firstIndex / 3;
    for (size_t first = 0; first + 2 < indices.size(); first += 3) {
        const size_t face = firstFace + first / 3;
        const uint8_t bone = _bones[face];
        bool kept = bone == AlwaysKept || bone >= boneCount;
        if (!kept) {
            if (!seen[bone]) {
                views[bone] = ViewOf(bones[bone], eye, viewProjection, _bounds);
                seen[bone] = true;
            }
            const BoneView& view = views[bone];
            const Vector4& plane = _planes[face];
            kept = !view.usable ||
                   (plane.x * view.eye.x + plane.y * view.eye.y + plane.z * view.eye.z + plane.w >= -view.margin &&
                    (view.crossing == 0 || view.frustum.Touches(Widened(_boxes[face], view.margin), view.crossing)));
        }
        if (kept) chosen.insert(chosen.end(), indices.begin() + first, indices.begin() + first + 3);
    }
}

} // namespace Engine
