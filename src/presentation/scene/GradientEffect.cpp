/*
 * Two interface components that work as a pair. One overwrites the vertex colours of a graphic
 * while its mesh is being built. The other samples a gradient at four shifted times each frame,
 * hands the results over as corner colours, then switches its partner off and on, since setting
 * colours does not touch a mesh already built.
 */
#include "presentation/scene/GradientEffect.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"
#include "engine/ui/LayoutRect.h"

#include <cmath>

using namespace Engine;

DESCRIBE(GradientEffect, FIELDS(_topLeftColor, _topRightColor, _bottomLeftColor, _bottomRightColor, _multipleLines),
         PROPERTIES(TopLeftColor, TopRightColor, BottomLeftColor, BottomRightColor))
DESCRIBE(LegendaryEffect, FIELDS(_image, _gradient, _speed))

void GradientEffect::SetColors(Color topLeftColor, Color topRightColor, Color bottomLeftColor, Color bottomRightColor) {
    _topLeftColor = topLeftColor;
    _topRightColor = topRightColor;
    _bottomLeftColor = bottomLeftColor;
    _bottomRightColor = bottomRightColor;
}

void GradientEffect::ModifyMesh(std::span<UiVertex> vertices) {
    const Vector2 centre = GetRect().SettledBox().Center();
    for (std::size_t index = 0; index < vertices.size(); ++index) {
        UiVertex& vertex = vertices[index];
        // Here only the two left colours count: the first two vertices of each quad take the top
        // one and the rest the bottom one.
        if (_multipleLines) {
            vertex.color = index % UiMesh::QuadSize < 2 ? _topLeftColor : _bottomLeftColor;
            continue;
        }
        // A vertex exactly on the centre counts as bottom and as left, so each vertex gets exactly
        // one corner's colour.
        const bool bottom = vertex.position.y <= centre.y, right = vertex.position.x > centre.x;
        vertex.color =
            bottom ? (right ? _bottomRightColor : _bottomLeftColor) : (right ? _topRightColor : _topLeftColor);
    }
}

void LegendaryEffect::OnFrame() {
    _timer += Time::Delta() * _speed;
    // Keeps the fraction only, so an offset past the gradient's end comes in again at its start:
    // 0.98 + 0.05 gives 0.03.
    const auto at = [this](float offset) {
        const float t = _timer + offset;
        return _gradient.Evaluate(t - std::floor(t));
    };
    _image->SetColors(at(0), at(_speed), at(0.5f * _speed), at(1.5f * _speed));
    _image->SetEnabled(false);
    _image->SetEnabled(true);
    if (_timer > 1) _timer = 0;
}
