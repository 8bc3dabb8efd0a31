/*
 * Works out once, from a camera matrix and a projection, what drawing asks of a point of view. The
 * constructor derives the planes, eye, axes and clip range. Culling then asks the frustum about
 * boxes, and sorting asks the view for distances.
 */
#include "engine/render/View.h"

#include <bit>

namespace Engine {
namespace {

// Solves for the distances whose clip depth is -1 and 1. A perspective scale of -2 and offset of
// -3 give -3 / -3 = 1 and -3 / -1 = 3.
Vector2 ClipRangeOf(const Matrix4& projection) {
    const float scale = projection(2, 2), offset = projection(2, 3);
    const bool isOrthographic = projection(3, 3) != 0;
    if (isOrthographic) return {(offset + 1) / scale, (offset - 1) / scale};
    return {offset / (scale - 1), offset / (scale + 1)};
}

} // namespace

// A point shows where each clip coordinate lies between -w and w, which makes two planes an axis.
// They are not normalised; box tests scale alike on both sides.
Frustum::Frustum(const Matrix4& viewProjection) {
    for (int axis = 0; axis < 3; ++axis) {
        _planes[2 * axis] = viewProjection.Row(3) + viewProjection.Row(axis);
        _planes[2 * axis + 1] = viewProjection.Row(3) - viewProjection.Row(axis);
    }
}

unsigned Frustum::CrossableWithin(const Bounds& bounds, unsigned planes) const {
    // Well over the rounding of a box's and a plane's few sums, as a share of the sizes summed.
    constexpr float RoundingShare = 1.0f / (1 << 16);
    unsigned crossable = 0;
    for (unsigned left = planes & AllPlanes; left != 0; left &= left - 1) {
        const int index = std::countr_zero(left);
        const Vector3 normal = _planes[index].Xyz(), size = normal.Abs();
        const float offset = _planes[index].w;
        const float along = Vector3::Dot(normal, bounds.center) + offset, reach = Vector3::Dot(size, bounds.extents);
        const float rounding =
            (Vector3::Dot(size, bounds.center.Abs() + bounds.extents) + std::fabs(offset)) * RoundingShare;
        if (along + reach < -rounding) return Beyond;
        // Negated so that a NaN keeps the plane in question.
        if (!(along - reach > rounding)) crossable |= 1u << index;
    }
    return crossable;
}

// `frustum` reads the member `viewProjection`, which must stay declared before it.
View::View(const Matrix4& worldToCamera, const Matrix4& projection)
    : worldToCamera(worldToCamera),
      viewProjection(projection * worldToCamera),
      frustum(viewProjection),
      eye(worldToCamera.Inverse().Translation()),
      right(worldToCamera.Row(0).Xyz()),
      up(worldToCamera.Row(1).Xyz()),
      forward(-worldToCamera.Row(2).Xyz()),
      clipRange(ClipRangeOf(projection)),
      mirrored(projection(0, 0) * projection(1, 1) < 0),
      perspective(projection(3, 3) == 0) {}

// An opaque floor 10 away with a half diagonal of 20 counts as 30, after a crate at 12 + 1 = 13.
float View::SortingDistance(const Bounds& bounds, int queue) const {
    return Vector3::Distance(eye, bounds.center) + (queue <= RenderQueue::LastOpaque ? bounds.extents.Length() : 0);
}

// The flipped z turns a point 5 ahead into z = -5.
Matrix4 View::LookingFrom(Vector3 position, Quaternion rotation) {
    return Matrix4::Compose(position, rotation, {1, 1, -1}).Inverse();
}

} // namespace Engine
