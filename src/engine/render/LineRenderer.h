#pragma once
#include "engine/math/Curve.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// A band through points that turns its face to the camera. u runs from 0 to 1 along it, v across.
class RibbonRenderer : public Renderer {
    ENGINE_COMPONENT(RibbonRenderer)

public:
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    /// From the first point to the last.
    void SetColors(Gradient colors) { _colors = std::move(colors); }
    void SetColor(Color color) { _colors.keys = {{0, color}}; }

    void Submit(const View& view, DrawList& list) override;

protected:
    Bounds MeasureBounds() const override;
    virtual std::vector<Vector3> WorldPoints() const = 0;

private:
    Ref<Material> DefaultMaterial() const override;

    float _width = 0.1f;
    /// Multiplies the width along the band.
    Curve _widths = Curve::Constant(1);
    Gradient _colors;

    Mesh _mesh;
};

/// Beams and laser sights.
class LineRenderer final : public RibbonRenderer {
    ENGINE_COMPONENT(LineRenderer)

public:
    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::vector<Vector3> points) { _points = std::move(points); }

private:
    std::vector<Vector3> WorldPoints() const override;

    std::vector<Vector3> _points{Vector3::Zero, Vector3::Forward};
    /// Whether the points are in the world's space rather than the object's.
    bool _worldSpace = true;
};

/// The path that its object has lately taken; the band starts at the object.
class TrailRenderer final : public RibbonRenderer {
    ENGINE_COMPONENT(TrailRenderer)

public:
    /// Forgets the path: call it after moving the object by a jump.
    void Clear() { _marks.clear(); }

    void OnLateFrame() override;
    void OnDisabled() override;

private:
    struct Mark {
        Vector3 position;
        float time;
    };

    std::vector<Vector3> WorldPoints() const override;

    float _seconds = 0.5f;
    float _spacing = 0.15f;
    bool _emitting = true;

    /// Oldest first.
    std::vector<Mark> _marks;
};

} // namespace Engine
