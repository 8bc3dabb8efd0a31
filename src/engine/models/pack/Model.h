#pragma once
#include "base/Json.h"
#include "engine/math/Color.h"
#include "engine/models/pack/Solid.h"

namespace Engine {
class PackContext;
struct MeshData;
} // namespace Engine

namespace Engine::Modelling {

struct Paint {
    DESCRIBED(Paint)

    Color color = Color::White;
    /// From 0, lit by the scene, to 1, shining by itself.
    float glow = 0;
    /// How much the material's "_Tint" colours it.
    float tint = 0;
};

/// How corners are darkened.
struct Shade {
    DESCRIBED(Shade)

    float strength = 0.5f;
    /// Metres over which a corner fades.
    float reach = 0.3f;
    /// Faces are cut into cells of this size, so that large ones can darken near their neighbours; 0 for no cuts.
    float cell = 0;
    /// The height of the ground that the model stands on, if it does.
    std::optional<float> floor;
    /// How strongly the shapes that shine light the rest.
    float lamps = 0;
};

/// A model's source with its includes, groups, mirrors and repeats worked out.
struct Model {
    /// A named place that becomes an object: a bone, a goal, a mount.
    struct Point {
        DESCRIBED(Point)

        std::string name, parent;
        Vector3 at, turn;
        bool mirror = false;
    };
    struct Piece {
        /// In the model's space.
        Solid solid;
        Paint paint;
        float bevel = 0;
        std::string bone, part;
    };

    /// A shape that things bump into.
    struct Blocker {
        std::vector<Vector3> corners;
        /// The tag of its collider, which says what a hit on it looks like.
        std::string surface;
        int layer = 0;
    };

    /// A shape whose light is painted onto what faces it. It casts no shadows.
    struct Lamp {
        Vector3 at;
        Color color;
        float reach = 0;
    };

    std::vector<Point> points;
    std::vector<Piece> pieces;
    std::vector<Blocker> blockers;
    std::vector<Lamp> lamps;
    Shade shade;
    /// The parts that go into the mesh; all when empty.
    std::vector<std::string> parts;
    /// Differs whenever the mesh would.
    std::string fingerprint;

    /// Throws `JsonError`.
    static Model Read(PackContext& context, const Json& document);

    bool Shows(const std::string& part) const;
    const Point* FindPoint(const std::string& name) const;
    /// From a point's space to the model's.
    Matrix4 RestPose(const Point& point) const;
    /// The points that carry shapes, in the order of the mesh's bind poses.
    std::vector<const Point*> Bones() const;

    MeshData BuildMesh() const;
    /// The indices of `pieces`, grouped by the square of ground, `size` metres wide, that they stand on.
    std::vector<std::vector<size_t>> Patches(float size) const;
    /// One mesh for each of those groups, shaded as a whole and with as few faces as will do.
    std::vector<MeshData> BuildPatches(float size) const;
};

/// The part of every shape that names none.
inline constexpr const char* MainPart = "body";

} // namespace Engine::Modelling
