#include "engine/render/FaceSet.h"

#include "engine/render/View.h"

#include <bit>
#include <emmintrin.h>

namespace Engine {
namespace {

/// Faces are read four at a time, a block of each array at once.
constexpr int BlockFaces = 4;
/// Runs of chosen faces shorter than this are copied face by face.
constexpr int ShortestCopiedRun = 4;

/// One plane of the view, in every lane.
struct PlaneLanes {
    __m128 x, y, z, w, sizeX, sizeY, sizeZ;
};

/// What faces are tested against, in every lane.
struct Lanes {
    __m128 eyeX, eyeY, eyeZ, leastAhead, widen;
    std::array<PlaneLanes, 6> planes;
    size_t planeCount = 0;
};

__m128 Negated(__m128 value) {
    return _mm_xor_ps(value, _mm_set1_ps(-0.0f));
}

/// Which of the four faces of a block show, as bits.
template <bool Facing, bool KeepsUncertain>
unsigned FourShown(const FaceSet::Planes& planes, const FaceSet::Boxes& boxes, const Lanes& lanes) {
    __m128 shows = _mm_castsi128_ps(_mm_set1_epi32(-1));
    // As the plain tests: a sum left to right, and a face kept unless it is plainly behind or beyond.
    if constexpr (Facing) {
        const __m128 ahead = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(planes.normalX), lanes.eyeX),
                                                              _mm_mul_ps(_mm_load_ps(planes.normalY), lanes.eyeY)),
                                                   _mm_mul_ps(_mm_load_ps(planes.normalZ), lanes.eyeZ)),
                                        _mm_load_ps(planes.offset));
        shows = KeepsUncertain ? _mm_cmpnlt_ps(ahead, lanes.leastAhead) : _mm_cmpge_ps(ahead, lanes.leastAhead);
    }
    // Four faces all turned away need no box test.
    if (lanes.planeCount != 0 && _mm_movemask_ps(shows) != 0) {
        const __m128 x = _mm_load_ps(boxes.centerX), y = _mm_load_ps(boxes.centerY), z = _mm_load_ps(boxes.centerZ);
        const __m128 sizeX = _mm_add_ps(_mm_load_ps(boxes.extentX), lanes.widen),
                     sizeY = _mm_add_ps(_mm_load_ps(boxes.extentY), lanes.widen),
                     sizeZ = _mm_add_ps(_mm_load_ps(boxes.extentZ), lanes.widen);
        for (size_t index = 0; index < lanes.planeCount; ++index) {
            const PlaneLanes& plane = lanes.planes[index];
            const __m128 along = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(plane.x, x), _mm_mul_ps(plane.y, y)), _mm_mul_ps(plane.z, z)),
                plane.w);
            const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(plane.sizeX, sizeX), _mm_mul_ps(plane.sizeY, sizeY)),
                                            _mm_mul_ps(plane.sizeZ, sizeZ));
            shows = _mm_and_ps(shows, _mm_cmpge_ps(along, Negated(reach)));
        }
    }
    return static_cast<unsigned>(_mm_movemask_ps(shows));
}

/// Gathers the bits of up to 64 faces at a time, from whole blocks, and sets them as one; those of faces outside the
/// span are dropped.
template <bool Facing, bool KeepsUncertain>
void ChooseFaces(const FaceSet::Planes* planes, const FaceSet::Boxes* boxes, const Lanes& lanes, int firstFace,
                 int endFace, FaceBits& kept) {
    for (int face = firstFace - firstFace % BlockFaces; face < endFace; face += 64) {
        const int count = std::min(64, endFace - face);
        const size_t block = static_cast<size_t>(face / BlockFaces);
        uint64_t gathered = 0;
        for (int lane = 0; lane < count; lane += BlockFaces) {
            const size_t at = block + static_cast<size_t>(lane / BlockFaces);
            gathered |= uint64_t{FourShown<Facing, KeepsUncertain>(planes[at], boxes[at], lanes)} << lane;
        }
        if (count < 64) gathered &= (uint64_t{1} << count) - 1;
        if (face < firstFace) gathered &= ~uint64_t{0} << (firstFace - face);
        kept.SetBits(face, gathered);
    }
}

} // namespace

void FaceBits::Reset(int firstFace, int endFace) {
    _first = firstFace;
    _end = endFace;
    _words.assign(static_cast<size_t>(endFace - firstFace + 63) / 64 + 1, 0);
}

void FaceBits::SetRange(int firstFace, int endFace) {
    for (int at = firstFace - _first, end = endFace - _first; at < end;) {
        const int bit = at % 64, count = std::min(64 - bit, end - at);
        _words[at / 64] |= (count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1) << bit;
        at += count;
    }
}

void FaceBits::SetBits(int face, uint64_t bits) {
    if (face < _first) {
        bits >>= _first - face;
        face = _first;
    }
    const auto at = static_cast<unsigned>(face - _first), bit = at % 64;
    _words[at / 64] |= bits << bit;
    if (bit != 0) _words[at / 64 + 1] |= bits >> (64 - bit);
}

int FaceBits::Count() const {
    int count = 0;
    for (const uint64_t word : _words) count += std::popcount(word);
    return count;
}

uint32_t* FaceBits::Copy(const uint32_t* indices, uint32_t* out) const {
    for (size_t word = 0; word < _words.size(); ++word) {
        const uint32_t* const from = indices + 3 * 64 * word;
        // Chosen faces mostly come in runs: a long one is copied as one, and a short one face by face, as a call to
        // copy a few indices costs more than copying them.
        for (uint64_t bits = _words[word]; bits != 0;) {
            const int start = std::countr_zero(bits), end = start + std::countr_one(bits >> start);
            if (end - start >= ShortestCopiedRun) {
                out = std::copy(from + 3 * start, from + 3 * end, out);
            } else {
                for (const uint32_t* face = from + 3 * start; face != from + 3 * end; face += 3, out += 3) {
                    out[0] = face[0];
                    out[1] = face[1];
                    out[2] = face[2];
                }
            }
            if (end == 64) break;
            bits &= ~uint64_t{0} << end;
        }
    }
    return out;
}

void FaceSet::Clear() {
    _planes.clear();
    _boxes.clear();
    _size = 0;
}

void FaceSet::Reserve(size_t faces) {
    _planes.reserve((faces + BlockFaces - 1) / BlockFaces);
    _boxes.reserve((faces + BlockFaces - 1) / BlockFaces);
}

void FaceSet::Add(const Vector4& plane, const Bounds& box) {
    const size_t lane = _size % BlockFaces;
    if (lane == 0) {
        _planes.emplace_back();
        _boxes.emplace_back();
    }
    Planes& planes = _planes.back();
    planes.normalX[lane] = plane.x;
    planes.normalY[lane] = plane.y;
    planes.normalZ[lane] = plane.z;
    planes.offset[lane] = plane.w;
    Boxes& boxes = _boxes.back();
    boxes.centerX[lane] = box.center.x;
    boxes.centerY[lane] = box.center.y;
    boxes.centerZ[lane] = box.center.z;
    boxes.extentX[lane] = box.extents.x;
    boxes.extentY[lane] = box.extents.y;
    boxes.extentZ[lane] = box.extents.z;
    ++_size;
}

void FaceSet::Choose(int firstFace, int endFace, const Sight& sight, FaceBits& kept) const {
    // Filled field by field, as the planes past those asked are never read and need not be cleared.
    Lanes lanes;
    lanes.eyeX = _mm_set1_ps(sight.eye.x);
    lanes.eyeY = _mm_set1_ps(sight.eye.y);
    lanes.eyeZ = _mm_set1_ps(sight.eye.z);
    lanes.leastAhead = _mm_set1_ps(-sight.margin);
    lanes.widen = _mm_set1_ps(sight.widen);
    for (unsigned left = sight.planes & Frustum::AllPlanes; left != 0; left &= left - 1) {
        const Vector4 plane = sight.frustum->Planes()[std::countr_zero(left)];
        lanes.planes[lanes.planeCount++] = {_mm_set1_ps(plane.x),
                                            _mm_set1_ps(plane.y),
                                            _mm_set1_ps(plane.z),
                                            _mm_set1_ps(plane.w),
                                            _mm_set1_ps(std::fabs(plane.x)),
                                            _mm_set1_ps(std::fabs(plane.y)),
                                            _mm_set1_ps(std::fabs(plane.z))};
    }
    if (!sight.facing)
        ChooseFaces<false, false>(_planes.data(), _boxes.data(), lanes, firstFace, endFace, kept);
    else if (sight.keepsUncertain)
        ChooseFaces<true, true>(_planes.data(), _boxes.data(), lanes, firstFace, endFace, kept);
    else
        ChooseFaces<true, false>(_planes.data(), _boxes.data(), lanes, firstFace, endFace, kept);
}

} // namespace Engine
