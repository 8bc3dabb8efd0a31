#pragma once
#include "engine/math/Matrix4.h"
#include "engine/math/Shapes.h"
#include "engine/render/FaceSet.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Material;
struct MeshData;

/// Whether every pass of its shader hides faces turned away from the eye, so that leaving them out changes nothing.
bool HidesBackFaces(const Material& material);

/// What it takes to tell, for each triangle of a mesh in some pose, whether it lies turned away from an eye or outside
/// the view: its plane and its box in the mesh's space, and the one bone that it follows. A software renderer shades
/// every corner of a triangle that it is sent before it finds the triangle turned away or out of view, and a
/// flat-shaded mesh shares few corners between faces.
class FacingFaces {
public:
    /// A face is left out only when the eye lies behind its plane, or the face outside the view, by more than this, in
    /// metres, plus a share of its distance, so that neither rounding nor the snapping of a face seen edge-on can make
    /// it show.
    static constexpr float TurnedAwayMargin = 0.01f;
    static constexpr float EdgeOnSlope = 0.001f;

    explicit FacingFaces(const MeshData& data);

    /// Sets `kept` to the triangles from the mesh's index `firstIndex` up to `endIndex` (whole triangles) that may
    /// show from `eye` through `viewProjection`. `bones` take the mesh to the world: each bone's matrix, or the pose
    /// alone for a mesh without bones. A face that follows more than one bone, or one whose matrix mirrors, is always
    /// kept.
    void Choose(int firstIndex, int endIndex, std::span<const Matrix4> bones, Vector3 eye,
                const Matrix4& viewProjection, FaceBits& kept) const;

private:
    static constexpr uint8_t AlwaysKept = 0xFF;

    /// Neighbouring faces of one sub-mesh that follow one bone.
    struct Run {
        Bounds box;
        int firstFace, faceCount;
        uint8_t bone;
    };

    /// `faceBones`: the bone that each face follows.
    void MeasureRuns(std::span<const Bounds> boxes, std::span<const uint8_t> faceBones,
                     std::span<const int> subMeshStarts);

    // Read in the order that a choice reads them.
    /// For each sub-mesh, its first face and its first run, so that a sub-mesh's runs are found without a search.
    std::vector<std::pair<int, int>> _subMeshRuns;
    std::vector<Run> _runs;
    /// For each bone, the box of the faces that follow it alone, in the mesh's space.
    std::vector<Bounds> _boneBoxes;
    Bounds _bounds;
    /// For each triangle: its unit normal and offset, and its box, in the mesh's space.
    FaceSet _faces;
};

} // namespace Engine
