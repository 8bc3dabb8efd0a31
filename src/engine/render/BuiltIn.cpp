#include "engine/render/BuiltIn.h"

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <utility>

namespace Engine::BuiltIn {

Mesh& Quad() {
    static Mesh quad(MeshData::Quad());
    return quad;
}

Mesh& SkyDome() {
    static Mesh dome(MeshData::Sphere(40, 40));
    return dome;
}

namespace {

/// The dome's corners, and its triangles in runs, as the search for those in view reads them.
struct DomeLayout {
    /// Corners measured at a time, in a few wide steps.
    static constexpr size_t Block = 8;
    /// Triangles whose corners are tested together before any of them is tested alone.
    static constexpr int RunLength = 32;

    /// Each corner's direction, axis by axis, with room to a whole block.
    std::vector<float> xs, ys, zs;
    /// For each run of triangles, the lowest and highest corner that they name.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
};

const DomeLayout& LayoutOf(const MeshData& dome) {
    static DomeLayout layout;
    if (!layout.xs.empty()) return layout;
    const size_t padded = (dome.vertices.size() + DomeLayout::Block - 1) / DomeLayout::Block * DomeLayout::Block;
    layout.xs.assign(padded, 0), layout.ys.assign(padded, 0), layout.zs.assign(padded, 0);
    // Like the sky's shaders, a corner's direction taken through the view without its position.
    for (size_t corner = 0; corner < dome.vertices.size(); ++corner) {
        const Vector3 direction = dome.vertices[corner].position.Normalized();
        layout.xs[corner] = direction.x, layout.ys[corner] = direction.y, layout.zs[corner] = direction.z;
    }
    for (size_t first = 0; first < dome.indices.size(); first += 3 * DomeLayout::RunLength) {
        const auto run = std::span(dome.indices)
                             .subspan(first, std::min<size_t>(3 * DomeLayout::RunLength, dome.indices.size() - first));
        layout.runs.emplace_back(std::ranges::min(run), std::ranges::max(run));
    }
    return layout;
}

/// The edges of the view that each corner of a block lies beyond, from the matrix's product in its own order: the last
/// column's share is that of a direction's nought. Worked out in a block of its own, which nothing else can overlap,
/// so that the corners are measured four at a time.
void MeasureBlock(const DomeLayout& layout, size_t first, const Matrix4& viewProjection,
                  std::vector<uint8_t>& outside) {
    // Well above the rounding of the driver's own product, which works out the same.
    constexpr float Margin = 1e-4f;
    const Vector4 a = viewProjection.columns[0], b = viewProjection.columns[1], c = viewProjection.columns[2];
    const Vector4 d = viewProjection.columns[3] * 0.0f;
    const float *x = &layout.xs[first], *y = &layout.ys[first], *z = &layout.zs[first];
    std::array<uint8_t, DomeLayout::Block> edges;
    for (size_t corner = 0; corner < DomeLayout::Block; ++corner) {
        const float clipX = a.x * x[corner] + b.x * y[corner] + c.x * z[corner] + d.x;
        const float clipY = a.y * x[corner] + b.y * y[corner] + c.y * z[corner] + d.y;
        const float clipW = a.w * x[corner] + b.w * y[corner] + c.w * z[corner] + d.w;
        const float near = clipW + Margin;
        edges[corner] = static_cast<uint8_t>((clipX < -near) | (clipX > near) << 1 | (clipY < -near) << 2 |
                                             (clipY > near) << 3 | (clipW < -Margin) << 4);
    }
    std::ranges::copy(edges, outside.begin() + static_cast<std::ptrdiff_t>(first));
}

} // namespace

IndexRange SkyDomeInView(const Matrix4& viewProjection) {
    constexpr size_t Block = DomeLayout::Block;
    const MeshData& dome = SkyDome().Data();
    const DomeLayout& layout = LayoutOf(dome);

    // The edges of the view that each corner lies beyond, measured a block at a time as the search reaches it.
    static std::vector<uint8_t> outside, measured;
    outside.resize(layout.xs.size());
    measured.assign(layout.xs.size() / Block, 0);
    const auto measure = [&](uint32_t lowest, uint32_t highest) {
        for (size_t block = lowest / Block; block <= highest / Block; ++block)
            if (std::exchange(measured[block], 1) == 0) MeasureBlock(layout, block * Block, viewProjection, outside);
    };
    // A triangle all of whose corners lie beyond one edge of the view, or behind the eye, lies there whole; so does
    // every triangle of a run whose corners all lie beyond one edge.
    const auto mayShow = [&](int triangle) {
        const uint32_t* corner = &dome.indices[3 * triangle];
        return (outside[corner[0]] & outside[corner[1]] & outside[corner[2]]) == 0;
    };
    const auto mayAnyShow = [&](size_t run) {
        const auto [lowest, highest] = layout.runs[run];
        measure(lowest, highest);
        uint8_t common = 0xFF;
        for (uint32_t corner = lowest; corner <= highest; ++corner) common &= outside[corner];
        return common == 0;
    };
    const int triangles = static_cast<int>(dome.indices.size() / 3), runs = static_cast<int>(layout.runs.size());
    const auto runEnd = [&](int run) { return std::min((run + 1) * DomeLayout::RunLength, triangles); };
    int first = triangles;
    for (int run = 0; run < runs && first == triangles; ++run) {
        if (!mayAnyShow(run)) continue;
        for (int triangle = run * DomeLayout::RunLength; triangle < runEnd(run) && first == triangles; ++triangle)
            if (mayShow(triangle)) first = triangle;
    }
    if (first == triangles) return {};
    int last = first;
    for (int run = runs - 1; run >= first / DomeLayout::RunLength && last == first; --run) {
        if (!mayAnyShow(run)) continue;
        const int runStart = std::max(run * DomeLayout::RunLength, first + 1);
        for (int triangle = runEnd(run) - 1; triangle >= runStart && last == first; --triangle)
            if (mayShow(triangle)) last = triangle;
    }
    return {3 * first, 3 * (last - first + 1)};
}

Ref<Material> FindMaterial(std::string_view name) {
    static std::map<std::string, Ref<Material>, std::less<>> loaded;
    if (const auto known = loaded.find(name); known != loaded.end() && known->second) return known->second;
    return loaded[std::string(name)] = Resources::Load<Material>("materials/engine/" + std::string(name));
}

} // namespace Engine::BuiltIn
