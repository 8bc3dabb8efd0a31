#pragma once
#include "engine/math/Shapes.h"
#include "engine/scene/Component.h"

namespace Engine {
class Mesh;
struct MeshData;
class MeshRenderer;
} // namespace Engine

/// Stretches a box-like mesh as a nine-slice stretches a picture, on three axes: two planes on each axis cut it into
/// three bands, the middle band scales and the outer ones move with their planes. It is an editing tool: the pack
/// tool stores the deformed mesh (`asset: SlicedMesh`), and in the game the component removes itself.
class Mesh27Slice final : public Engine::Component {
    ENGINE_COMPONENT(Mesh27Slice)

public:
    struct Settings {
        float uniformScale = 1;
        Vector3 meshScale = Vector3::One;
        /// Factors on the reference bounds' minimum and maximum corners.
        Vector3 sliceMin = Vector3::One;
        Vector3 sliceMax = Vector3::One;
    };

    /// The deformed copy of `source`, whose reference bounds are `bounds`; the normals and first texture coordinates
    /// stay as they were.
    static Engine::MeshData Deform(const Engine::MeshData& source, const Bounds& bounds, const Settings& settings);
    /// For each vertex and axis, 0 at or below the lower plane, 1 at or above the upper one, and a ramp between.
    static std::vector<Vector3> Weights(const Engine::MeshData& source, const Settings& settings);

    /// A new mesh, "<name>_deformed"; it also fits the object's box collider when asked to.
    Ref<Engine::Mesh> applyScale();
    void refreshWeights();

    void OnStarted() override;

private:
    Settings Current() const { return {uniformScale, meshScale, sliceMin, sliceMax}; }

    bool refreshModel = false;
    float uniformScale = 1;
    Vector3 meshScale = Vector3::One, sliceMin = Vector3::One, sliceMax = Vector3::One;
    Bounds bounds;
    float boundsExtra = 0.2f;
    Ref<Engine::Mesh> originalMesh;
    std::vector<Vector3> vertWeights;
    bool autoAdjustCollider = true, showSlices = false, debug = false;
    Ref<Engine::MeshRenderer> meshFilter;
};
