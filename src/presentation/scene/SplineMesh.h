#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
struct MeshData;
} // namespace Engine

/// A flat ribbon of even width along a smooth curve through control points: roads, cables, light strips. It is an
/// editing tool: the pack tool stores the ribbon (`asset: SplineRibbon`), and in the game the component builds it at
/// its first frame and removes itself.
class SplineMesh final : public Engine::Component {
    ENGINE_COMPONENT(SplineMesh)

public:
    /// Samples the Catmull-Rom curve through `controlPoints` about `step` apart along it. A step of 0 or less
    /// becomes 0.01.
    static std::vector<Vector3> SamplePoints(const std::vector<Vector3>& controlPoints, float& step);
    /// The ribbon along the samples; empty for fewer than two, which give no direction.
    static Engine::MeshData Ribbon(const std::vector<Vector3>& points, float width, Vector3 normalDirection);

    void CalculateSplinePoints() { points = SamplePoints(controlPoints, step); }
    void GenerateGeometry();

    void OnStarted() override;
    void OnFrame() override;

private:
    std::vector<Vector3> controlPoints{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    float width = 1, step = 0.1f;
    std::vector<Vector3> points;
    float controlSize = 1, pointSize = 0.1f;
    Vector3 normalDirection = Vector3::Forward;
    std::vector<Vector3> vertices;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    bool showPoints = true, dirty = false;
    Ref<Engine::MeshRenderer> meshFilter;
};
