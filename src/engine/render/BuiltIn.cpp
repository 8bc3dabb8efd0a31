#include "engine/render/BuiltIn.h"

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace Engine::BuiltIn {

Mesh& Quad() {
    static Mesh quad(MeshData::Quad());
    return quad;
}

Mesh& SkyDome() {
    static Mesh dome(MeshData::Sphere(40, 40));
    return dome;
}

IndexRange SkyDomeInView(const Matrix4& viewProjection) {
    // Well above the rounding of the driver's own product, which works out the same.
    constexpr float Margin = 1e-4f;
    const MeshData& dome = SkyDome().Data();
    // Like the sky's shaders, a corner's direction taken through the view without its position.
    static std::vector<uint8_t> outside;
    outside.resize(dome.vertices.size());
    for (size_t corner = 0; corner < outside.size(); ++corner) {
        const Vector4 clip = viewProjection * Vector4::From(dome.vertices[corner].position.Normalized(), 0);
        const float near = clip.w + Margin;
        outside[corner] = (clip.x < -near) | (clip.x > near) << 1 | (clip.y < -near) << 2 | (clip.y > near) << 3 |
                          (clip.w < -Margin) << 4;
    }
    // A triangle all of whose corners lie beyond one edge of the view, or behind the eye, lies there whole.
    int first = -1, last = -1;
    for (int triangle = 0; triangle < static_cast<int>(dome.indices.size() / 3); ++triangle) {
        const uint32_t* corners = &dome.indices[3 * triangle];
        if ((outside[corners[0]] & outside[corners[1]] & outside[corners[2]]) != 0) continue;
        if (first < 0) first = triangle;
        last = triangle;
    }
    return first < 0 ? IndexRange{} : IndexRange{3 * first, 3 * (last - first + 1)};
}

Ref<Material> FindMaterial(std::string_view name) {
    static std::map<std::string, Ref<Material>, std::less<>> loaded;
    if (const auto known = loaded.find(name); known != loaded.end() && known->second) return known->second;
    return loaded[std::string(name)] = Resources::Load<Material>("materials/engine/" + std::string(name));
}

} // namespace Engine::BuiltIn
