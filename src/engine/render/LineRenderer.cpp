/*
 * Draws bands that turn to the camera. Subclasses give their points through `WorldPoints`; the
 * ribbon base measures bounds from them and builds the mesh anew at each submit, since the band's
 * sides depend on the view's eye. A line holds set points, while a trail gathers marks as its
 * object moves.
 */
#include "engine/render/LineRenderer.h"

#include "base/Fields.h"
#include "engine/render/BuiltIn.h"
#include "engine/scene/Time.h"

namespace Engine {

DESCRIBE(RibbonRenderer, FIELDS(_width, _widths, _colors))
DESCRIBE(LineRenderer, FIELDS(_points, _worldSpace))
DESCRIBE(TrailRenderer, FIELDS(_seconds, _spacing, _emitting))

Ref<Material> RibbonRenderer::DefaultMaterial() const {
    return BuiltIn::FindMaterial("ribbon");
}

Bounds RibbonRenderer::MeasureBounds() const {
    const std::vector<Vector3> points = WorldPoints();
    Bounds bounds{points.empty() ? GetObject().Position() : points.front()};
    for (const Vector3 point : points) bounds.Encapsulate(point);
    return {bounds.center, bounds.extents + Vector3::One * _width};
}

void RibbonRenderer::Submit(const View& view, DrawList& list) {
    const std::vector<Vector3> points = WorldPoints();
    float length = 0;
    for (size_t index = 1; index < points.size(); ++index)
        length += Vector3::Distance(points[index - 1], points[index]);
    // Covers no points, one point and points that all coincide, and keeps the division by length
    // below from being by zero.
    if (length <= 0) return;

    MeshData& data = _mesh.Edit();
    data.Clear();
    float covered = 0;
    for (uint32_t index = 0; index < points.size(); ++index) {
        const Vector3 point = points[index];
        // An end point stands in for its missing neighbour, so the band there follows its one
        // segment; elsewhere it follows the line from neighbour to neighbour.
        const Vector3 before = points[index == 0 ? 0 : index - 1];
        const Vector3 after = points[std::min<size_t>(index + 1, points.size() - 1)];
        covered += Vector3::Distance(before, point);
        const float along = covered / length;
        const Vector3 side =
            Vector3::Cross(after - before, view.eye - point).Normalized() * _width * _widths.Evaluate(along) / 2;
        const uint32_t color = _colors.Evaluate(along).Packed();
        data.vertices.push_back({.position = point - side, .color = color, .uv = {along, 0}});
        data.vertices.push_back({.position = point + side, .color = color, .uv = {along, 1}});
        // The second point has here = 2 and gives triangles 0, 1, 3 and 0, 3, 2, joining its pair
        // of vertices to the pair before.
        const uint32_t here = 2 * index;
        if (index > 0)
            data.indices.insert(data.indices.end(), {here - 2, here - 1, here + 1, here - 2, here + 1, here});
    }
    SubmitWithMaterials({.mesh = &_mesh}, view, list);
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    std::vector<Vector3> points = _points;
    if (!_worldSpace)
        for (Vector3& point : points) point = GetObject().TransformPoint(point);
    return points;
}

void TrailRenderer::OnLateFrame() {
    // Runs even when not emitting, so a stopped trail still shortens until it is gone.
    std::erase_if(_marks, [this](const Mark& mark) { return Time::Now() - mark.time > _seconds; });
    const Vector3 position = GetObject().Position();
    if (_emitting && (_marks.empty() || Vector3::Distance(_marks.back().position, position) >= _spacing))
        _marks.push_back({position, Time::Now()});
}

void TrailRenderer::OnDisabled() {
    RibbonRenderer::OnDisabled();
    // Otherwise a band could join the old path to wherever the object is next enabled.
    Clear();
}

std::vector<Vector3> TrailRenderer::WorldPoints() const {
    std::vector<Vector3> points;
    const Vector3 head = GetObject().Position();
    // The object's own place leads, unless the newest mark is already there; the marks follow,
    // newest first.
    if (_emitting && !_marks.empty() && !head.IsNear(_marks.back().position)) points.push_back(head);
    for (auto mark = _marks.rbegin(); mark != _marks.rend(); ++mark) points.push_back(mark->position);
    return points;
}

} // namespace Engine
