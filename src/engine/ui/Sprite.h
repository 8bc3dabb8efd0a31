#pragma once
#include "engine/math/Shapes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Axis.h"
#include "engine/ui/paint/Atlas.h"

namespace Engine {

/// One layer of a drawn sprite. Coordinates are the sprite's own units from its top left corner, y down.
/// Exactly one of the first five members gives the outline.
struct SpriteShape {
    DESCRIBED(SpriteShape)

    /// SVG path data without arcs.
    std::string path;
    /// x, y, radius; a fourth number makes an ellipse of that vertical radius.
    std::vector<float> circle;
    /// x, y, width, height and, optionally, the corner radius.
    std::vector<float> box;
    /// x, y, points, outer radius and inner radius; without the last, a regular polygon.
    std::vector<float> star;
    /// A name in the icon font. It fills `box`, or else the sprite.
    std::string icon;

    Color color = Color::White;
    /// Makes a gradient from `color` at the top.
    std::optional<Color> bottomColor;
    /// Above zero: a line this wide along the outline, instead of its inside.
    float stroke = 0;
    /// Widens the inside, rounding its corners.
    float grow = 0;

    /// Throws when the members describe no outline.
    Outline ToOutline(Vector2 spriteSize) const;
};

/// A picture for an `Image`: an icon of the icon font, layers of shapes, or a part of a texture. The first two are
/// sharp at any size. It is a texture too, so world sprites and particles can show it.
class Sprite final : public Texture {
    DESCRIBED(Sprite)

public:
    /// Only the interface shows sprites, so a match server does not read them.
    static constexpr bool ForDrawing = true;

    Sprite() { _followsOthers = true; }

    /// In layout units.
    Vector2 NaturalSize() const;
    /// The edges that keep their size when it is stretched.
    Insets Slices() const { return _slices; }
    /// Empty unless it is a part of a texture.
    Ref<Texture> SourceTexture() const { return _texture; }
    /// Where to read it, in `SourceTexture` or the atlas, to show it on this many pixels.
    Atlas::Patch PatchFor(Vector2 pixels);
    Bitmap Paint(int width, int height) const;

    DeviceId OnDevice() override;

private:
    std::string _icon;
    std::vector<SpriteShape> _shapes;
    Ref<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
    /// Zero: the texture's size, or 64 by 64.
    Vector2 _size;
    Insets _slices;

    std::optional<uint32_t> _atlasId;
    std::unique_ptr<PixelTexture> _painted;
};

} // namespace Engine
