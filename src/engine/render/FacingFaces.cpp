#include "engine/render/FacingFaces.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/View.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <utility>

namespace Engine {
namespace {

/// Twice the area, in square metres, under which a triangle's normal is too uncertain to trust.
constexpr float SliverArea = 1e-8f;
/// Neighbouring faces of one bone are measured together in runs of up to this many, so that the faces of a run that
/// lies wholly in view, or wholly out of it, are not each tested against the view.
constexpr int FacesInRun = 32;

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
    /// The planes of the view that the whole mesh, and the faces of this bone, reach beyond in this bone's pose;
    /// `Frustum::Beyond` where all of the bone's faces lie beyond one.
    unsigned crossing = 0;
    bool usable = false;
};

/// Kept from call to call, as setting up so many views costs more than a model's choice. Drawing has one thread,
/// and this is read without asking whether it has been made.
constinit std::array<BoneView, MeshData::MostBones> boneViews{};

/// `boneBox`: the box of the faces that follow the bone, within `bounds`.
BoneView ViewOf(const Matrix4& bone, Vector3 eye, const Matrix4& viewProjection, const Bounds& bounds,
                const Bounds& boneBox) {
    if (bone.Determinant() <= 0) return {};
    const Matrix4 toMesh = bone.Inverse();
    // A distance in the world is at least its length in the mesh's space over how much the inverse stretches:
    // scaled back by that, a margin in metres is kept in any pose.
    const float farthest =
        (eye - bone.TransformPoint(bounds.center)).Length() + bounds.extents.Length() * Stretch(bone);
    const float margin = FacingFaces::TurnedAwayMargin + FacingFaces::EdgeOnSlope * farthest;
    const Frustum frustum(viewProjection * bone);
    const float meshMargin = margin * Stretch(toMesh);
    unsigned crossing = frustum.Crossing(bounds);
    // Each run's box, widened as the runs are, lies within the bone's: the planes that this finds it wholly inside
    // would find each run inside, and one that it lies beyond, each run beyond.
    if (crossing != 0) crossing = frustum.CrossableWithin(Widened(boneBox, meshMargin), crossing);
    return {toMesh.TransformPoint(eye), meshMargin, frustum, crossing, std::isfinite(margin)};
}

} // namespace

bool HidesBackFaces(const Material& material) {
    const Shader* shader = material.GetShader().Get();
    return shader && shader->HidesBackFaces();
}

FacingFaces::FacingFaces(const MeshData& data) {
    _bounds = data.MeasureBounds();
    const bool skinned = !data.bindPoses.empty();
    const size_t triangles = data.indices.size() / 3;
    std::vector<Bounds> boxes;
    boxes.reserve(triangles);
    _faces.Reserve(triangles);
    std::vector<uint8_t> faceBones;
    faceBones.reserve(triangles);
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
        boxes.push_back(Bounds::FromMinMax(Vector3::Min(Vector3::Min(a.position, b.position), c.position),
                                           Vector3::Max(Vector3::Max(a.position, b.position), c.position)));
        _faces.Add(Vector4::From(unit, -Vector3::Dot(unit, a.position)), boxes.back());
        faceBones.push_back(bone);
    }
    MeasureRuns(boxes, faceBones, data.subMeshStarts);
}

void FacingFaces::MeasureRuns(std::span<const Bounds> boxes, std::span<const uint8_t> faceBones,
                              std::span<const int> subMeshStarts) {
    const auto startsSubMesh = [&](int face) { return std::ranges::count(subMeshStarts, 3 * face) > 0; };
    for (int face = 0; face < static_cast<int>(faceBones.size()); ++face) {
        Run* run = _runs.empty() ? nullptr : &_runs.back();
        const bool startsOne = face == 0 || startsSubMesh(face);
        if (startsOne) _subMeshRuns.emplace_back(face, static_cast<int>(_runs.size()));
        if (!run || run->faceCount == FacesInRun || run->bone != faceBones[face] || startsOne) {
            _runs.push_back({boxes[face], face, 0, faceBones[face]});
            run = &_runs.back();
        }
        run->box.Encapsulate(boxes[face]);
        ++run->faceCount;
    }
    std::vector<bool> boxed;
    for (const Run& run : _runs) {
        if (run.bone == AlwaysKept) continue;
        if (run.bone >= _boneBoxes.size()) {
            _boneBoxes.resize(run.bone + 1);
            boxed.resize(run.bone + 1);
        }
        if (boxed[run.bone])
            _boneBoxes[run.bone].Encapsulate(run.box);
        else
            _boneBoxes[run.bone] = run.box;
        boxed[run.bone] = true;
    }
}

void FacingFaces::Choose(int firstIndex, int endIndex, std::span<const Matrix4> bones, Vector3 eye,
                         const Matrix4& viewProjection, FaceBits& kept) const {
    // Which of `boneViews` hold for this call.
    std::array<bool, MeshData::MostBones> seen{};
    const size_t boneCount = std::min<size_t>(bones.size(), MeshData::MostBones);
    const int firstFace = firstIndex / 3, endFace = endIndex / 3;
    kept.Reset(firstFace, endFace);
    const auto subMesh = std::ranges::find(_subMeshRuns, firstFace, &std::pair<int, int>::first);
    const auto first =
        subMesh != _subMeshRuns.end()
            ? _runs.begin() + subMesh->second
            : std::ranges::partition_point(_runs, [&](const Run& run) { return run.firstFace < firstFace; });
    // Neighbouring runs of one bone asked the same planes are walked as one span, as each walk costs some setting up.
    struct Span {
        int first = 0, end = 0, bone = -1;
        unsigned planes = 0;
    } span;
    const auto walk = [&] {
        if (span.first == span.end) return;
        const BoneView& view = boneViews[span.bone];
        // A face whose distance from the eye is not a number is left out, as it always has been.
        const FaceSet::Sight sight{.eye = view.eye,
                                   .margin = view.margin,
                                   .keepsUncertain = false,
                                   .frustum = &view.frustum,
                                   .planes = span.planes,
                                   .widen = view.margin};
        _faces.Choose(span.first, span.end, sight, kept);
    };
    for (const Run& run : std::ranges::subrange(first, _runs.end())) {
        if (run.firstFace >= endFace) break;
        const int runEnd = std::min(run.firstFace + run.faceCount, endFace);
        if (run.bone == AlwaysKept || run.bone >= boneCount) {
            kept.SetRange(run.firstFace, runEnd);
            continue;
        }
        if (!std::exchange(seen[run.bone], true))
            boneViews[run.bone] = ViewOf(bones[run.bone], eye, viewProjection, _bounds, _boneBoxes[run.bone]);
        const BoneView& view = boneViews[run.bone];
        if (!view.usable) {
            kept.SetRange(run.firstFace, runEnd);
            continue;
        }
        // The planes of the view that faces of this run may lie beyond.
        unsigned planes = 0;
        if (view.crossing != 0) {
            if (view.crossing == Frustum::Beyond) continue;
            planes = view.frustum.CrossingOrBeyond(Widened(run.box, view.margin), view.crossing);
            if (planes == Frustum::Beyond) continue;
        }
        if (span.end == run.firstFace && span.bone == run.bone && span.planes == planes) {
            span.end = runEnd;
            continue;
        }
        walk();
        span = {run.firstFace, runEnd, run.bone, planes};
    }
    walk();
}

} // namespace Engine
