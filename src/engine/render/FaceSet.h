#pragma once
#include "engine/math/Shapes.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Frustum;

/// The planes and boxes of many triangles, kept axis by axis, so that four at a time are tested against an eye and a
/// view. Each test is worked out in the order that the plain one for a single face takes, so it comes out the same.
class FaceSet {
public:
    void Clear();
    void Reserve(size_t faces);
    /// `plane` is the face's unit normal and offset; `box` holds its corners.
    void Add(const Vector4& plane, const Bounds& box);
    size_t Size() const { return _size; }

    /// What a face must not lie beyond to be kept.
    struct Sight {
        Vector3 eye;
        /// By how much, in metres, the eye may lie behind the face's plane; ignored unless `facing` is set.
        float margin = 0;
        bool facing = true;
        /// Whether a face whose distance is not a number is kept, rather than counted behind.
        bool keepsUncertain = true;
        const Frustum* frustum = nullptr;
        /// The planes of `frustum` that are asked, as bits, and by how much each box is widened for them.
        unsigned planes = 0;
        float widen = 0;
    };

    /// Copies the three indices of each face from `firstFace` up to `endFace` that shows in `sight` to `out`, in order,
    /// and returns the end of what it copied. `indices` holds those of face `firstFace` first. A face shows unless the
    /// eye lies behind its plane by more than the margin, or its widened box beyond one of the planes asked.
    uint32_t* Choose(int firstFace, int endFace, const uint32_t* indices, const Sight& sight, uint32_t* out) const;

private:
    /// Each a column of `_size` floats, and three more, so that the last four faces are read as one.
    std::vector<float> _normalX, _normalY, _normalZ, _offset;
    std::vector<float> _centerX, _centerY, _centerZ, _extentX, _extentY, _extentZ;
    size_t _size = 0;
};

} // namespace Engine
