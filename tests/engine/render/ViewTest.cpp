/*
 * Sweeps random frustums and boxes to check that what CrossableWithin says of a box also holds for
 * the boxes inside it. The first test takes the planes it rules out and asks that no box within
 * cross them or lie beyond them; the second takes the boxes it calls Beyond and asks the same
 * answer for the boxes within. Both shift boxes to within 0.003 of a plane, where rounding matters
 * most, and count the close cases so that the sweep cannot pass by missing them. A plane's value
 * is positive on its inner side.
 */
#include "engine/render/View.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

/// A box within `outer`, often sharing some of its sides, as a cluster shares its group's.
Bounds BoxWithin(RandomGenerator& chance, const Bounds& outer) {
    Vector3 low, high;
    for (int axis = 0; axis < 3; ++axis) {
        const float first = chance.Range(outer.Min()[axis], outer.Max()[axis]),
                    second = chance.Range(outer.Min()[axis], outer.Max()[axis]);
        // Now and then a side is copied straight from `outer`, so that the two are exactly equal;
        // otherwise the lesser draw goes to the low side and the greater to the high one, which
        // keeps the box from turning inside out.
        low[axis] = chance.Range(0, 3) == 0 ? outer.Min()[axis] : std::min(first, second);
        high[axis] = chance.Range(0, 3) == 0 ? outer.Max()[axis] : std::max(first, second);
    }
    return Bounds::FromMinMax(low, high);
}

/// A view from an eye somewhere over an arena, and a box near the eye.
struct Sight {
    Frustum frustum;
    Bounds box;
};

Sight RandomSight(RandomGenerator& chance) {
    const Vector3 eye{chance.Range(-100.0f, 100.0f), chance.Range(-5.0f, 30.0f), chance.Range(-100.0f, 100.0f)};
    // Projection times view gives planes in world space, where the box is placed too.
    const Frustum frustum(
        Matrix4::Perspective(chance.Range(30.0f, 100.0f), chance.Range(0.5f, 2.5f), 0.1f, chance.Range(50.0f, 700.0f)) *
        View::LookingFrom(eye, Quaternion::Euler(chance.Range(-80.0f, 80.0f), chance.Range(0.0f, 360.0f), 0)));
    return {frustum, Bounds{eye + chance.InsideUnitSphere() * 60,
                            Vector3{chance.Range(0.5f, 20.0f), chance.Range(0.5f, 8.0f), chance.Range(0.5f, 20.0f)}}};
}

} // namespace

TEST(Frustum, FindsEveryBoxWithinWhollyInsideThePlanesThatItsBoundsCannotCross) {
    RandomGenerator chance(30122026);
    int nearlyCrossed = 0;
    for (int round = 0; round < 4000; ++round) {
        auto [frustum, outer] = RandomSight(chance);
        // Most boxes are moved so that one plane passes within a few millimetres of their far side, on either side.
        if (round % 4 != 0) {
            const Vector4 plane = frustum.Planes()[chance.Range(0, 6)];
            const Vector3 normal = plane.Xyz();
            // The plane's value at the corner farthest out: the value at the centre less the reach
            // of the extents along the normal.
            const float inside =
                Vector3::Dot(normal, outer.center) + plane.w - Vector3::Dot(normal.Abs(), outer.extents);
            // Moving the centre by normal * k changes the plane's value by k times the squared
            // length, so `inside` becomes the random offset whatever the normal's length. With the
            // normal (0, 0, 2), inside 5 and offset 0.001, the centre moves 2.4995 along z and the
            // value falls by 4.999.
            outer.center = outer.center - normal * ((inside - chance.Range(-0.003f, 0.003f)) / normal.SquaredLength());
        }
        const unsigned crossable = frustum.CrossableWithin(outer);
        if (crossable == Frustum::Beyond) continue; // the next test's case
        for (int index = 0; index < 6; ++index) {
            // A set bit only says that a box within might cross the plane; a clear one is the
            // promise to check.
            if ((crossable >> index & 1) != 0) continue;
            const Vector4 plane = frustum.Planes()[index];
            nearlyCrossed +=
                Vector3::Dot(plane.Xyz(), outer.center) + plane.w - Vector3::Dot(plane.Xyz().Abs(), outer.extents) <
                        0.003f
                    ? 1
                    : 0;
        }
        for (int inner = 0; inner < 20; ++inner) {
            // Box 0 is the outer box rebuilt from its corners, so its centre and extents may
            // differ by rounding from those asked about.
            const Bounds box = inner == 0 ? Bounds::FromMinMax(outer.Min(), outer.Max()) : BoxWithin(chance, outer);
            EXPECT_EQ(frustum.Crossing(box) & ~crossable, 0u) << "round " << round << ", box " << inner;
            // A box wholly beyond a plane does not cross it either, so Crossing alone would miss
            // it; Touches tells the two apart.
            EXPECT_TRUE(frustum.Touches(box, Frustum::AllPlanes & ~crossable))
                << "round " << round << ", box " << inner;
        }
    }
    EXPECT_GT(nearlyCrossed, 300) << "the sweep should meet planes that pass just outside a box";
}

TEST(Frustum, FindsEveryBoxWithinBeyondAPlaneThatItsBoundsLieBeyond) {
    RandomGenerator chance(31122026);
    int beyond = 0, nearlyBeyond = 0;
    for (int round = 0; round < 3000; ++round) {
        auto [frustum, outer] = RandomSight(chance);
        // Moved so that one plane passes within a few millimetres of their near side, on either side.
        const int moved = chance.Range(0, 6);
        const Vector4 plane = frustum.Planes()[moved];
        const Vector3 normal = plane.Xyz();
        // Here the extents are added, which gives the value at the corner farthest in: below zero,
        // the box lies wholly beyond the plane.
        const float outside = Vector3::Dot(normal, outer.center) + plane.w + Vector3::Dot(normal.Abs(), outer.extents);
        outer.center = outer.center - normal * ((outside - chance.Range(-0.003f, 0.003f)) / normal.SquaredLength());
        // Asked only some of the planes, as a square of a batch is asked those that the batch may cross.
        const unsigned asked = round % 2 == 0 ? Frustum::AllPlanes : static_cast<unsigned>(chance.Range(0, 64));
        const unsigned crossable = frustum.CrossableWithin(outer, asked);
        if (crossable != Frustum::Beyond) {
            // A plane that was not asked about must not turn up in the answer.
            EXPECT_EQ(crossable & ~asked, 0u) << "round " << round;
            continue;
        }
        ++beyond;
        // Counts boxes beyond the moved plane by less than 0.003, and only if that plane was among
        // those asked.
        nearlyBeyond +=
            (asked >> moved & 1) != 0 &&
                    Vector3::Dot(normal, outer.center) + plane.w + Vector3::Dot(normal.Abs(), outer.extents) > -0.003f
                ? 1
                : 0;
        for (int inner = 0; inner < 20; ++inner) {
            const Bounds box = inner == 0 ? Bounds::FromMinMax(outer.Min(), outer.Max()) : BoxWithin(chance, outer);
            EXPECT_EQ(frustum.CrossingOrBeyond(box, asked), Frustum::Beyond) << "round " << round << ", box " << inner;
            EXPECT_FALSE(frustum.Touches(box, asked)) << "round " << round << ", box " << inner;
        }
    }
    EXPECT_GT(beyond, 500) << "the sweep should meet boxes that lie beyond a plane";
    EXPECT_GT(nearlyBeyond, 300) << "the sweep should meet planes that pass just inside a box's near side";
}
