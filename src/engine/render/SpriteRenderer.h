#pragma once
#include "engine/render/Renderer.h"

namespace Engine {

/// A textured rectangle in its object's xy plane, or turned to the camera. It blends by alpha unless given a material.
class SpriteRenderer final : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)

public:
    Ref<Texture> GetTexture() const { return _texture; }
    void SetTexture(Ref<Texture> texture) { _texture = texture; }
    /// The shader's "_Color".
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }

    void Submit(const View& view, DrawList& list) override;

private:
    Bounds MeasureBounds() const override;
    Ref<Material> DefaultMaterial() const override;

    /// The material's when empty.
    Ref<Texture> _texture;
    Color _color = Color::White;
    Vector2 _size = Vector2::One;
    /// It keeps its object's roll.
    bool _facesCamera = false;
};

} // namespace Engine
