/*
 * Checks a closed-form contact between a capsule and a box against Bullet's own convex test. Pair
 * builds a small collision world, with or without the closed form registered, and Touch and Points
 * run one collision pass and read the manifold back. The comparison test feeds the same poses to
 * two such worlds and compares depth, normal and positions; two more tests look at how many points
 * are kept and when they go. The last one needs no world: it checks which hulls are taken for
 * boxes, and with what frame and half extents.
 */
#include "engine/physics/bullet/CapsuleBoxContact.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace Engine::Bullet {
namespace {

const btVector3 HalfExtents{2, 0.5f, 1.5f};

/// The box's corners about a centre off the hull's origin, its axes turned.
std::vector<btVector3> Corners(const btTransform& place) {
    // x varies slowest and z fastest, so index 7 is the corner at +x, +y, +z, and the last two are
    // the top corners at +x; the hull tests at the end depend on this order.
    std::vector<btVector3> corners;
    for (const float x : {-1, 1})
        for (const float y : {-1, 1})
            for (const float z : {-1, 1}) corners.push_back(place(HalfExtents * btVector3(x, y, z)));
    return corners;
}

const btTransform HullPlace(btQuaternion({1, 0.3f, -0.2f}, 0.4f), {0.5f, -0.2f, 0.1f});

/// A capsule and a box, or a hull of a box's corners, in a collision world of their own, whose pair is tested by the
/// library's convex test or by the closed form.
class Pair {
public:
    Pair(bool closedForm, bool hull) : _hull(MakeHull(Corners(HullPlace), Margin)) {
        if (closedForm) _closedForm.Register(_configuration, _dispatcher);
        _capsule.setCollisionShape(&_capsuleShape);
        _box.setCollisionShape(hull ? static_cast<btCollisionShape*>(_hull.get()) : &_boxShape);
        // The hull's corners already carry HullPlace, so Points takes it out again: box *
        // inverse(HullPlace) * HullPlace * corner = box * corner. Both shapes then fill the same
        // space for the same `box`.
        _boxPlace = hull ? HullPlace : btTransform::getIdentity();
        _world.addCollisionObject(&_capsule);
        _world.addCollisionObject(&_box);
    }

    /// The deepest point after one test from the given poses, if any.
    std::optional<btManifoldPoint> Touch(const btTransform& capsule, const btTransform& box) {
        const std::vector<btManifoldPoint> points = Points(capsule, box);
        // Penetration is a negative distance, so the smallest is the deepest. With no points
        // min_element gives the end, which becomes an empty result.
        const auto deepest = std::ranges::min_element(points, {}, &btManifoldPoint::getDistance);
        return deepest == points.end() ? std::nullopt : std::optional(*deepest);
    }

    /// Every point of the pair's manifold after one test from the given poses.
    std::vector<btManifoldPoint> Points(const btTransform& capsule, const btTransform& box) {
        _capsule.setWorldTransform(capsule);
        // The box's own frame lies where the hull's corners put it.
        _box.setWorldTransform(box * _boxPlace.inverse());
        _world.performDiscreteCollisionDetection();
        std::vector<btManifoldPoint> points;
        for (int m = 0; m < _dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *_dispatcher.getManifoldByIndexInternal(m);
            // Positions on A and on B, and the normal's direction, can be compared between two
            // worlds only while the capsule is body 0 in both.
            EXPECT_EQ(manifold.getBody0(), &_capsule);
            for (int i = 0; i < manifold.getNumContacts(); ++i) points.push_back(manifold.getContactPoint(i));
        }
        return points;
    }

private:
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    CapsuleBoxContact _closedForm;
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
    // Radius 0.1, and 0.45 between the centres of the end spheres, along y: 0.45 / 2 + 0.1 = 0.325
    // from the centre to a tip.
    btCapsuleShape _capsuleShape{0.1f, 0.45f};
    static constexpr btScalar Margin = 0.005f;
    btBoxShape _boxShape{HalfExtents};
    std::unique_ptr<btConvexHullShape> _hull;
    btTransform _boxPlace;
    btCollisionObject _capsule, _box;
};

struct Case {
    const char* name;
    btVector3 at;
    /// Degrees about the axis.
    btVector3 axis;
    float degrees;
};

btTransform Pose(const Case& each) {
    return btTransform(btQuaternion(each.axis.normalized(), btRadians(each.degrees)), each.at);
}

// The box's top is at y = 0.5, its sides at x = +-2 and z = +-1.5; the capsule's ends lie 0.325 from its centre.
const Case Cases[] = {
    {"lying on the top, tilted", {0.3f, 0.597f, 0.2f}, {0.3f, 0.2f, 1}, 86},
    {"lying on the top, nearly level", {-1, 0.604f, 0.5f}, {1, 0, 0.2f}, 92},
    {"standing on its end, sunk 1 cm", {0.5f, 0.816f, -0.5f}, {1, 0, 0}, 4},
    {"leaning on a side", {2.08f, 0.1f, 0.3f}, {0, 0, 1}, 10},
    {"along an edge", {2.03f, 0.58f, 0}, {1, 0, 0}, 88},
    {"across an edge", {2.1f, 0.6f, 0.3f}, {0, 0.2f, 1}, 80},
    {"on a corner", {2.05f, 0.58f, 1.55f}, {1, 1, 0}, 70},
    {"beside the box, out of reach", {2.3f, 0, 0}, {0, 0, 1}, 5},
    {"sunk through the top", {0, 0.3f, 0}, {0, 0, 1}, 80},
};

TEST(CapsuleBoxContact, FindsTheLibrarysContactWithABoxOrAHullOfOneInAnyPose) {
    for (const Case& each : Cases) {
        for (const bool hull : {false, true})
            for (const btTransform& box :
                 {btTransform::getIdentity(), btTransform(btQuaternion({0.2f, 1, 0.1f}, 0.7f), {3, -1, 2})}) {
                SCOPED_TRACE(std::string(each.name) + (hull ? ", hull" : ", box"));
                // Manifolds persist between passes, so a new pair for each pose keeps points of an
                // earlier pose out of the result.
                Pair library(false, hull), closedForm(true, hull);
                const std::optional<btManifoldPoint> expected = library.Touch(box * Pose(each), box);
                const std::optional<btManifoldPoint> found = closedForm.Touch(box * Pose(each), box);
                // Out of reach, both must be empty. The assertion also guards the dereferences of
                // `found` below.
                ASSERT_EQ(found.has_value(), expected.has_value());
                if (!expected) continue;
                EXPECT_NEAR(found->getDistance(), expected->getDistance(), 1e-4f);
                EXPECT_LT((found->m_normalWorldOnB - expected->m_normalWorldOnB).length(), 1e-3f);
                EXPECT_LT((found->getPositionWorldOnB() - expected->getPositionWorldOnB()).length(), 1e-3f);
                EXPECT_LT((found->getPositionWorldOnA() - expected->getPositionWorldOnA()).length(), 1e-3f);
            }
    }
}

TEST(CapsuleBoxContact, ACapsuleLyingLevelRestsOnBothEndsAndATiltedOneOnItsLowerEnd) {
    for (const bool hull : {false, true}) {
        SCOPED_TRACE(hull ? "hull" : "box");
        Pair pair(true, hull);
        // Along x, its core's ends at x = -0.225 and 0.225; turned further, the end at -x is the lower.
        const auto lying = [](float degrees) {
            return btTransform(btQuaternion({0, 0, 1}, btRadians(90 + degrees)), {0, 0.599f, 0});
        };
        // At 0.2 degrees the ends differ in height by 0.45 * sin(0.2) = 0.0016, so their
        // undersides lie near 0.498 and 0.4998, both below the top at 0.5. At 10 degrees they lie
        // near 0.460 and 0.538, and the upper end is clear.
        const std::vector<btManifoldPoint> level = pair.Points(lying(0.2f), btTransform::getIdentity());
        ASSERT_EQ(level.size(), 2u);
        EXPECT_NEAR(std::abs(level[0].getPositionWorldOnB().x() - level[1].getPositionWorldOnB().x()), 0.45f, 1e-3f);

        Pair other(true, hull);
        const std::vector<btManifoldPoint> tilted = other.Points(lying(10), btTransform::getIdentity());
        ASSERT_EQ(tilted.size(), 1u);
        EXPECT_NEAR(tilted[0].getPositionWorldOnB().x(), -0.225f * std::cos(btRadians(10)), 1e-3f);
    }
}

TEST(CapsuleBoxContact, KeepsItsPointsAcrossStepsAndDropsThemOnceApart) {
    // One pair serves both poses here, unlike above, so the point kept from the first pass is
    // still there when the capsule, lifted by 0.2, is tested again.
    Pair pair(true, true);
    const btTransform box = btTransform::getIdentity();
    ASSERT_TRUE(pair.Touch(Pose(Cases[0]), box));
    btTransform apart = Pose(Cases[0]);
    apart.getOrigin() += btVector3(0, 0.2f, 0);
    EXPECT_FALSE(pair.Touch(apart, box));
}

} // namespace
} // namespace Engine::Bullet

namespace Engine::Bullet {
namespace {

TEST(CapsuleBoxContact, KnowsABoxAmongHulls) {
    const btTransform place(btQuaternion({0, 1, 0}, 0.3f), {1, 2, 3});
    const auto box = MakeHull(Corners(place), 0.005f);
    ASSERT_TRUE(BoxHull::Of(*box));
    // Its axes come shortest first.
    EXPECT_LT((BoxHull::Of(*box)->halfExtents - btVector3(0.5f, 1.5f, 2)).length(), 1e-5f);
    EXPECT_LT((BoxHull::Of(*box)->frame.getOrigin() - place.getOrigin()).length(), 1e-5f);

    std::vector<btVector3> leaning = Corners(place);
    // Still eight corners, but one is pulled out of square.
    leaning[7] += btVector3(0.1f, 0, 0);
    EXPECT_FALSE(BoxHull::Of(*MakeHull(leaning, 0.005f)));
    // The two top corners at +x drop from 0.5 to -0.49, which leaves eight corners under a sloping
    // top. Taking the first six leaves those two out.
    std::vector<btVector3> wedge = Corners(btTransform::getIdentity());
    for (btVector3& corner : wedge)
        if (corner.y() > 0 && corner.x() > 0) corner.setY(-0.5f + 0.01f);
    EXPECT_FALSE(BoxHull::Of(*MakeHull(wedge, 0.005f)));
    EXPECT_FALSE(BoxHull::Of(*MakeHull(std::span(wedge).first(6), 0.005f)));
}

} // namespace
} // namespace Engine::Bullet
