#include "engine/render/Mesh.h"

#include "base/Fields.h"
#include "base/JsonMapping.h"
#include "base/RefList.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/FacingFaces.h"
#include "engine/scene/Time.h"

#include <array>
#include <cstring>

namespace Engine {

namespace {

/// A sub-mesh of fewer indices is drawn whole: choosing its faces would cost more than the driver spares.
constexpr int FewestChosenIndices = 3 * 128;

/// Meshes read from content, and those with a copy on the device: what may be given back while idle.
RefList<Mesh>& Listed() {
    static auto& listed = *new RefList<Mesh>;
    return listed;
}

/// Whether an index names a vertex at or beyond `vertexCount`. Without an early way out, so that the compiler tests
/// several indices at once.
bool NamesBeyond(std::span<const uint32_t> indices, size_t vertexCount) {
    if (vertexCount > std::numeric_limits<uint32_t>::max()) return false;
    const auto limit = static_cast<uint32_t>(vertexCount);
    unsigned beyond = 0;
    for (const uint32_t index : indices) beyond |= index >= limit ? 1u : 0u;
    return beyond != 0;
}

Bounds BoundsOf(std::span<const Vertex> vertices) {
    if (vertices.empty()) return {};
    Vector3 min = vertices.front().position, max = min;
    for (const Vertex& vertex : vertices) {
        min = Vector3::Min(min, vertex.position);
        max = Vector3::Max(max, vertex.position);
    }
    return Bounds::FromMinMax(min, max);
}

/// Visits the vertices of a mesh in either form, without copying a packed one whole.
template <class Visit> void EachVertex(const Blob& packed, std::span<const Vertex> unpacked, Visit visit) {
    if (packed.bytes.empty()) {
        for (const Vertex& vertex : unpacked) visit(vertex);
        return;
    }
    Vertex vertex;
    for (size_t at = 0; at + sizeof(Vertex) <= packed.bytes.size(); at += sizeof(Vertex)) {
        std::memcpy(&vertex, packed.bytes.data() + at, sizeof(Vertex));
        visit(vertex);
    }
}

uint32_t keptBoundsVersion = 1;

void VoidKeptBounds() {
    if (++keptBoundsVersion == 0) keptBoundsVersion = 1;
}

template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameMesh(const MeshData& a, const MeshData& b) {
    return SameBytes(a.vertices, b.vertices) && SameBytes(a.indices, b.indices) &&
           SameBytes(a.subMeshStarts, b.subMeshStarts) && SameBytes(a.bindPoses, b.bindPoses);
}

} // namespace

DESCRIBE(Mesh, FIELDS(_vertices, _indices, _subMeshStarts, _bindPoses))

MeshData MeshData::Quad() {
    const auto corner = [](float u, float v) {
        return Vertex{.position = {u - 0.5f, v - 0.5f, 0}, .normal = Vector3::Back, .uv = {u, v}, .uv2 = {u, v}};
    };
    MeshData quad;
    quad.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
    return quad;
}

MeshData MeshData::Cube() {
    MeshData cube;
    for (const Vector3 turn : {Vector3{0, 0}, {0, 90}, {0, 180}, {0, 270}, {90, 0}, {270, 0}}) {
        const Quaternion rotation = Quaternion::Euler(turn);
        cube.Append(Quad(), Matrix4::Compose(rotation * Vector3::Back / 2, rotation));
    }
    return cube;
}

MeshData MeshData::Sphere(int slices, int stacks) {
    MeshData sphere;
    for (int stack = 0; stack <= stacks; ++stack) {
        for (int slice = 0; slice <= slices; ++slice) {
            const Vector2 uv{static_cast<float>(slice) / slices, static_cast<float>(stack) / stacks};
            const Vector3 normal = Quaternion::Euler(90 - 180 * uv.y, -360 * uv.x, 0) * Vector3::Forward;
            sphere.vertices.push_back({.position = normal / 2, .normal = normal, .uv = uv, .uv2 = uv});
            if (stack == stacks || slice == slices) continue;
            const uint32_t here = sphere.vertices.size() - 1, above = here + slices + 1;
            sphere.indices.insert(sphere.indices.end(), {here, above, above + 1, here, above + 1, here + 1});
        }
    }
    return sphere;
}

std::span<const uint32_t> MeshData::SubMesh(int index) const {
    const size_t start = index == 0 ? 0 : subMeshStarts.at(index - 1);
    const size_t end = index + 1 == SubMeshCount() ? indices.size() : subMeshStarts.at(index);
    if (start > end || end > indices.size()) throw Error(ErrorKind::OutOfRange, "A sub-mesh lies outside its mesh");
    return std::span(indices).subspan(start, end - start);
}

Bounds MeshData::MeasureBounds() const {
    return BoundsOf(vertices);
}

void MeshData::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const uint32_t first = vertices.size();
    // Copied first, as a corner may lie in this very list and move when it grows; then added one at a time, as a
    // list inserted goes through the general insertion, which costs more than the copies.
    const std::array corners{a, b, c, d};
    for (const Vertex& corner : corners) vertices.push_back(corner);
    for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + corner);
}

void MeshData::Append(const MeshData& other, const Matrix4& pose, std::optional<int> subMesh, Vector4 uv2Tiling) {
    const uint32_t first = vertices.size();
    const Matrix4 normalPose = pose.Inverse().Transposed();
    for (Vertex vertex : other.vertices) {
        vertex.position = pose.TransformPoint(vertex.position);
        vertex.normal = normalPose.TransformVector(vertex.normal).Normalized();
        vertex.uv2 = {vertex.uv2.x * uv2Tiling.x + uv2Tiling.z, vertex.uv2.y * uv2Tiling.y + uv2Tiling.w};
        vertices.push_back(vertex);
    }
    const size_t firstIndex = indices.size();
    for (const uint32_t index : subMesh ? other.SubMesh(*subMesh) : other.indices) indices.push_back(first + index);
    // A mirror image would be inside out.
    if (pose.Determinant() < 0) std::reverse(indices.begin() + firstIndex, indices.end());
}

void MeshData::RecalculateNormals() {
    for (Vertex& vertex : vertices) vertex.normal = Vector3::Zero;
    for (size_t first = 0; first + 2 < indices.size(); first += 3) {
        Vertex &a = vertices.at(indices[first]), &b = vertices.at(indices[first + 1]);
        Vertex& c = vertices.at(indices[first + 2]);
        const Vector3 normal =
            Vector3::Cross((b.position - a.position).Normalized(), (c.position - a.position).Normalized());
        for (Vertex* corner : {&a, &b, &c}) corner->normal += normal;
    }
    for (Vertex& vertex : vertices) vertex.normal = vertex.normal.Normalized();
}

void MeshData::Clear() {
    vertices.clear();
    indices.clear();
    subMeshStarts.clear();
    bindPoses.clear();
}

Json Mesh::Pack(const MeshData& data) {
    return Json::Object({{"vertices", ToJson(Blob::Of(data.vertices))},
                         {"indices", ToJson(Blob::Of(data.indices))},
                         {"subMeshStarts", ToJson(Blob::Of(data.subMeshStarts))},
                         {"bindPoses", ToJson(Blob::Of(data.bindPoses))}});
}

void Mesh::OnEnabled() {
    List();
    if (!RenderDevice::NeverDraws() || _shape) return;
    // Most meshes are only drawn, and a program that never draws asks them for their measures alone: one read from
    // content waits there until a collider or a hit test first asks for its shape.
    if (!Forget()) KeepShapeOnly();
}

void Mesh::KeepShapeOnly() const {
    Measure();
    _shape = Shape();
    // Swapped out, since assigning an empty string would keep its memory.
    for (Blob* stored : {&_vertices, &_indices, &_subMeshStarts, &_bindPoses}) std::exchange(*stored, {});
    _data = {};
}

void Mesh::Recall() const {
    _forgotten = false;
    AssetStore::Reread(const_cast<Mesh&>(*this));
    if (RenderDevice::NeverDraws()) KeepShapeOnly();
}

MeshShape Mesh::Shape() const {
    if (_forgotten) Recall();
    if (_shape) return *_shape;
    MeshShape shape;
    shape.corners.reserve(_vertices.bytes.empty() ? _data.vertices.size() : _vertices.bytes.size() / sizeof(Vertex));
    EachVertex(_vertices, _data.vertices, [&](const Vertex& vertex) { shape.corners.push_back(vertex.position); });
    if (_indices.bytes.empty()) {
        shape.indices.assign(_data.indices.begin(), _data.indices.end());
    } else {
        shape.indices.resize(_indices.bytes.size() / sizeof(uint32_t));
        std::memcpy(shape.indices.data(), _indices.bytes.data(), shape.indices.size() * sizeof(uint32_t));
    }
    return shape;
}

void Mesh::Unpack() const {
    _data = {.vertices = std::exchange(_vertices, {}).As<Vertex>(),
             .indices = std::exchange(_indices, {}).As<uint32_t>(),
             .subMeshStarts = std::exchange(_subMeshStarts, {}).As<int>(),
             .bindPoses = std::exchange(_bindPoses, {}).As<Matrix4>()};
}

const MeshData& Mesh::Data() const {
    // Reading content fills only the stored fields, which is what this holds of itself.
    // Read before it is written, as most calls find it false and a store would dirty a line that may be cold.
    if (_forgotten) Recall();
    if (!_vertices.bytes.empty()) Unpack();
    if (_data.vertices.empty() && _shape && !_shape->corners.empty()) {
        for (const Vector3 corner : _shape->corners) _data.vertices.push_back({.position = corner});
        _data.indices.assign(_shape->indices.begin(), _shape->indices.end());
    }
    return _data;
}

Mesh::~Mesh() {
    if (_boundsKept) VoidKeptBounds();
}

MeshData& Mesh::Edit() {
    Data();
    _edited = true;
    if (std::exchange(_boundsKept, false)) VoidKeptBounds();
    _uploadedIndices.reset();
    _shape.reset();
    _changed = true;
    _rangeCount = 0;
    _measures.reset();
    _facing.reset();
    _editedFrame = Time::FrameCount();
    _ownIndices = false;
    return _data;
}

MeshData& Mesh::EditWithOwnIndices() {
    MeshData& data = Edit();
    _ownIndices = true;
    return data;
}

bool Mesh::Exchange(MeshData& data) {
    // A mesh that keeps its triangles on the device alone has nothing here to compare with.
    if (!_deviceOnly && SameMesh(Data(), data)) return false;
    std::swap(Edit(), data);
    return true;
}

const Mesh::Measures& Mesh::Measure() const {
    if (_measures) return *_measures;
    // Packed vertices are read where they lie, so that a mesh that is never drawn stays packed and small.
    std::optional<Vector3> min, max;
    bool blended = false;
    EachVertex(_vertices, _data.vertices, [&](const Vertex& vertex) {
        min = min ? Vector3::Min(*min, vertex.position) : vertex.position;
        max = max ? Vector3::Max(*max, vertex.position) : vertex.position;
        blended = blended || vertex.weights.x < 1;
    });
    _measures = Measures{min ? Bounds::FromMinMax(*min, *max) : Bounds{}, blended};
    return *_measures;
}

Bounds Mesh::GetBounds() const {
    return Measure().bounds;
}

bool Mesh::BlendsBones() const {
    return Measure().blendsBones;
}

bool Mesh::KeepBounds() const {
    if (_edited) return false;
    _boundsKept = true;
    return true;
}

uint32_t Mesh::KeptBoundsVersion() {
    return keptBoundsVersion;
}

DeviceId Mesh::OnDevice() {
    _lastUsedFrame = Time::FrameCount();
    if (_geometry && !_changed) return _geometry.Id();
    if (Lost()) throw Error(ErrorKind::InvalidOperation, "Mesh '" + Name() + "' went with the device that held it");
    const MeshData& data = Data();
    if (!_ownIndices && NamesBeyond(data.indices, data.vertices.size()))
        throw Error(ErrorKind::OutOfRange, "Mesh '" + Name() + "' names a vertex that it does not have");

    RenderDevice& device = RenderDevice::Current();
    if (!_geometry) {
        _geometry = {device.CreateGeometry(), &RenderDevice::DestroyGeometry};
        List();
    }
    if (_hasRoom && !_deviceOnly) {
        // The room starts as a copy of the indices, which no choice is taken to match until it has been written.
        _roomHolds.assign(data.SubMeshCount(), {});
        std::vector<uint32_t> withRoom = data.indices;
        withRoom.insert(withRoom.end(), data.indices.begin(), data.indices.end());
        device.WriteGeometry(_geometry.Id(), data.vertices, withRoom);
    } else {
        device.WriteGeometry(_geometry.Id(), data.vertices, data.indices);
    }
    _changed = false;
    if (_deviceOnly) {
        Measure();
        _uploadedIndices = static_cast<int>(data.indices.size());
        _uploadedVertices = static_cast<int>(data.vertices.size());
        // Swapped out, since clearing would keep the memory.
        std::exchange(_data.vertices, {});
        std::exchange(_data.indices, {});
    }
    KeepRanges();
    return _geometry.Id();
}

void Mesh::KeepRanges() {
    const int whole = _data.SubMeshCount();
    _subMeshCount = whole <= std::numeric_limits<uint16_t>::max() ? static_cast<uint16_t>(whole) : 0;
    const int count = std::min<int>(whole, _ranges.size());
    const int indices = _uploadedIndices.value_or(static_cast<int>(_data.indices.size()));
    int start = 0, kept = 0;
    for (; kept < count; ++kept) {
        const int end = kept + 1 == _data.SubMeshCount() ? indices : _data.subMeshStarts[kept];
        // One that lies outside the mesh is left to the whole search, which tells of it.
        if (end < start || end > indices) break;
        _ranges[kept] = {start, end - start};
        start = end;
    }
    _rangeCount = static_cast<uint8_t>(kept);
}

void Mesh::List() {
    if (!std::exchange(_listed, true)) Listed().Add(*this);
}

bool Mesh::Forget() {
    const bool held = !_vertices.bytes.empty() || !_data.vertices.empty();
    if (_forgotten || _edited || _geometry || _deviceOnly || _shape || !held || !AssetStore::IsStored(*this))
        return false;
    Measure();
    // Swapped out, since clearing would keep the memory.
    for (Blob* packed : {&_vertices, &_indices, &_subMeshStarts, &_bindPoses}) std::exchange(*packed, {});
    std::exchange(_data, {});
    _forgotten = true;
    return true;
}

int Mesh::ReleaseIdle(int idleFrames) {
    int released = 0;
    Listed().Filter([&](Mesh& mesh) {
        if (mesh._deviceOnly) return mesh._listed = false;
        if (Time::FrameCount() - mesh._lastUsedFrame < idleFrames) return true;
        const bool wasOnDevice = static_cast<bool>(mesh._geometry);
        mesh._geometry = {};
        mesh._changed = true;
        mesh._rangeCount = 0;
        // Made again should it be drawn again.
        mesh._facing.reset();
        std::exchange(mesh._roomHolds, {});
        released += mesh.Forget() || wasOnDevice;
        return true;
    });
    return released;
}

void Mesh::WriteIndices(int firstIndex, std::span<const uint32_t> indices) {
    if (NamesBeyond(indices, _uploadedVertices))
        throw Error(ErrorKind::OutOfRange, "Mesh '" + Name() + "' names a vertex that it does not have");
    WriteUploadedIndices(firstIndex, indices);
}

void Mesh::WriteUploadedIndices(int firstIndex, std::span<const uint32_t> indices) {
    if (!_uploadedIndices || !_geometry || _changed)
        throw Error(ErrorKind::InvalidOperation, "Mesh '" + Name() + "' does not live on the device alone");
    if (firstIndex < 0 || firstIndex + static_cast<int>(indices.size()) > *_uploadedIndices)
        throw Error(ErrorKind::OutOfRange, "Mesh '" + Name() + "' has no room for those indices");
    RenderDevice::Current().WriteIndices(_geometry.Id(), firstIndex, indices);
}

IndexRange Mesh::SubMeshRange(int index) const {
    if (index >= 0 && index < _rangeCount) return _ranges[index];
    const MeshData& data = Data();
    if (!_uploadedIndices) {
        const std::span<const uint32_t> indices = data.SubMesh(index);
        return {static_cast<int>(indices.data() - data.indices.data()), static_cast<int>(indices.size())};
    }
    const int start = index == 0 ? 0 : data.subMeshStarts.at(index - 1);
    const int end = index + 1 == data.SubMeshCount() ? *_uploadedIndices : data.subMeshStarts.at(index);
    return {start, end - start};
}

IndexRange Mesh::InSight(int subMesh, IndexRange whole, std::span<const Matrix4> bones, Vector3 eye,
                         const Matrix4& viewProjection) {
    // One changed in this frame, such as a mesh that moves its vertices, may change in every frame, and measuring
    // its faces anew each time would cost more than it spares.
    if (_deviceOnly || whole.count < FewestChosenIndices || _editedFrame == Time::FrameCount()) return whole;
    if (!_facing) _facing = std::make_shared<const FacingFaces>(Data());
    // Shared, as one choice is written before the next is made.
    static FaceBits chosen;
    _facing->Choose(whole.first, whole.first + whole.count, bones, eye, viewProjection, chosen);
    const int count = 3 * chosen.Count();
    if (count == whole.count || count == 0) return {whole.first, count};
    return Show(subMesh, whole, chosen, count);
}

IndexRange Mesh::Show(int subMesh, IndexRange whole, FaceBits& chosen, int count) {
    if (!std::exchange(_hasRoom, true)) {
        _changed = true;
        _rangeCount = 0;
    }
    OnDevice();
    const int room = static_cast<int>(_data.indices.size()) + whole.first;
    FaceBits& held = _roomHolds.at(subMesh);
    if (chosen != held) {
        // Shared, and only grows, as filling it anew would cost.
        static std::vector<uint32_t> indices;
        if (indices.size() < static_cast<size_t>(whole.count)) indices.resize(whole.count);
        chosen.Copy(_data.indices.data() + whole.first, indices.data());
        RenderDevice::Current().WriteIndices(_geometry.Id(), room, std::span(indices.data(), count));
        std::swap(held, chosen);
    }
    return {room, count};
}

bool Mesh::Lost() const {
    return _uploadedIndices && !_geometry;
}

} // namespace Engine
