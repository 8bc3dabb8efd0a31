#include "engine/render/ParticleSystem.h"

#include "engine/render/BuiltIn.h"

namespace Engine {
namespace {

void AddRectangle(MeshData& data, Vector3 center, Vector3 halfAcross, Vector3 halfUp, Color color) {
    const auto corner = [&, packed = color.Packed()](float u, float v) {
        return Vertex{
            .position = center + halfAcross * (2 * u - 1) + halfUp * (2 * v - 1), .color = packed, .uv = {u, v}};
    };
    data.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
}

void AddCopy(MeshData& data, const MeshData& original, const Matrix4& pose, Color color) {
    const size_t first = data.vertices.size();
    data.Append(original, pose);
    for (Vertex& vertex : std::span(data.vertices).subspan(first)) {
        const uint32_t own = vertex.color;
        vertex.color = (Color::FromBytes(own & 255, own >> 8 & 255, own >> 16 & 255, own >> 24) * color).Packed();
    }
}

} // namespace

Ref<Material> ParticleSystem::DefaultMaterial() const {
    return look == ParticleLook::Mesh ? Material::Default() : BuiltIn::FindMaterial("particle");
}

Bounds ParticleSystem::WorldBounds() const {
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

void ParticleSystem::AddToMesh(const Particle& particle, const View& view, MeshData& data) const {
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
        if (mesh)
            AddCopy(data, mesh->Data(), Matrix4::Compose(particle.position, rotation, Vector3::One * 2 * half), color);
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
    MeshData& data = _drawn.Edit();
    data.Clear();
    for (const Particle& particle : _particles) AddToMesh(particle, localView, data);
    SubmitWithMaterials({.mesh = &_drawn, .pose = worldSpace ? Matrix4{} : object.LocalToWorld()}, view, list);
}

} // namespace Engine
