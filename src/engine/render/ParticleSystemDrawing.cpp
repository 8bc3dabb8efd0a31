#include "engine/render/ParticleSystem.h"

#include "engine/render/BuiltIn.h"

namespace Engine {
namespace {

/// Each corner is made where it stays in the list, the quad's own indices after them.
void AddRectangle(MeshData& data, Vector3 center, Vector3 halfAcross, Vector3 halfUp, Color color) {
    const auto first = static_cast<uint32_t>(data.vertices.size());
    const uint32_t packed = color.Packed();
    for (const auto [u, v] : {std::pair{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}})
        data.vertices.emplace_back(center + halfAcross * (2 * u - 1) + halfUp * (2 * v - 1), Vector3::Up, packed,
                                   Vector2{u, v});
    for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) data.indices.push_back(first + corner);
}

/// A vertex's own colour times the particle's, as its packed bytes.
uint32_t Tinted(uint32_t own, Color color) {
    return (Color::FromBytes(own & 255, own >> 8 & 255, own >> 16 & 255, own >> 24) * color).Packed();
}

/// The copy placed, and tinted by `color`, in one pass over its vertices.
void AddCopy(MeshData& data, const MeshData& original, const Matrix4& pose, Color color) {
    if (original.vertices.empty()) return;
    const auto first = static_cast<uint32_t>(data.vertices.size());
    const Matrix4 normalPose = pose.Inverse().Transposed();
    // A model's vertices mostly share a few colours, in runs.
    uint32_t own = original.vertices.front().color, tinted = Tinted(own, color);
    for (const Vertex& from : original.vertices) {
        Vertex& vertex = data.vertices.emplace_back(from);
        vertex.position = pose.TransformPoint(from.position);
        vertex.normal = normalPose.TransformVector(from.normal).Normalized();
        if (from.color != own) tinted = Tinted(own = from.color, color);
        vertex.color = tinted;
    }
    const size_t firstIndex = data.indices.size();
    for (const uint32_t index : original.indices) data.indices.push_back(first + index);
    // A mirror image would be inside out.
    if (pose.Determinant() < 0) std::reverse(data.indices.begin() + firstIndex, data.indices.end());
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

void ParticleSystem::AddToMesh(const Particle& particle, const View& view, const MeshData* copied,
                               MeshData& data) const {
    const float life = particle.age / particle.lifetime;
    const float half = particle.size * sizeOverLife.Evaluate(life) / 2;
    const Color color = particle.color * colorOverLife.Evaluate(life);
    const float sine = std::sin(particle.roll * Math::DegreesToRadians) * half;
    const float cosine = std::cos(particle.roll * Math::DegreesToRadians) * half;
    const auto addSquare = [&](Vector3 right, Vector3 up) {
        AddRectangle(data, particle.position, right * cosine + up * sine, up * cosine - right * sine, color);
    };

    switch (look) {
    case ParticleLook::Billboard: return addSquare(view.right, view.up);
    case ParticleLook::Flat: return addSquare(particle.rotation * Vector3::Right, particle.rotation * Vector3::Up);
    case ParticleLook::Streak: {
        // The tail never reaches back beyond where the particle started.
        const Vector3 way = particle.velocity * std::min(streakSeconds, particle.age);
        const Vector3 heading = particle.velocity.Normalized();
        const Vector3 side = Vector3::Cross(heading, view.eye - particle.position).Normalized();
        return AddRectangle(data, particle.position - way / 2, way / 2 + heading * half, side * half, color);
    }
    case ParticleLook::Mesh:
        const Quaternion rotation = particle.rotation * Quaternion::Euler(particle.roll, particle.roll * 0.6f, 0);
        if (copied)
            AddCopy(data, *copied, Matrix4::Compose(particle.position, rotation, Vector3::One * 2 * half), color);
    }
}

void ParticleSystem::Submit(const View& view, DrawList& list) {
    if (_particles.empty()) return;
    const SceneObject& object = GetObject();
    View localView = view;
    if (!worldSpace) {
        localView.eye = object.InverseTransformPoint(view.eye);
        localView.right = object.InverseTransformDirection(view.right);
        localView.up = object.InverseTransformDirection(view.up);
    }
    const MeshData* copied = look == ParticleLook::Mesh && mesh ? &mesh->Data() : nullptr;
    // A copy's indices come from the mesh copied, so they are checked on upload; a quad's are its own.
    MeshData& data = copied ? _drawn.Edit() : _drawn.EditWithOwnIndices();
    data.Clear();
    // A quad each, or a copy of the mesh; the memory stays from frame to frame.
    const size_t count = _particles.size();
    data.vertices.reserve(count * (copied ? copied->vertices.size() : 4));
    data.indices.reserve(count * (copied ? copied->indices.size() : 6));
    for (const Particle& particle : _particles) AddToMesh(particle, localView, copied, data);
    SubmitWithMaterials({.mesh = &_drawn, .pose = worldSpace ? Matrix4{} : object.LocalToWorld()}, view, list);
}

} // namespace Engine
