#pragma once
#include "engine/math/Shapes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

class Frustum;

/// One bit for each face of a span: whether it is sent. Comparing what was chosen, and copying the indices of the
/// faces chosen, read a bit a face instead of three indices.
class FaceBits {
public:
    /// Clears the bits of faces `firstFace` up to `endFace`, which become its span.
    void Reset(int firstFace, int endFace);
    void SetRange(int firstFace, int endFace);
    /// The bits of `bits` for the 64 faces from `face` on, the lowest first; those of faces before the span's first
    /// (up to three) or past its end must be clear.
    void SetBits(int face, uint64_t bits);
    /// How many faces are set.
    int Count() const;
    /// Copies the three indices of each face set to `out`, in order, and returns the end of what it copied. `indices`
    /// holds those of the span's first face first.
    uint32_t* Copy(const uint32_t* indices, uint32_t* out) const;

    bool operator==(const FaceBits&) const = default;

private:
    int _first = 0, _end = 0;
    /// A word past the last, so that the bits of faces that straddle two words can be set as one.
    std::vector<uint64_t> _words;
};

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

    /// Sets in `kept` the bit of each face from `firstFace` up to `endFace` that shows in `sight`, and leaves the
    /// others as they are. A face shows unless the eye lies behind its plane by more than the margin, or its widened
    /// box beyond one of the planes asked.
    void Choose(int firstFace, int endFace, const Sight& sight, FaceBits& kept) const;

    /// A sight laid out in the processor's lanes for the walks over this set alone: what many walks from one eye
    /// share, made once for them.
    struct alignas(16) Lens {
        struct Plane {
            float x[4], y[4], z[4], w[4], sizeX[4], sizeY[4], sizeZ[4];
            /// By how much a group of faces must lie inside or beyond it to be settled.
            float rounding[4];
        };
        float eyeX[4], eyeY[4], eyeZ[4], leastAhead[4], widen[4], groupWiden[4];
        /// By the plane's place in the view; only those that the sight asks are filled.
        std::array<Plane, 6> planes;
        unsigned prepared = 0;
        bool keepsUncertain = true;
    };
    Lens Prepare(const Sight& sight) const;
    /// `Choose` for the sight of `lens`, with whether faces turned away are left out and the planes asked, among those
    /// that it was prepared for, given for each walk.
    void Choose(int firstFace, int endFace, const Lens& lens, bool facing, unsigned planes, FaceBits& kept) const;

    /// Four neighbouring faces' planes, lane by lane: what telling whether they face the eye reads, in one line of
    /// the processor's cache.
    struct alignas(64) Planes {
        float normalX[4], normalY[4], normalZ[4], offset[4];
    };
    /// Their boxes, lane by lane, read only where some of the four face the eye.
    struct alignas(16) Boxes {
        float centerX[4], centerY[4], centerZ[4], extentX[4], extentY[4], extentZ[4];
    };

private:
    void AddToGroup(const Bounds& box);

    /// Block `n` holds faces `4n` to `4n + 3`; lanes past the last face are zero. A walk reads each as it goes, from
    /// the block that holds a span's first face on, so two arrays are streamed in place of ten columns.
    std::vector<Planes> _planes;
    std::vector<Boxes> _boxes;
    /// Group `n` holds faces `8n` to `8n + 7`; block `n` of `_groups` holds the boxes of groups `4n` to `4n + 3`, each
    /// a little larger than its faces' boxes. A walk that asks about edges of the view settles a group at once where it
    /// lies inside some of them or beyond one, and reads its faces' planes and boxes only where it must. Not a number
    /// where some face's box is not.
    std::vector<Boxes> _groups;
    /// The most, on each axis, that any face's box reaches from the origin: what bounds the rounding of every test.
    Vector3 _reach;
    /// The corners of the last group's faces so far, and whether all were numbers.
    Vector3 _groupLowest, _groupHighest;
    bool _groupMeasured = true;
    size_t _size = 0;
};

} // namespace Engine
