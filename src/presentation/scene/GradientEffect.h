#pragma once
#include "engine/math/Curve.h"
#include "engine/ui/Graphic.h"

/// Colours an interface graphic with four corner colours, each time its mesh is built. With `_multipleLines` each
/// quad (each letter of a text) runs from the top-left colour down to the bottom-left one by itself.
class GradientEffect final : public Engine::MeshModifier {
    ENGINE_COMPONENT(GradientEffect)

public:
    /// The graphic keeps its mesh until it is next built.
    void SetColors(Color topLeftColor, Color topRightColor, Color bottomLeftColor, Color bottomRightColor);
    Color TopLeftColor() const { return _topLeftColor; }
    Color TopRightColor() const { return _topRightColor; }
    Color BottomLeftColor() const { return _bottomLeftColor; }
    Color BottomRightColor() const { return _bottomRightColor; }

    void ModifyMesh(std::span<Engine::UiVertex> vertices) override;

private:
    Color _topLeftColor = Color::Clear, _topRightColor = Color::Clear, _bottomLeftColor = Color::Clear,
          _bottomRightColor = Color::Clear;
    bool _multipleLines = false;
};

/// Runs a gradient of colours round the corners of a `GradientEffect`, as on legendary items.
class LegendaryEffect final : public Engine::Component {
    ENGINE_COMPONENT(LegendaryEffect)

public:
    void OnFrame() override;

private:
    Ref<GradientEffect> _image;
    Gradient _gradient;
    float _speed = 0.05f;
    float _timer = 0;
};
