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
    const size_t corners = dome.vertices.size();
    // Like the sky's shaders, a corner's direction taken through the view without its position. Kept axis by axis, so
    // that every corner is measured in a few wide steps, which costs less than measuring those that a search meets.
    static std::vector<float> xs, ys, zs;
    if (xs.size() != corners) {
        xs.clear(), ys.clear(), zs.clear();
        for (const Vertex& vertex : dome.vertices) {
            const Vector3 direction = vertex.position.Normalized();
            xs.push_back(direction.x), ys.push_back(direction.y), zs.push_back(direction.z);
        }
    }
    // The edges of the view that each corner lies beyond, from the matrix's product in its own order: the last
    // column's share is that of a direction's nought. Read into locals first, as the bytes written could be anything.
    static std::vector<uint8_t> outside;
    outside.resize(corners);
    const Vector4 a = viewProjection.columns[0], b = viewProjection.columns[1], c = viewProjection.columns[2];
    const Vector4 d = viewProjection.columns[3] * 0.0f;
    const float *x = xs.data(), *y = ys.data(), *z = zs.data();
    uint8_t* edges = outside.data();
    for (size_t corner = 0; corner < corners; ++corner) {
        const float clipX = a.x * x[corner] + b.x * y[corner] + c.x * z[corner] + d.x;
        const float clipY = a.y * x[corner] + b.y * y[corner] + c.y * z[corner] + d.y;
        const float clipW = a.w * x[corner] + b.w * y[corner] + c.w * z[corner] + d.w;
        const float near = clipW + Margin;
        edges[corner] = static_cast<uint8_t>((clipX < -near) | (clipX > near) << 1 | (clipY < -near) << 2 |
                                             (clipY > near) << 3 | (clipW < -Margin) << 4);
    }
    // A triangle all of whose corners lie beyond one edge of the view, or behind the eye, lies there whole.
    const auto mayShow = [&](int triangle) {
        const uint32_t* corner = &dome.indices[3 * triangle];
        return (outside[corner[0]] & outside[corner[1]] & outside[corner[2]]) == 0;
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
