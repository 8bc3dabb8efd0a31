#pragma once
#include "base/Enum.h"
#include "base/Json.h"
#include "engine/models/pack/Solid.h"

namespace Engine::Modelling {

enum class Axis { x, y, z };
ENUM_NAMES(Axis, x, y, z)

/// One entry of a model's `shapes`, as docs/models.md describes it. A whole model is one too.
struct ShapeSource {
    DESCRIBED(ShapeSource)

    struct Repeat {
        DESCRIBED(Repeat)

        int count = 1;
        Vector3 step, turn;
    };

    // Its body: at most one of these.
    std::optional<Vector3> box, wedge, sphere, dome, tube;
    std::optional<Vector2> cylinder, cone;
    std::vector<Vector2> extrude, lathe;
    std::vector<std::vector<float>> loft;
    std::vector<Vector3> rod;

    Axis axis = Axis::y;
    std::optional<int> sides;
    std::optional<float> round;
    Vector2 taper = Vector2::One, lean;
    float depth = 0;
    Json radius;
    bool closed = false;

    Vector3 at, turn, scale = Vector3::One;
    std::optional<Axis> mirror;
    Repeat repeat;
    float shine = 0;

    // Handed down to `shapes`.
    Json color, palette;
    std::optional<float> bevel, vary;
    std::string bone, part, solid;
    std::optional<int> layer;
    bool hidden = false;

    std::vector<Json> shapes;

    // Of a whole model.
    Json points, shade;
    std::vector<std::string> parts;

    /// The body around its own origin; empty for a mere group. Throws `JsonError` at `where` for impossible sizes.
    std::optional<Solid> Body(const Json& where) const;
};

} // namespace Engine::Modelling
