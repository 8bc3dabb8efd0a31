#pragma once
#include "engine/math/Matrix4.h"
#include "engine/math/Shapes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderValues.h"
#include "engine/scene/Layers.h"

namespace Engine {

class Camera;
class Material;
class Mesh;

/// The six planes around what a projection shows.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Matrix4& viewProjection);

    /// May be true for a box just outside a corner; never false for one that shows. Only the planes whose bits are
    /// set in `planes` are asked.
    bool Touches(const Bounds& bounds, unsigned planes = AllPlanes) const;
    /// The planes among `planes` that the box reaches beyond, as bits: none when it lies wholly inside.
    unsigned Crossing(const Bounds& bounds, unsigned planes = AllPlanes) const;
    /// `Crossing`, or `Beyond` where `Touches` is false, from one set of sums for both.
    unsigned CrossingOrBeyond(const Bounds& bounds, unsigned planes = AllPlanes) const;
    /// The planes among `planes` that a box within `bounds` may reach beyond, as bits. `bounds` lies inside each of the
    /// others by more than rounding could take away, so that any box within it is found wholly inside them, by
    /// `Touches` and `Crossing` alike. `Beyond` where it lies so far beyond one of them that any box within it is
    /// found beyond it.
    unsigned CrossableWithin(const Bounds& bounds, unsigned planes = AllPlanes) const;
    /// Each plane's normal and offset: a point lies inside where it is in front of all six.
    const std::array<Vector4, 6>& Planes() const { return _planes; }

    static constexpr unsigned AllPlanes = 0b111111;
    static constexpr unsigned Beyond = ~0u;

private:
    std::array<Vector4, 6> _planes{};
};

inline bool Frustum::Touches(const Bounds& bounds, unsigned planes) const {
    for (size_t index = 0; index < _planes.size(); ++index) {
        const Vector4 plane = _planes[index];
        if ((planes >> index & 1) != 0 &&
            !(Vector3::Dot(plane.Xyz(), bounds.center) + plane.w >= -Vector3::Dot(plane.Xyz().Abs(), bounds.extents)))
            return false;
    }
    return true;
}

inline unsigned Frustum::Crossing(const Bounds& bounds, unsigned planes) const {
    unsigned crossing = 0;
    for (size_t index = 0; index < _planes.size(); ++index) {
        const Vector4 plane = _planes[index];
        if ((planes >> index & 1) != 0 &&
            !(Vector3::Dot(plane.Xyz(), bounds.center) + plane.w >= Vector3::Dot(plane.Xyz().Abs(), bounds.extents)))
            crossing |= 1u << index;
    }
    return crossing;
}

inline unsigned Frustum::CrossingOrBeyond(const Bounds& bounds, unsigned planes) const {
    unsigned crossing = 0;
    for (size_t index = 0; index < _planes.size(); ++index) {
        if ((planes >> index & 1) == 0) continue;
        const Vector4 plane = _planes[index];
        const float along = Vector3::Dot(plane.Xyz(), bounds.center) + plane.w,
                    reach = Vector3::Dot(plane.Xyz().Abs(), bounds.extents);
        if (!(along >= -reach)) return Beyond;
        if (!(along >= reach)) crossing |= 1u << index;
    }
    return crossing;
}

/// A point of view from which things are being drawn.
struct View {
    /// `worldToCamera` looks down -z.
    View(const Matrix4& worldToCamera, const Matrix4& projection);
    /// The `worldToCamera` of an eye that looks along its own +z.
    static Matrix4 LookingFrom(Vector3 position, Quaternion rotation);

    /// Opaque things count by their far side, so that floors and seas come after what stands on them and hides them.
    float SortingDistance(const Bounds& bounds, int queue) const;

    Matrix4 worldToCamera, viewProjection;
    Frustum frustum;
    Vector3 eye, right, up, forward;
    /// The distances of the near and far planes.
    Vector2 clipRange;
    /// Whether the projection turns the picture over, and front faces with it.
    bool mirrored;
    /// Whether things are seen from `eye`; else along `forward`, as the sun sees them.
    bool perspective;
    LayerMask layers = LayerMask::All;
    /// Null for shadows, overlays and pictures of templates.
    const Camera* camera = nullptr;
};

/// One sub-mesh with one material. What it points at must last until its list has been drawn.
struct DrawItem {
    Mesh* mesh = nullptr;
    int subMesh = 0;
    /// Some of the mesh's indices, in place of the sub-mesh's.
    std::optional<IndexRange> indices;
    const Material* material = nullptr;
    Matrix4 pose;
    /// Values that come before the material's.
    const ShaderValues* overrides = nullptr;
    /// Each bone's matrix from the mesh's space to the world's; they replace `pose`.
    std::span<const Matrix4> bones;
    std::optional<PixelRect> scissor;
    bool ignoresDepth = false;

    // Items are drawn by queue, then by order, then by distance; ties stay as they were added.
    int queue = RenderQueue::Opaque;
    int order = 0;
    float distance = 0;
};

using DrawList = std::vector<DrawItem>;

/// Draws with the order in which they are drawn: `order` holds their places in `items`, which stay where they were
/// added, as moving each would cost more than reading it through its place.
struct SortedDraws {
    DrawList items;
    std::vector<uint32_t> order;

    /// Once sorted, the draw at that place in the order.
    const DrawItem& InOrder(size_t index) const { return items[order[index]]; }
};

} // namespace Engine
