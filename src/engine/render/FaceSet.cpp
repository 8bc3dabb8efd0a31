#include "engine/render/FaceSet.h"

#include "engine/render/View.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <emmintrin.h>
#include <limits>

namespace Engine {
namespace {

/// Faces are read four at a time, a block of each array at once.
constexpr int BlockFaces = 4;
/// Two blocks make a group, whose box a walk asks the view about before its faces; four groups are asked at once.
constexpr int GroupFaces = 8;
constexpr int BlocksInGroup = GroupFaces / BlockFaces;
constexpr int GroupsInBlock = 4;
/// By how much, as a share of a group's reach from the origin, its box is made larger than the boxes of its faces,
/// so that rounding in measuring it and in widening it cannot leave a face's box sticking out.
constexpr float GroupSlack = 1.0f / (1 << 18);
/// A group counts as inside an edge, or beyond it, only by more than this share of the sizes summed, well over what
/// the rounding of its own sums and of any of its faces' could take.
constexpr float RoundingShare = 1.0f / (1 << 16);
/// Runs of chosen faces shorter than this are copied face by face.
constexpr int ShortestCopiedRun = 4;

using Lanes = FaceSet::Lens;

__m128 Lane(const float (&lanes)[4]) {
    return _mm_load_ps(lanes);
}

__m128 Negated(__m128 value) {
    return _mm_xor_ps(value, _mm_set1_ps(-0.0f));
}

/// Four boxes, lane by lane, widened.
struct BoxLanes {
    __m128 x, y, z, sizeX, sizeY, sizeZ;

    BoxLanes(const FaceSet::Boxes& boxes, __m128 widen)
        : x(_mm_load_ps(boxes.centerX)),
          y(_mm_load_ps(boxes.centerY)),
          z(_mm_load_ps(boxes.centerZ)),
          sizeX(_mm_add_ps(_mm_load_ps(boxes.extentX), widen)),
          sizeY(_mm_add_ps(_mm_load_ps(boxes.extentY), widen)),
          sizeZ(_mm_add_ps(_mm_load_ps(boxes.extentZ), widen)) {}

    /// How far each centre lies in front of the plane, summed as `Frustum::Touches` sums it.
    __m128 Along(const Lanes::Plane& plane) const {
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(Lane(plane.x), x), _mm_mul_ps(Lane(plane.y), y)),
                                     _mm_mul_ps(Lane(plane.z), z)),
                          Lane(plane.w));
    }
    /// How far each box reaches across the plane from its centre.
    __m128 Reach(const Lanes::Plane& plane) const {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(Lane(plane.sizeX), sizeX), _mm_mul_ps(Lane(plane.sizeY), sizeY)),
                          _mm_mul_ps(Lane(plane.sizeZ), sizeZ));
    }
};

/// Which of the four faces of a block show, as bits, where the planes of the view whose bits `planes` sets are asked.
template <bool Facing, bool KeepsUncertain>
unsigned FourShown(const FaceSet::Planes& faces, const FaceSet::Boxes& boxes, const Lanes& lanes, unsigned planes) {
    __m128 shows = _mm_castsi128_ps(_mm_set1_epi32(-1));
    // As the plain tests: a sum left to right, and a face kept unless it is plainly behind or beyond.
    if constexpr (Facing) {
        const __m128 ahead = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(faces.normalX), Lane(lanes.eyeX)),
                                                              _mm_mul_ps(_mm_load_ps(faces.normalY), Lane(lanes.eyeY))),
                                                   _mm_mul_ps(_mm_load_ps(faces.normalZ), Lane(lanes.eyeZ))),
                                        _mm_load_ps(faces.offset));
        const __m128 leastAhead = Lane(lanes.leastAhead);
        shows = KeepsUncertain ? _mm_cmpnlt_ps(ahead, leastAhead) : _mm_cmpge_ps(ahead, leastAhead);
    }
    // Four faces all turned away need no box test.
    if (planes != 0 && _mm_movemask_ps(shows) != 0) {
        const BoxLanes box(boxes, Lane(lanes.widen));
        for (unsigned left = planes; left != 0; left &= left - 1) {
            const Lanes::Plane& plane = lanes.planes[std::countr_zero(left)];
            shows = _mm_and_ps(shows, _mm_cmpge_ps(box.Along(plane), Negated(box.Reach(plane))));
        }
    }
    return static_cast<unsigned>(_mm_movemask_ps(shows));
}

void SetLane(FaceSet::Boxes& boxes, size_t lane, const Bounds& box) {
    boxes.centerX[lane] = box.center.x;
    boxes.centerY[lane] = box.center.y;
    boxes.centerZ[lane] = box.center.z;
    boxes.extentX[lane] = box.extents.x;
    boxes.extentY[lane] = box.extents.y;
    boxes.extentZ[lane] = box.extents.z;
}

/// Each of four bits of `bits` moved to the lowest bit of its own byte.
constexpr uint32_t SpreadToBytes(unsigned bits) {
    return bits * 0x00204081u & 0x01010101u;
}

/// Marks, in a group's byte of `FourGroupsPlanes`, that its faces all lie beyond an edge of the view.
constexpr unsigned GroupBeyond = 0x80;

/// For each of four groups, a byte: the planes among `asked` that its faces may lie beyond, or `GroupBeyond` where
/// they all lie beyond one. A group's box holds each of its faces' boxes widened as they are, and it counts as inside
/// or beyond only by more than rounding, so each face is found inside the planes that this leaves out, and beyond
/// where this finds the group beyond: the same bounds as `Frustum::CrossableWithin`, from the reach of the whole set.
uint32_t FourGroupsPlanes(const FaceSet::Boxes& groups, const Lanes& lanes, unsigned asked) {
    const BoxLanes box(groups, Lane(lanes.groupWiden));
    uint32_t planes = asked * 0x01010101u;
    unsigned beyond = 0;
    for (unsigned left = asked; left != 0; left &= left - 1) {
        const int index = std::countr_zero(left);
        const Lanes::Plane& plane = lanes.planes[index];
        const __m128 along = box.Along(plane), reach = box.Reach(plane);
        beyond |= static_cast<unsigned>(
            _mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(along, reach), Negated(Lane(plane.rounding)))));
        const auto inside =
            static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(_mm_sub_ps(along, reach), Lane(plane.rounding))));
        planes &= ~(SpreadToBytes(inside) << index);
    }
    return planes | SpreadToBytes(beyond) * GroupBeyond;
}

/// What a walk reads, and what it asks.
struct Walk {
    const FaceSet::Planes* planes;
    const FaceSet::Boxes* boxes;
    const FaceSet::Boxes* groups;
    const Lanes& lanes;
    /// The planes of the view asked, as bits.
    unsigned asked;
};

/// Gathers the bits of up to 64 faces at a time, from whole blocks, and sets them as one; those of faces outside the
/// span are dropped.
template <bool Facing, bool KeepsUncertain>
void ChooseFaces(const Walk& walk, int firstFace, int endFace, FaceBits& kept) {
    for (int face = firstFace - firstFace % BlockFaces; face < endFace; face += 64) {
        const int count = std::min(64, endFace - face);
        const size_t block = static_cast<size_t>(face / BlockFaces);
        uint64_t gathered = 0;
        for (int lane = 0; lane < count; lane += BlockFaces) {
            const size_t at = block + static_cast<size_t>(lane / BlockFaces);
            gathered |= uint64_t{FourShown<Facing, KeepsUncertain>(walk.planes[at], walk.boxes[at], walk.lanes, 0)}
                        << lane;
        }
        if (count < 64) gathered &= (uint64_t{1} << count) - 1;
        if (face < firstFace) gathered &= ~uint64_t{0} << (firstFace - face);
        kept.SetBits(face, gathered);
    }
}

/// The same where planes of the view are asked: from whole groups, each settled first where its box can settle it.
template <bool Facing, bool KeepsUncertain>
void ChooseGroupedFaces(const Walk& walk, int firstFace, int endFace, FaceBits& kept) {
    uint32_t groupPlanes = 0;
    for (int face = firstFace - firstFace % GroupFaces; face < endFace; face += 64) {
        const int count = std::min(64, endFace - face);
        uint64_t gathered = 0;
        for (int lane = 0; lane < count; lane += GroupFaces) {
            const size_t group = static_cast<size_t>((face + lane) / GroupFaces), place = group % GroupsInBlock;
            if (place == 0 || (lane == 0 && face < firstFace + GroupFaces))
                groupPlanes = FourGroupsPlanes(walk.groups[group / GroupsInBlock], walk.lanes, walk.asked);
            const unsigned planes = groupPlanes >> (8 * place) & 0xFF;
            if ((planes & GroupBeyond) != 0) continue;
            const size_t at = group * BlocksInGroup;
            uint64_t shown = FourShown<Facing, KeepsUncertain>(walk.planes[at], walk.boxes[at], walk.lanes, planes);
            // The second block of the last group may lie past the set's end.
            if (lane + BlockFaces < count)
                shown |= FourShown<Facing, KeepsUncertain>(walk.planes[at + 1], walk.boxes[at + 1], walk.lanes, planes)
                         << BlockFaces;
            gathered |= shown << lane;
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
    _groups.clear();
    _reach = {};
    _size = 0;
}

void FaceSet::Reserve(size_t faces) {
    _planes.reserve((faces + BlockFaces - 1) / BlockFaces);
    _boxes.reserve((faces + BlockFaces - 1) / BlockFaces);
    _groups.reserve((faces + GroupFaces * GroupsInBlock - 1) / (GroupFaces * GroupsInBlock));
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
    SetLane(_boxes.back(), lane, box);
    AddToGroup(box);
    ++_size;
}

void FaceSet::AddToGroup(const Bounds& box) {
    const Vector3 lowest = box.Min(), highest = box.Max();
    const bool measured = std::isfinite(lowest.x) && std::isfinite(lowest.y) && std::isfinite(lowest.z) &&
                          std::isfinite(highest.x) && std::isfinite(highest.y) && std::isfinite(highest.z);
    const size_t group = _size / GroupFaces, lane = group % GroupsInBlock;
    if (_size % GroupFaces == 0) {
        if (lane == 0) _groups.emplace_back();
        _groupLowest = lowest;
        _groupHighest = highest;
        _groupMeasured = measured;
    } else {
        _groupLowest = Vector3::Min(_groupLowest, lowest);
        _groupHighest = Vector3::Max(_groupHighest, highest);
        _groupMeasured = _groupMeasured && measured;
    }
    Bounds settled{Vector3::One * std::numeric_limits<float>::quiet_NaN(), Vector3::One};
    if (_groupMeasured) {
        const Bounds measuredBox = Bounds::FromMinMax(_groupLowest, _groupHighest);
        const Vector3 reach = measuredBox.center.Abs() + measuredBox.extents;
        settled = {measuredBox.center, measuredBox.extents + reach * GroupSlack};
        _reach = Vector3::Max(_reach, settled.center.Abs() + settled.extents);
    }
    SetLane(_groups.back(), lane, settled);
}

void FaceSet::Choose(int firstFace, int endFace, const Sight& sight, FaceBits& kept) const {
    Choose(firstFace, endFace, Prepare(sight), sight.facing, sight.planes & Frustum::AllPlanes, kept);
}

FaceSet::Lens FaceSet::Prepare(const Sight& sight) const {
    const auto fill = [](float(&lanes)[4], float value) { std::fill(std::begin(lanes), std::end(lanes), value); };
    // Field by field, as the planes that are not asked are never read and need not be cleared.
    Lens lens;
    fill(lens.eyeX, sight.eye.x);
    fill(lens.eyeY, sight.eye.y);
    fill(lens.eyeZ, sight.eye.z);
    fill(lens.leastAhead, -sight.margin);
    fill(lens.widen, sight.widen);
    const float groupWiden = sight.widen + sight.widen * GroupSlack;
    fill(lens.groupWiden, groupWiden);
    lens.prepared = sight.planes & Frustum::AllPlanes;
    lens.keepsUncertain = sight.keepsUncertain;
    for (unsigned left = lens.prepared; left != 0; left &= left - 1) {
        const int index = std::countr_zero(left);
        const Vector4 plane = sight.frustum->Planes()[index];
        const Vector3 size = plane.Xyz().Abs();
        Lens::Plane& lanes = lens.planes[index];
        fill(lanes.x, plane.x);
        fill(lanes.y, plane.y);
        fill(lanes.z, plane.z);
        fill(lanes.w, plane.w);
        fill(lanes.sizeX, size.x);
        fill(lanes.sizeY, size.y);
        fill(lanes.sizeZ, size.z);
        fill(lanes.rounding,
             (Vector3::Dot(size, _reach + Vector3::One * groupWiden) + std::fabs(plane.w)) * RoundingShare);
    }
    return lens;
}

void FaceSet::Choose(int firstFace, int endFace, const Lens& lens, bool facing, unsigned planes, FaceBits& kept) const {
    const unsigned asked = planes & lens.prepared;
    const Walk walk{_planes.data(), _boxes.data(), _groups.data(), lens, asked};
    if (asked == 0) {
        if (!facing)
            ChooseFaces<false, false>(walk, firstFace, endFace, kept);
        else if (lens.keepsUncertain)
            ChooseFaces<true, true>(walk, firstFace, endFace, kept);
        else
            ChooseFaces<true, false>(walk, firstFace, endFace, kept);
    } else if (!facing)
        ChooseGroupedFaces<false, false>(walk, firstFace, endFace, kept);
    else if (lens.keepsUncertain)
        ChooseGroupedFaces<true, true>(walk, firstFace, endFace, kept);
    else
        ChooseGroupedFaces<true, false>(walk, firstFace, endFace, kept);
}

} // namespace Engine
