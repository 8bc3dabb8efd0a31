#pragma once
#include "engine/ui/Graphic.h"

namespace Engine {

class Sprite;

/// How `fillAmount` reveals an image. The round ones start at the top.
enum class FillMode { None, FromLeft, FromRight, FromBottom, FromTop, Clockwise, Anticlockwise };
ENUM_NAMES(FillMode, None, FromLeft, FromRight, FromBottom, FromTop, Clockwise, Anticlockwise)

/// A sprite or, without one, a box that may be rounded, bordered and shadowed.
class Image final : public Graphic {
    ENGINE_COMPONENT(Image)

public:
    Ref<Sprite> GetSprite() const { return _sprite; }
    /// A box without a sprite that is not a frame: it hides, where opaque, what was drawn before it.
    bool IsSolidBox() const { return !_sprite && !_spriteOnly && _ring <= 0 && _blur <= 0; }
    void SetSprite(Ref<Sprite> sprite);
    /// From 0 to 1; NaN counts as 0.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    void SetFill(FillMode fill) { Change(_fill, fill); }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }
    Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Color color) { Change(_shadowColor, color); }

    float PreferredSize(Axis axis) const override;
    Texture* OwnTexture() const override;

private:
    void Build(Layers& layers, const Rect& box, float pixelsPerUnit) override;
    void BuildBox(Layers& layers, const Rect& box, float pixelsPerUnit) const;
    void BuildSprite(Layers& layers, const Rect& box, float pixelsPerUnit) const;
    void Finish(UiMesh& mesh, const Rect& box) override;
    bool KeepsUnfinished() const override { return _fill != FillMode::None; }

    Ref<Sprite> _sprite;
    /// What it asks of a layout. Zero: the sprite's own size.
    Vector2 _size;
    /// Keeps a sprite's proportions, centred in the rectangle.
    bool _keepAspect = true;
    /// Draws nothing, in place of a box, while there is no sprite.
    bool _spriteOnly = false;
    /// Half the shorter side, or more, makes a pill or a disc.
    float _radius = 0;
    /// Above zero the box itself is only a frame this thick: a ring, or a selection outline.
    float _ring = 0;
    /// Fades the box's edges, and the border's, over this distance to either side: a glow.
    float _blur = 0;
    float _border = 0;
    Color _borderColor = Color::White;
    Color _shadowColor = Color::Clear;
    Vector2 _shadowOffset;
    float _shadowBlur = 0;
    /// Leans the top to the right by this share of the height.
    float _skew = 0;
    FillMode _fill = FillMode::None;
    float _fillAmount = 1;
};

/// A part of a texture, such as a camera's picture, stretched over the rectangle. Without a texture it draws nothing.
class TextureImage final : public Graphic {
    ENGINE_COMPONENT(TextureImage)

public:
    Ref<Texture> GetTexture() const { return _texture; }
    void SetTexture(Ref<Texture> texture);
    void SetUvRect(Rect uvRect) { Change(_uvRect, uvRect); }

    Texture* OwnTexture() const override;

private:
    void Build(Layers& layers, const Rect& box, float pixelsPerUnit) override;

    Ref<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace Engine
