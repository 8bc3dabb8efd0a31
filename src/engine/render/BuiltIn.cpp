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
    constexpr uint8_t Unmeasured = 0x80;
    const MeshData& dome = SkyDome().Data();
    // Like the sky's shaders, a corner's direction taken through the view without its position.
    static std::vector<Vector3> directions;
    if (directions.size() != dome.vertices.size()) {
        directions.clear();
        for (const Vertex& vertex : dome.vertices) directions.push_back(vertex.position.Normalized());
    }
    // The edges of the view that each corner lies beyond, measured only for the triangles that the search meets.
    static std::vector<uint8_t> outside;
    outside.assign(directions.size(), Unmeasured);
    const auto outsideOf = [&](uint32_t corner) {
        uint8_t& edges = outside[corner];
        if (edges == Unmeasured) {
            const Vector4 clip = viewProjection * Vector4::From(directions[corner], 0);
            const float near = clip.w + Margin;
            edges = (clip.x < -near) | (clip.x > near) << 1 | (clip.y < -near) << 2 | (clip.y > near) << 3 |
                    (clip.w < -Margin) << 4;
        }
        return edges;
    };
    // A triangle all of whose corners lie beyond one edge of the view, or behind the eye, lies there whole.
    const auto mayShow = [&](int triangle) {
        const uint32_t* corners = &dome.indices[3 * triangle];
        return (outsideOf(corners[0]) & outsideOf(corners[1]) & outsideOf(corners[2])) == 0;
    };
    const int triangles = static_cast<int>(dome.indices.size() / 3);
    int first = 0;
    while (first < triangles && !mayShow(first)) ++first;
    if (first == triangles) return {};
    int last = triangles - 1;
    while (!mayShow(last)) --last;
    return {3 * first, 3 * (last - first + 1)};
}

Ref<Material> FindMaterial(std::string_view name) {
    static std::map<std::string, Ref<Material>, std::less<>> loaded;
    if (const auto known = loaded.find(name); known != loaded.end() && known->second) return known->second;
    return loaded[std::string(name)] = Resources::Load<Material>("materials/engine/" + std::string(name));
}

} // namespace Engine::BuiltIn
