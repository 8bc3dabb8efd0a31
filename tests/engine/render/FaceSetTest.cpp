#include "engine/render/FaceSet.h"
#include "engine/math/Random.h"
#include "engine/render/View.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct Face {
    Vector4 plane;
    Bounds box;
};

/// Triangles over an arena in clumps of `clump` neighbours, each with its indices of its own, so that a face left out,
/// added or moved shows. Strewn one by one, the boxes of a few neighbouring faces span the arena; in clumps, such a
/// box lies inside an edge of a view, beyond it or across it, and so do some of the faces of a clump across it.
/// `unknownEvery`: now and then a face so far off that its box is endless or not a number.
std::vector<Face> StrewnFaces(RandomGenerator& chance, int count, int clump, int unknownEvery) {
    std::vector<Face> faces;
    Vector3 centre;
    for (int face = 0; face < count; ++face) {
        if (face % clump == 0)
            centre = {chance.Range(-40.0f, 40.0f), chance.Range(-2.0f, 12.0f), chance.Range(-40.0f, 40.0f)};
        const Vector3 a = clump == 1 ? centre : centre + chance.InsideUnitSphere() * 0.6f;
        const Vector3 size = Vector3::One * (clump == 1 ? 3.0f : 0.4f);
        const Vector3 b = a + chance.InsideUnitSphere() * size.x, c = a + chance.InsideUnitSphere() * size.x;
        const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
        const Vector3 margin = Vector3::One * 0.01f;
        Bounds box = Bounds::FromMinMax(Vector3::Min(Vector3::Min(a, b), c) - margin,
                                        Vector3::Max(Vector3::Max(a, b), c) + margin);
        if (unknownEvery != 0 && face % unknownEvery == unknownEvery / 2) {
            if (face % 2 == 0)
                box.extents.y = std::numeric_limits<float>::infinity();
            else
                box.center.x = std::numeric_limits<float>::quiet_NaN();
        }
        faces.push_back({Vector4::From(normal, -Vector3::Dot(normal, a)), box});
    }
    return faces;
}

/// The same choice, one face at a time, with the view's own box test.
std::vector<uint32_t> ChosenPlainly(std::span<const Face> faces, int firstFace, int endFace,
                                    std::span<const uint32_t> indices, const FaceSet::Sight& sight) {
    std::vector<uint32_t> chosen;
    for (int face = firstFace; face < endFace; ++face) {
        const Vector4& plane = faces[face].plane;
        const Vector3 eye = sight.eye;
        const float ahead = plane.x * eye.x + plane.y * eye.y + plane.z * eye.z + plane.w;
        const bool facing = sight.keepsUncertain ? !(ahead < -sight.margin) : ahead >= -sight.margin;
        const Bounds box{faces[face].box.center, faces[face].box.extents + Vector3::One * sight.widen};
        if ((!sight.facing || facing) && sight.frustum->Touches(box, sight.planes))
            chosen.insert(chosen.end(), indices.begin() + 3 * face, indices.begin() + 3 * face + 3);
    }
    return chosen;
}

} // namespace

/// Faces strewn one by one, and in clumps that neighbouring faces share, some with boxes that are not numbers.
class FaceSetLayouts : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FaceSetLayouts, ChoosesTheSameFacesAsThePlainTestsFromEveryEye) {
    const auto [clump, unknownEvery] = GetParam();
    RandomGenerator chance(20261230);
    const std::vector<Face> faces = StrewnFaces(chance, 1001, clump, unknownEvery);
    FaceSet set;
    set.Reserve(faces.size());
    std::vector<uint32_t> indices;
    for (const Face& face : faces) {
        set.Add(face.plane, face.box);
        for (int corner = 0; corner < 3; ++corner) indices.push_back(static_cast<uint32_t>(indices.size() * 7 + 1));
    }
    ASSERT_EQ(set.Size(), faces.size());
    std::vector<uint32_t> room(indices.size());
    int differing = 0, sightsWithSomeLeftOut = 0;
    for (int sightIndex = 0; sightIndex < 600; ++sightIndex) {
        // Every third eye lies just at the margin behind some face's plane, where a sum taken in another order
        // would tip the face the other way.
        Vector3 eye{chance.Range(-50.0f, 50.0f), chance.Range(-5.0f, 20.0f), chance.Range(-50.0f, 50.0f)};
        const float margin = sightIndex % 2 == 0 ? 0.01f : chance.Range(0.0f, 0.2f);
        if (sightIndex % 3 == 0) {
            const Face& face = faces[chance.Range(0, static_cast<int>(faces.size()))];
            const Vector3 normal = face.plane.Xyz();
            eye = eye - normal * (Vector3::Dot(normal, eye) + face.plane.w + margin);
        }
        const Matrix4 viewProjection =
            Matrix4::Perspective(chance.Range(30.0f, 100.0f), chance.Range(0.5f, 2.5f), 0.1f,
                                 chance.Range(20.0f, 300.0f)) *
            View::LookingFrom(eye, Quaternion::Euler(chance.Range(-80.0f, 80.0f), chance.Range(0.0f, 360.0f), 0));
        const Frustum frustum(viewProjection);
        // Now and then an eye so far off that some faces' distances are not numbers.
        if (sightIndex % 10 == 7) eye.x = std::numeric_limits<float>::quiet_NaN();
        const FaceSet::Sight sight{.eye = eye,
                                   .margin = margin,
                                   .facing = sightIndex % 5 != 4,
                                   .keepsUncertain = sightIndex % 7 < 4,
                                   .frustum = &frustum,
                                   .planes = static_cast<unsigned>(chance.Range(0, 64)),
                                   .widen = sightIndex % 4 == 0 ? 0.0f : chance.Range(0.0f, 0.5f)};
        // A span that starts and ends anywhere, as a group of the scenery or a run of a model does, and the bits kept
        // from its first face or a few before, as a model keeps those of a whole sub-mesh.
        const int firstFace = chance.Range(0, static_cast<int>(faces.size()));
        const int endFace = chance.Range(firstFace, static_cast<int>(faces.size()) + 1);
        const int keptFrom = sightIndex % 2 == 0 ? firstFace : std::max(0, firstFace - chance.Range(1, 6));
        const std::vector<uint32_t> plainly = ChosenPlainly(faces, firstFace, endFace, indices, sight);
        FaceBits kept;
        kept.Reset(keptFrom, endFace);
        set.Choose(firstFace, endFace, sight, kept);
        const std::vector<uint32_t> chosen(room.data(), kept.Copy(indices.data() + 3 * keptFrom, room.data()));
        differing += chosen != plainly ? 1 : 0;
        EXPECT_EQ(chosen, plainly) << "sight " << sightIndex;
        // The same from a lens laid out once for every plane of the view, as walks that ask fewer of them share it.
        FaceSet::Sight everyPlane = sight;
        everyPlane.planes = Frustum::AllPlanes;
        FaceBits throughLens;
        throughLens.Reset(keptFrom, endFace);
        set.Choose(firstFace, endFace, set.Prepare(everyPlane), sight.facing, sight.planes, throughLens);
        EXPECT_TRUE(throughLens == kept) << "sight " << sightIndex;
        sightsWithSomeLeftOut += plainly.size() < 3u * (endFace - firstFace) && !plainly.empty() ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(sightsWithSomeLeftOut, 300) << "the sweep should mostly meet spans that are partly shown";
}

INSTANTIATE_TEST_SUITE_P(FaceSet, FaceSetLayouts,
                         testing::Values(std::tuple(1, 0), std::tuple(5, 0), std::tuple(9, 0), std::tuple(7, 23)));

TEST(FaceBits, SetsCountsAndCopiesFacesAcrossWordsAsAPlainListWould) {
    RandomGenerator chance(31122026);
    std::vector<uint32_t> indices(3 * 400);
    for (size_t index = 0; index < indices.size(); ++index) indices[index] = static_cast<uint32_t>(index * 5 + 2);
    for (int round = 0; round < 200; ++round) {
        const int first = chance.Range(0, 150), end = chance.Range(first, 401);
        FaceBits bits;
        bits.Reset(first, end);
        std::vector<bool> plain(end - first);
        for (int step = 0; step < 6 && end > first; ++step) {
            const int at = chance.Range(first, end);
            if (step % 2 == 0) {
                const int until = chance.Range(at, end + 1);
                bits.SetRange(at, until);
                for (int face = at; face < until; ++face) plain[face - first] = true;
            } else {
                // Up to 64 faces' bits at once, none past the end.
                const int width = std::min(64, end - at);
                uint64_t some = uint64_t(chance.Range(0, 1 << 30)) << 34 | uint64_t(chance.Range(0, 1 << 30)) << 4 |
                                uint64_t(chance.Range(0, 16));
                if (width < 64) some &= (uint64_t{1} << width) - 1;
                bits.SetBits(at, some);
                for (int lane = 0; lane < width; ++lane)
                    if (some >> lane & 1) plain[at + lane - first] = true;
            }
        }
        std::vector<uint32_t> expected;
        for (int face = first; face < end; ++face)
            if (plain[face - first]) expected.insert(expected.end(), &indices[3 * face], &indices[3 * face + 3]);
        std::vector<uint32_t> copied(indices.size());
        copied.resize(bits.Copy(indices.data() + 3 * first, copied.data()) - copied.data());
        EXPECT_EQ(copied, expected) << "round " << round;
        EXPECT_EQ(3 * bits.Count(), static_cast<int>(expected.size())) << "round " << round;
        FaceBits again;
        again.Reset(first, end);
        for (int face = first; face < end; ++face)
            if (plain[face - first]) again.SetRange(face, face + 1);
        EXPECT_TRUE(again == bits) << "round " << round;
    }
}
