#pragma once
#include "engine/assets/Blob.h"
#include "engine/assets/DataAsset.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Shapes.h"
#include "engine/render/FaceSet.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

class FacingFaces;

/// Triangles whose front corners run clockwise.
struct MeshData {
    static constexpr int MostBones = 64;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    /// Where in `indices` each sub-mesh after the first begins. A renderer draws each with a material of its own.
    std::vector<int> subMeshStarts;
    /// For each bone, from the mesh's space to the bone's in the rest pose.
    std::vector<Matrix4> bindPoses;

    /// From -0.5 to 0.5 in x and y, facing -z, as a camera that looks along z sees it.
    static MeshData Quad();
    /// One unit across.
    static MeshData Cube();
    static MeshData Sphere(int slices = 24, int stacks = 16);

    int SubMeshCount() const { return static_cast<int>(subMeshStarts.size()) + 1; }
    std::span<const uint32_t> SubMesh(int index) const;
    Bounds MeasureBounds() const;

    /// Corners in clockwise order.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    /// Adds another mesh, or one sub-mesh of it, to the last sub-mesh. `uv2Tiling` is a scale (xy) and an offset (zw).
    void Append(const MeshData& other, const Matrix4& pose, std::optional<int> subMesh = std::nullopt,
                Vector4 uv2Tiling = {1, 1, 0, 0});
    /// Averages the faces that share each vertex.
    void RecalculateNormals();
    /// Keeps the memory.
    void Clear();
};

/// What a collider or a hit test needs of a mesh: where its corners are and how they make triangles.
struct MeshShape {
    std::vector<Vector3> corners;
    std::vector<int> indices;
};

class Mesh final : public DataAsset {
    DESCRIBED(Mesh)

public:
    Mesh() = default;
    explicit Mesh(MeshData data) : _data(std::move(data)) {}
    ~Mesh() override;
    /// The fields of a packed mesh, for a builder's `AddAsset(path, "Mesh", ...)`.
    static Json Pack(const MeshData& data);
    /// Where `RenderDevice::NeverDraws`, keeps only its measures, and its shape once that is asked for; `Data` then has
    /// positions alone.
    void OnEnabled() override;

    const MeshData& Data() const;
    /// A copy, read without unpacking a packed mesh.
    MeshShape Shape() const;
    /// The bounds and the device's copy follow by themselves; do not keep the reference.
    MeshData& Edit();
    /// As `Edit`, for a maker whose every index names one of the vertices that it adds, as `MeshData::AddQuad` does:
    /// the upload checks the indices of every other mesh, read from content or made elsewhere, but not these.
    MeshData& EditWithOwnIndices();
    void SetData(MeshData data) { Edit() = std::move(data); }
    /// Takes `data` where it differs from what this holds, and hands back the storage it held in `data`, for the next
    /// fill; the same triangles keep the device's copy as it is. Whether it changed.
    bool Exchange(MeshData& data);
    Bounds GetBounds() const;
    bool BlendsBones() const;
    /// For a holder that keeps a box worked out from `GetBounds`: whether it may, as a mesh changed in the program is
    /// taken to change again. From then on, changing or destroying this mesh grows `KeptBoundsVersion`.
    bool KeepBounds() const;
    /// Grows whenever a mesh whose bounds are kept changes: what was kept before is to be measured again. Never 0.
    static uint32_t KeptBoundsVersion();

    /// `Data().SubMeshCount()`, told from what its upload kept where it can, so that a draw need not read the
    /// program's copy.
    int SubMeshCount() const { return _rangeCount > 0 && _subMeshCount > 0 ? _subMeshCount : Data().SubMeshCount(); }
    /// Where a sub-mesh lies among the indices.
    IndexRange SubMeshRange(int index) const;
    /// Those triangles of a sub-mesh, whose range is `whole`, that may show from `eye` through `viewProjection` where
    /// `bones` take the mesh to the world (see `FacingFaces`), in their order: written on the device after the mesh's
    /// own indices, where they stay until the sub-mesh is next chosen so. The whole sub-mesh where it is too small for
    /// the choice to pay, or changed in this frame.
    IndexRange InSight(int subMesh, IndexRange whole, std::span<const Matrix4> bones, Vector3 eye,
                       const Matrix4& viewProjection);

    /// Uploads what has changed.
    DeviceId OnDevice();
    /// Whether `OnDevice` has anything to upload.
    bool WaitsForUpload() const { return !_geometry || _changed; }
    /// Gives back what the meshes that no draw has used for `idleFrames` frames hold, such as the menus' models and
    /// those of heroes that are not in a match: their device copies, and the program's copies of those read from
    /// content (see `Forget`). Each is read and uploaded again when next needed. Those on the device alone stay.
    static int ReleaseIdle(int idleFrames);
    /// From its next upload on, its vertices and indices live on the device alone, and `Data` keeps only the sub-mesh
    /// starts: for meshes built in the program that nothing reads back.
    void KeepOnDeviceOnly() { _deviceOnly = true; }
    /// Overwrites some of the indices that went to the device, from `firstIndex`, of a mesh that lives there alone.
    void WriteIndices(int firstIndex, std::span<const uint32_t> indices);
    /// The same for indices that this mesh uploaded itself, such as some of its own faces, which the upload checked:
    /// only their place is checked.
    void WriteUploadedIndices(int firstIndex, std::span<const uint32_t> indices);
    /// It kept its triangles on a device alone, and that device has been replaced.
    bool Lost() const;
    /// For one read from content that is not drawn itself, such as one whose triangles merged scenery has taken
    /// over: drops the program's copy, which is read from content again when next needed. One with a device copy, made
    /// in the program or changed since it was read keeps it. Whether it let go of anything.
    bool Forget();

private:
    struct Measures {
        Bounds bounds;
        bool blendsBones;
    };

    void Unpack() const;
    /// Drops all but the positions and the triangles, and measures.
    void KeepShapeOnly() const;
    /// Reads again from content what `Forget` let go.
    void Recall() const;
    void List();
    /// Keeps the ranges of the first sub-meshes as they were uploaded.
    void KeepRanges();
    /// Writes the indices of the faces of a sub-mesh that `InSight` chose in its room, unless it holds them. `count`:
    /// how many indices they have.
    IndexRange Show(int subMesh, IndexRange whole, FaceBits& chosen, int count);
    const Measures& Measure() const;

    // What each draw reads comes first, so that a mesh which the last frame's drawing left cold costs few reads: the
    // first line of the cache holds what every draw reads, the next what choosing faces and a few sub-meshes read.
    DeviceResource _geometry;
    /// Made when first needed, and shared by copies.
    std::shared_ptr<const FacingFaces> _facing;
    bool _changed = true;
    bool _deviceOnly = false;
    /// Whether the device holds room for chosen faces after the indices, as many again.
    bool _hasRoom = false;
    /// How many of the sub-meshes' ranges `_ranges` holds, as uploaded; none while it is to be uploaded again.
    uint8_t _rangeCount = 0;
    /// How many sub-meshes it had when those ranges were kept; 0 where there were too many to hold.
    uint16_t _subMeshCount = 0;
    int _editedFrame = -1;
    int _lastUsedFrame = 0;
    /// The first sub-meshes' ranges among the indices on the device.
    std::array<IndexRange, 4> _ranges{};
    /// Which faces of each sub-mesh the device holds in its room (see `_hasRoom`), at the sub-mesh's own place (none
    /// known where empty).
    std::vector<FaceBits> _roomHolds;
    bool _ownIndices = false;
    /// Its triangles wait in content until they are next needed.
    mutable bool _forgotten = false;
    /// Changed since it was read, so that content no longer holds what it holds.
    bool _edited = false;
    /// A holder keeps a box worked out from its bounds (see `KeepBounds`).
    mutable bool _boundsKept = false;
    bool _listed = false;
    /// How many indices and vertices went to the device, once the program's copy has gone.
    std::optional<int> _uploadedIndices;
    int _uploadedVertices = 0;
    mutable std::optional<Measures> _measures;
    // The stored form, emptied once unpacked. A pack tool reads meshes on which no hook has run, so that is lazy.
    mutable Blob _vertices, _indices, _subMeshStarts, _bindPoses;

    mutable MeshData _data;
    /// Instead of all of `_data`, where only shapes are kept.
    mutable std::optional<MeshShape> _shape;
};

} // namespace Engine
