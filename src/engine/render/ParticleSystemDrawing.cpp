#include "engine/render/ParticleSystem.h"

#include "engine/render/BuiltIn.h"

#include <algorithm>

namespace Engine {
namespace {

/// Writes a rectangle's four corners at `corners`, and at `indices` its two triangles, numbered from `first`.
void WriteRectangle(Vertex* corners, uint32_t* indices, uint32_t first, Vector3 center, Vector3 halfAcross,
                    Vector3 halfUp, uint32_t packed) {
    // The corner at (u, v) lies at center + halfAcross * (2u - 1) + halfUp * (2v - 1), summed in that order.
    const Vector3 left = center - halfAcross, right = center + halfAcross;
    corners[0] = {.position = left - halfUp, .color = packed, .uv = {0, 0}};
    corners[1] = {.position = left + halfUp, .color = packed, .uv = {0, 1}};
    corners[2] = {.position = right + halfUp, .color = packed, .uv = {1, 1}};
    corners[3] = {.position = right - halfUp, .color = packed, .uv = {1, 0}};
    constexpr std::array<uint32_t, 6> Triangles{0, 1, 2, 0, 2, 3};
    for (size_t corner = 0; corner < Triangles.size(); ++corner) indices[corner] = first + Triangles[corner];
}

/// A vertex's own colour times the particle's, as its packed bytes.
uint32_t Tinted(uint32_t own, Color color) {
    return (Color::FromBytes(own & 255, own >> 8 & 255, own >> 16 & 255, own >> 24) * color).Packed();
}

/// Writes the copy placed, and tinted by `color`, in one pass over its vertices, at `vertices` and `indices`,
/// numbered from `first`.
void WriteCopy(Vertex* vertices, uint32_t* indices, uint32_t first, const MeshData& original, const Matrix4& pose,
               Color color) {
    const Matrix4 normalPose = pose.Inverse().Transposed();
    // A model's vertices mostly share a few colours, in runs.
    uint32_t own = original.vertices.front().color, tinted = Tinted(own, color);
    for (const Vertex& from : original.vertices) {
        Vertex& vertex = *vertices++ = from;
        vertex.position = pose.TransformPoint(from.position);
        vertex.normal = normalPose.TransformVector(from.normal).Normalized();
        if (from.color != own) tinted = Tinted(own = from.color, color);
        vertex.color = tinted;
    }
    const std::span<uint32_t> written(indices, original.indices.size());
    std::ranges::transform(original.indices, written.begin(), [first](uint32_t index) { return first + index; });
    // A mirror image would be inside out.
    if (pose.Determinant() < 0) std::ranges::reverse(written);
}

} // namespace

Ref<Material> ParticleSystem::DefaultMaterial() const {
    return look == ParticleLook::Mesh ? Material::Default() : BuiltIn::FindMaterial("particle");
}

Bounds ParticleSystem::MeasureBounds() const {
    if (_particles.empty()) return {GetObject().Position()};
    Vector3 min = _particles.front().position, max = min;
    for (const Particle& particle : _particles) {
        float reach = particle.size * sizeOverLife.Evaluate(particle.age / particle.lifetime);
        if (look == ParticleLook::Streak) reach += particle.velocity.Length() * streakSeconds;
        min = Vector3::Min(min, particle.position - Vector3::One * reach);
        max = Vector3::Max(max, particle.position + Vector3::One * reach);
    }
    const Bounds bounds = Bounds::FromMinMax(min, max);
    return worldSpace ? bounds : bounds.Transformed(GetObject().LocalToWorld());
}

void ParticleSystem::WriteParticle(const Particle& particle, const Facing& facing, const MeshData* copied,
                                   Vertex* vertices, uint32_t* indices, uint32_t first) const {
    const float life = particle.age / particle.lifetime;
    const float half = particle.size * sizeOverLife.Evaluate(life) / 2;
    const Color color = particle.color * colorOverLife.Evaluate(life);
    const float sine = std::sin(particle.roll * Math::DegreesToRadians) * half;
    const float cosine = std::cos(particle.roll * Math::DegreesToRadians) * half;
    const auto writeSquare = [&](Vector3 right, Vector3 up) {
        WriteRectangle(vertices, indices, first, particle.position, right * cosine + up * sine,
                       up * cosine - right * sine, color.Packed());
    };

    switch (look) {
    case ParticleLook::Billboard: return writeSquare(facing.right, facing.up);
    case ParticleLook::Flat: return writeSquare(particle.rotation * Vector3::Right, particle.rotation * Vector3::Up);
    case ParticleLook::Streak: {
        // The tail never reaches back beyond where the particle started.
        const Vector3 way = particle.velocity * std::min(streakSeconds, particle.age);
        const Vector3 heading = particle.velocity.Normalized();
        const Vector3 side = Vector3::Cross(heading, facing.eye - particle.position).Normalized();
        return WriteRectangle(vertices, indices, first, particle.position - way / 2, way / 2 + heading * half,
                              side * half, color.Packed());
    }
    case ParticleLook::Mesh:
        const Quaternion rotation = particle.rotation * Quaternion::Euler(particle.roll, particle.roll * 0.6f, 0);
        if (copied)
            WriteCopy(vertices, indices, first, *copied,
                      Matrix4::Compose(particle.position, rotation, Vector3::One * 2 * half), color);
    }
}

void ParticleSystem::Submit(const View& view, DrawList& list) {
    if (_particles.empty()) return;
    const SceneObject& object = GetObject();
    Facing facing{view.eye, view.right, view.up};
    if (!worldSpace)
        facing = {object.InverseTransformPoint(view.eye), object.InverseTransformDirection(view.right),
                  object.InverseTransformDirection(view.up)};
    const MeshData* copied = look == ParticleLook::Mesh && mesh ? &mesh->Data() : nullptr;
    // A copy's indices come from the mesh copied, so they are checked on upload; a quad's are its own.
    MeshData& data = copied ? _drawn.Edit() : _drawn.EditWithOwnIndices();
    // A quad each, or a copy of the mesh, written in place over every vertex and index that the last frame left, so
    // that only room added is filled first; the memory stays from frame to frame.
    const bool drawsNone = look == ParticleLook::Mesh && (!copied || copied->vertices.empty());
    const size_t vertexCount = drawsNone ? 0 : copied ? copied->vertices.size() : 4;
    const size_t indexCount = drawsNone ? 0 : copied ? copied->indices.size() : 6;
    data.vertices.resize(_particles.size() * vertexCount);
    data.indices.resize(_particles.size() * indexCount);
    data.subMeshStarts.clear();
    data.bindPoses.clear();
    if (vertexCount > 0)
        for (size_t index = 0; index < _particles.size(); ++index)
            WriteParticle(_particles[index], facing, copied, data.vertices.data() + index * vertexCount,
                          data.indices.data() + index * indexCount, static_cast<uint32_t>(index * vertexCount));
    SubmitWithMaterials({.mesh = &_drawn, .pose = worldSpace ? Matrix4{} : object.LocalToWorld()}, view, list);
}

} // namespace Engine
