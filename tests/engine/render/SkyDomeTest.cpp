/*
 * Checks the index range that BuiltIn::SkyDomeInView picks out of the sky dome for a view, in two
 * ways. One test turns a grid of screen points back into directions, finds the triangles enclosing
 * each, and asks that the range hold them while staying under a share of the dome. The other
 * compares the range, over random views, with the one PlainRange finds by testing triangles
 * singly. Both rest on the order of the dome's indices, where triangle n owns the three indices
 * from 3n.
 */
#include "engine/render/BuiltIn.h"
#include "engine/render/Mesh.h"
#include "engine/render/View.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

using namespace Engine;

namespace {

/// The direction from the eye that the view shows at a point of the screen, from -1 to 1 across: the one whose image
/// through the matrix, as the sky's shaders take it, lands there.
Vector3 DirectionAt(const Matrix4& viewProjection, float x, float y) {
    // Takes a row of the matrix without its translation, which does not act on a direction.
    const auto row = [&](int index) {
        return Vector3{viewProjection.columns[0][index], viewProjection.columns[1][index],
                       viewProjection.columns[2][index]};
    };
    const Vector3 across = row(0), upward = row(1), depth = row(3);
    // Solves across·v = x, upward·v = y and depth·v = 1 by cross products; at (0, 0) only
    // Cross(across, upward) is left. The three rows must be independent, as in a perspective view:
    // in an orthographic one the depth row is zero here and the divisor with it. The result is not
    // of unit length.
    const Vector3 toX = Vector3::Cross(upward, depth), toY = Vector3::Cross(depth, across);
    return (toX * x + toY * y + Vector3::Cross(across, upward)) / Vector3::Dot(across, toX);
}

/// A triangle of the dome, as the directions of its corners.
using Corners = std::array<Vector3, 3>;

std::vector<Corners> DomeTriangles() {
    const MeshData& dome = BuiltIn::SkyDome().Data();
    std::vector<Corners> triangles(dome.indices.size() / 3);
    // Keeps the order of the indices, so index 7 becomes corner 1 of triangle 2, and a triangle's
    // place in the list times three is its first index in the dome.
    for (size_t index = 0; index < dome.indices.size(); ++index)
        triangles[index / 3][index % 3] = dome.vertices[dome.indices[index]].position.Normalized();
    return triangles;
}

/// Whether the corners enclose `direction` (and not the opposite one).
bool Encloses(const Corners& corners, Vector3 direction) {
    const bool isSliver = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]).Length() < 1e-6f;
    // The opposite direction flips the sign of the three sides together and would pass below as
    // the other winding, so the dot product rules it out first.
    if (isSliver || Vector3::Dot(direction, corners[0] + corners[1] + corners[2]) <= 0) return false;
    int ahead = 0, behind = 0;
    for (int corner = 0; corner < 3; ++corner) {
        const float side = Vector3::Dot(direction, Vector3::Cross(corners[corner], corners[(corner + 1) % 3]));
        // A side within 1e-6 of zero counts both ways, so a direction on an edge shared by two
        // triangles belongs to both.
        ahead += side >= -1e-6f;
        behind += side <= 1e-6f;
    }
    return ahead == 3 || behind == 3;
}

TEST(SkyDome, EveryTriangleInViewLiesInTheRangeDrawn) {
    struct Case {
        float pitch, yaw, verticalDegrees, aspect;
        /// The most of the dome that the range may hold.
        float mostShare;
    };
    // Without the shares, a range holding the entire dome would pass the other checks; 0.45 lets
    // the level view draw at most 45 of 100 indices.
    const Case cases[] = {
        {0, 0, 60, 16.0f / 9, 0.45f},   {-20, 135, 60, 16.0f / 9, 0.6f}, {35, -70, 60, 16.0f / 9, 0.6f},
        {-90, 10, 60, 16.0f / 9, 0.4f}, {90, 0, 60, 16.0f / 9, 0.4f},    {5, 200, 100, 2.3f, 0.75f},
    };
    const std::vector<Corners> dome = DomeTriangles();
    const int triangles = static_cast<int>(dome.size());
    for (const Case& view : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << view.pitch << ", yaw " << view.yaw);
        const Matrix4 viewProjection = View(View::LookingFrom({3, 2, -40}, Quaternion::Euler(view.pitch, view.yaw, 0)),
                                            Matrix4::Perspective(view.verticalDegrees, view.aspect, 0.1f, 600))
                                           .viewProjection;
        const IndexRange drawn = BuiltIn::SkyDomeInView(viewProjection);
        ASSERT_EQ(drawn.first % 3, 0);
        EXPECT_LE(drawn.count, view.mostShare * 3 * triangles);
        // Thirteen steps each way, from -0.99 to 0.99, just inside the edges of the screen.
        for (float x = -0.99f; x <= 1; x += 0.165f) {
            for (float y = -0.99f; y <= 1; y += 0.165f) {
                const Vector3 direction = DirectionAt(viewProjection, x, y);
                for (int triangle = 0; triangle < triangles; ++triangle) {
                    if (!Encloses(dome[triangle], direction)) continue;
                    EXPECT_GE(3 * triangle, drawn.first) << x << ", " << y;
                    EXPECT_LT(3 * triangle, drawn.first + drawn.count) << x << ", " << y;
                }
            }
        }
    }
}

/// The first to the last triangle of the dome not wholly beyond one edge of the view, or behind the eye, tested one by
/// one.
IndexRange PlainRange(const Matrix4& viewProjection) {
    const MeshData& dome = BuiltIn::SkyDome().Data();
    const auto outside = [&](uint32_t corner) {
        const Vector4 clip = viewProjection * Vector4::From(dome.vertices[corner].position.Normalized(), 0);
        // Widens the view a little against rounding: with w at 1, an x of 1.00005 still counts as
        // inside.
        const float near = clip.w + 1e-4f;
        return (clip.x < -near) | (clip.x > near) << 1 | (clip.y < -near) << 2 | (clip.y > near) << 3 |
               (clip.w < -1e-4f) << 4;
    };
    int first = -1, last = -1;
    for (int triangle = 0; triangle < static_cast<int>(dome.indices.size() / 3); ++triangle) {
        const uint32_t* corners = &dome.indices[3 * triangle];
        // A bit left over means that the corners lie beyond the same edge. Corners with masks 1, 2
        // and 4 share none, and the triangle is kept because it may still pass across the view.
        if ((outside(corners[0]) & outside(corners[1]) & outside(corners[2])) != 0) continue;
        if (first < 0) first = triangle;
        last = triangle;
    }
    // Triangles out of view between the first and the last are included: 4 and 6 give the first
    // index 12 and the count 9.
    return first < 0 ? IndexRange{} : IndexRange{3 * first, 3 * (last - first + 1)};
}

TEST(SkyDome, TheRangeIsTheSameAsTestingEveryTriangle) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pitch(-90, 90), yaw(-180, 180), fieldOfView(1, 150), aspect(0.3f, 3);
    for (int round = 0; round < 400; ++round) {
        const Quaternion facing = Quaternion::Euler(pitch(random), yaw(random), round % 7 == 0 ? yaw(random) : 0);
        const float wide = aspect(random);
        // An orthographic matrix gives a direction a clip w of zero, so in those rounds only the
        // small margin decides what is in view.
        const Matrix4 projection = round % 5 == 0 ? Matrix4::Orthographic(-8 * wide, 8 * wide, -8, 8, 0.1f, 600)
                                                  : Matrix4::Perspective(fieldOfView(random), wide, 0.1f, 600);
        const Matrix4 viewProjection = View(View::LookingFrom({3, 2, -40}, facing), projection).viewProjection;
        EXPECT_EQ(BuiltIn::SkyDomeInView(viewProjection), PlainRange(viewProjection)) << round;
    }
}

} // namespace
