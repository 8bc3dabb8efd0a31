#include "engine/models/pack/Shapes.h"

#include <numbers>

namespace Engine::Modelling {
namespace {

constexpr float HalfTurn = std::numbers::pi_v<float>;

Vec3 HeadingAt(const std::vector<Vec3>& path, size_t index) {
    Vec3 heading{0};
    if (index > 0) heading += glm::normalize(path[index] - path[index - 1]);
    if (index + 1 < path.size()) heading += glm::normalize(path[index + 1] - path[index]);
    return glm::normalize(heading);
}

} // namespace

Outline Square(float rounding) {
    const float inner = (1 - rounding) / 2;
    return {{inner, -0.5f}, {0.5f, -inner}, {0.5f, inner},   {inner, 0.5f},
            {-inner, 0.5f}, {-0.5f, inner}, {-0.5f, -inner}, {-inner, -0.5f}};
}

Outline Circle(int sides) {
    Outline outline;
    for (int i = 0; i < sides; ++i) {
        const float angle = HalfTurn * static_cast<float>(2 * i + 1) / static_cast<float>(sides);
        outline.emplace_back(std::sin(angle) / 2, -std::cos(angle) / 2);
    }
    return outline;
}

Solid Loft(const Outline& outline, const std::vector<Section>& sections, bool closed) {
    std::vector<Polygon> rings;
    for (const Section& section : sections) {
        Polygon& ring = rings.emplace_back();
        for (const Vec2 point : outline) {
            const Vec2 placed = point * section.size + section.offset;
            ring.emplace_back(placed.x, section.height, placed.y);
        }
    }
    return Solid::FromRings(rings, closed);
}

Solid Wedge(Vec3 size) {
    return Loft(Square(0), {{-size.y / 2, {size.x, size.z}}, {size.y / 2, {size.x, 0}, {0, size.z / 2}}});
}

std::vector<Section> BallSections(Vec3 radii, int sides, bool upperHalf) {
    const int bands = upperHalf ? std::max(2, sides / 3) : std::max(3, sides * 2 / 3);
    const float lowest = upperHalf ? 0 : -HalfTurn / 2;
    std::vector<Section> sections;
    for (int i = 0; i <= bands; ++i) {
        const float latitude = std::lerp(lowest, HalfTurn / 2, static_cast<float>(i) / static_cast<float>(bands));
        sections.push_back({radii.y * std::sin(latitude), Vec2{radii.x, radii.z} * 2.f * std::cos(latitude)});
    }
    return sections;
}

Solid Rod(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides) {
    constexpr float NearlyUpright = 0.9f;
    // Carrying one side vector along the path keeps the rings from twisting.
    const Vec3 firstHeading = HeadingAt(path, 0);
    Vec3 side = glm::cross(firstHeading, std::abs(firstHeading.y) < NearlyUpright ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    std::vector<Polygon> rings;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec3 heading = HeadingAt(path, i);
        side = glm::normalize(side - heading * glm::dot(side, heading));
        const Vec3 up = glm::cross(side, heading);
        Polygon& ring = rings.emplace_back();
        for (const Vec2 point : Circle(sides)) ring.push_back(path[i] + (side * point.x + up * point.y) * 2.f * radii[i]);
    }
    return Solid::FromRings(rings);
}

} // namespace Engine::Modelling
