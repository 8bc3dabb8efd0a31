#include "engine/render/FaceSet.h"

#include "engine/render/View.h"

#include <bit>
#include <emmintrin.h>

namespace Engine {
namespace {

/// Four faces are read at once, so each column runs this far past its last face.
constexpr size_t Padding = 3;

/// One plane of the view, in every lane.
struct PlaneLanes {
    __m128 x, y, z, w, sizeX, sizeY, sizeZ;
};

__m128 Negated(__m128 value) {
    return _mm_xor_ps(value, _mm_set1_ps(-0.0f));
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

void FaceBits::SetFour(int face, unsigned bits) {
    const int at = face - _first, bit = at % 64;
    _words[at / 64] |= uint64_t{bits} << bit;
    if (bit > 60) _words[at / 64 + 1] |= uint64_t{bits} >> (64 - bit);
}

int FaceBits::Count() const {
    int count = 0;
    for (const uint64_t word : _words) count += std::popcount(word);
    return count;
}

uint32_t* FaceBits::Copy(const uint32_t* indices, uint32_t* out) const {
    for (size_t word = 0; word < _words.size(); ++word) {
        const uint32_t* const from = indices + 3 * 64 * word;
        // Chosen faces mostly come in runs, each copied as one.
        for (uint64_t bits = _words[word]; bits != 0;) {
            const int start = std::countr_zero(bits), end = start + std::countr_one(bits >> start);
            out = std::copy(from + 3 * start, from + 3 * end, out);
            if (end == 64) break;
            bits &= ~uint64_t{0} << end;
        }
    }
    return out;
}

void FaceSet::Clear() {
    for (std::vector<float>* column :
         {&_normalX, &_normalY, &_normalZ, &_offset, &_centerX, &_centerY, &_centerZ, &_extentX, &_extentY, &_extentZ})
        column->assign(Padding, 0.0f);
    _size = 0;
}

void FaceSet::Reserve(size_t faces) {
    for (std::vector<float>* column :
         {&_normalX, &_normalY, &_normalZ, &_offset, &_centerX, &_centerY, &_centerZ, &_extentX, &_extentY, &_extentZ})
        column->reserve(faces + Padding);
}

void FaceSet::Add(const Vector4& plane, const Bounds& box) {
    if (_normalX.size() < Padding) Clear();
    const std::array values{plane.x,      plane.y,      plane.z,       plane.w,       box.center.x,
                            box.center.y, box.center.z, box.extents.x, box.extents.y, box.extents.z};
    const std::array columns{&_normalX, &_normalY, &_normalZ, &_offset,  &_centerX,
                             &_centerY, &_centerZ, &_extentX, &_extentY, &_extentZ};
    for (size_t column = 0; column < columns.size(); ++column) {
        (*columns[column])[_size] = values[column];
        columns[column]->push_back(0.0f);
    }
    ++_size;
}

void FaceSet::Choose(int firstFace, int endFace, const Sight& sight, FaceBits& kept) const {
    std::array<PlaneLanes, 6> planes;
    size_t planeCount = 0;
    for (size_t index = 0; index < 6; ++index) {
        if ((sight.planes >> index & 1) == 0) continue;
        const Vector4 plane = sight.frustum->Planes()[index];
        planes[planeCount++] = {_mm_set1_ps(plane.x),
                                _mm_set1_ps(plane.y),
                                _mm_set1_ps(plane.z),
                                _mm_set1_ps(plane.w),
                                _mm_set1_ps(std::fabs(plane.x)),
                                _mm_set1_ps(std::fabs(plane.y)),
                                _mm_set1_ps(std::fabs(plane.z))};
    }
    const __m128 eyeX = _mm_set1_ps(sight.eye.x), eyeY = _mm_set1_ps(sight.eye.y), eyeZ = _mm_set1_ps(sight.eye.z);
    const __m128 leastAhead = _mm_set1_ps(-sight.margin), widen = _mm_set1_ps(sight.widen);
    const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
    // Held apart from the columns themselves, as the writes below would otherwise have them read again.
    const float *const normalX = _normalX.data(), *const normalY = _normalY.data(), *const normalZ = _normalZ.data(),
                       *const offset = _offset.data();
    const float *const centerX = _centerX.data(), *const centerY = _centerY.data(), *const centerZ = _centerZ.data();
    const float *const extentX = _extentX.data(), *const extentY = _extentY.data(), *const extentZ = _extentZ.data();
    for (int face = firstFace; face < endFace; face += 4) {
        const size_t at = static_cast<size_t>(face);
        __m128 shows = all;
        // As the plain tests: a sum left to right, and a face kept unless it is plainly behind or beyond.
        if (sight.facing) {
            const __m128 ahead = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(normalX + at), eyeX),
                                                                  _mm_mul_ps(_mm_loadu_ps(normalY + at), eyeY)),
                                                       _mm_mul_ps(_mm_loadu_ps(normalZ + at), eyeZ)),
                                            _mm_loadu_ps(offset + at));
            shows = sight.keepsUncertain ? _mm_cmpnlt_ps(ahead, leastAhead) : _mm_cmpge_ps(ahead, leastAhead);
        }
        // Four faces all turned away need no box test.
        if (planeCount != 0 && _mm_movemask_ps(shows) != 0) {
            const __m128 x = _mm_loadu_ps(centerX + at), y = _mm_loadu_ps(centerY + at), z = _mm_loadu_ps(centerZ + at);
            const __m128 sizeX = _mm_add_ps(_mm_loadu_ps(extentX + at), widen),
                         sizeY = _mm_add_ps(_mm_loadu_ps(extentY + at), widen),
                         sizeZ = _mm_add_ps(_mm_loadu_ps(extentZ + at), widen);
            for (size_t index = 0; index < planeCount; ++index) {
                const PlaneLanes& plane = planes[index];
                const __m128 along = _mm_add_ps(
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(plane.x, x), _mm_mul_ps(plane.y, y)), _mm_mul_ps(plane.z, z)),
                    plane.w);
                const __m128 reach =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(plane.sizeX, sizeX), _mm_mul_ps(plane.sizeY, sizeY)),
                               _mm_mul_ps(plane.sizeZ, sizeZ));
                shows = _mm_and_ps(shows, _mm_cmpge_ps(along, Negated(reach)));
            }
        }
        const int lanes = std::min(4, endFace - face);
        kept.SetFour(face, static_cast<unsigned>(_mm_movemask_ps(shows)) & ((1u << lanes) - 1));
    }
}

} // namespace Engine
