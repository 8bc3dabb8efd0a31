/*
 * Builds a flat ribbon mesh along a smooth curve through control points. The curve is first
 * sampled into points at roughly even distances, then each point becomes a pair of vertices across
 * the ribbon, and the result goes to the renderer's mesh. In play this happens once on start,
 * after which the component destroys itself. Otherwise it is repeated whenever the dirty flag is
 * set.
 */
#include "presentation/scene/SplineMesh.h"

#include "base/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/system/Application.h"

using namespace Engine;

DESCRIBE(SplineMesh, FIELDS(controlPoints, width, step, controlSize, pointSize, normalDirection, showPoints, dirty))

namespace {
constexpr float SmallestStep = 0.01f;
} // namespace

std::vector<Vector3> SplineMesh::SamplePoints(const std::vector<Vector3>& controlPoints, float& step) {
    std::vector<Vector3> points;
    if (controlPoints.size() < 2) return points;
    // step is the caller's variable, so the correction reaches the caller too. Without it t would
    // never grow and the loop below would not end.
    if (step <= 0) step = SmallestStep;
    const std::size_t count = controlPoints.size();
    // Starts at 1 so that the subtraction at the first segment gives 0.
    float t = 1;
    for (std::size_t a = 0; a + 1 < count; ++a) {
        const Vector3 p0 = controlPoints[a], p1 = controlPoints[a + 1];
        // Slopes for a cubic Hermite curve: half the way between the two neighbours inside, the
        // plain segment at either end. Adjoining segments share the slope at their common point,
        // so the curve has no kink there.
        const Vector3 m0 =
            a == 0 ? controlPoints[1] - controlPoints[0] : (controlPoints[a + 1] - controlPoints[a - 1]) * 0.5f;
        const Vector3 m1 = a < count - 2 ? (controlPoints[a + 2] - controlPoints[a]) * 0.5f : p1 - p0;
        // Carries what was left over into the next segment, which keeps the spacing even across
        // control points.
        t -= 1;
        while (t < 1) {
            const float t2 = t * t, t3 = t2 * t;
            const Vector3 d =
                p0 * (6 * t2 - 6 * t) + m0 * (3 * t2 - 4 * t + 1) + p1 * (6 * t - 6 * t2) + m1 * (3 * t2 - 2 * t);
            points.push_back(p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (3 * t2 - 2 * t3) +
                             m1 * (t3 - t2));
            // Dividing by the speed of the curve turns a distance into a change of t. For two
            // points 1 apart and a step of 0.25, samples fall at 0, 0.25, 0.5 and 0.75; the end
            // point itself is not added.
            t += step / d.Length();
        }
    }
    return points;
}

MeshData SplineMesh::Ribbon(const std::vector<Vector3>& points, float width, Vector3 normalDirection) {
    MeshData ribbon;
    const int n = static_cast<int>(points.size());
    if (n < 2) return ribbon;
    for (int i = 0; i < n; ++i) {
        // The last point has no successor and takes the direction of the segment before it.
        const Vector3 along = i + 1 < n ? points[i + 1] - points[i] : points[i] - points[i - 1];
        const Vector3 side = Vector3::Cross(along, normalDirection).Normalized();
        // Divides by the number of points, so u stays below 1: four points give 0, 0.25, 0.5 and
        // 0.75.
        const float u = static_cast<float>(i) / static_cast<float>(n);
        ribbon.vertices.push_back({.position = points[i] + side * width / 2, .uv = {u, 0}});
        ribbon.vertices.push_back({.position = points[i] - side * width / 2, .uv = {u, 1}});
        if (i + 1 == n) continue;
        // Point i owns vertices 2i and 2i + 1, one on each side; the two triangles join them to
        // the pair of the next point.
        const uint32_t first = 2 * i;
        ribbon.indices.insert(ribbon.indices.end(), {first, first + 1, first + 3, first, first + 3, first + 2});
    }
    ribbon.RecalculateNormals();
    return ribbon;
}

void SplineMesh::GenerateGeometry() {
    MeshData ribbon = Ribbon(points, width, normalDirection);
    vertices.clear(), tangents.clear(), uvs.clear(), triangles.clear();
    for (std::size_t i = 0; i < ribbon.vertices.size(); ++i) {
        vertices.push_back(ribbon.vertices[i].position);
        uvs.push_back(ribbon.vertices[i].uv);
        // Two vertices share each point. With fewer than two points the ribbon is empty and this
        // loop never runs, so point - 1 stays in range.
        const std::size_t point = i / 2;
        const Vector3 along =
            point + 1 < points.size() ? points[point + 1] - points[point] : points[point] - points[point - 1];
        tangents.push_back(Vector4::From(along.Normalized(), 0));
    }
    for (const uint32_t index : ribbon.indices) triangles.push_back(static_cast<int>(index));

    if (!meshFilter) return;
    Ref<Mesh> mesh = meshFilter->GetMesh();
    if (!mesh) {
        mesh = CreateAsset<Mesh>();
        mesh->SetName("GeneratedMesh");
        meshFilter->SetMesh(mesh);
    }
    // The ribbon is moved away here, so the arrays above must be filled first.
    mesh->SetData(std::move(ribbon));
}

void SplineMesh::OnStarted() {
    // Looked up before the check for play, because rebuilding from OnFrame while editing needs it
    // as well.
    meshFilter = GetComponent<MeshRenderer>();
    if (!Application::IsPlaying()) return;
    CalculateSplinePoints();
    GenerateGeometry();
    Destroy(this);
}

void SplineMesh::OnFrame() {
    // Reads and clears the flag in one go, so each change costs one rebuild.
    if (!std::exchange(dirty, false)) return;
    CalculateSplinePoints();
    GenerateGeometry();
}
