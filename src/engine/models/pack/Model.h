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

    std::vector<Point> points;
    std::vector<Piece> pieces;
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
};

/// The part of every shape that names none.
inline constexpr const char* MainPart = "body";

} // namespace Engine::Modelling
