/*
 * Turns icons and layered shapes into pixels, or passes on a region of an existing texture. Paint
 * converts each shape to an outline, scales it to the picture, rasterises it and blends it into a
 * Painting. PatchFor serves the interface through the shared atlas, with a picture for the size
 * asked for, while OnDevice paints one mipmapped texture and keeps it. Shapes count y downwards
 * and pictures upwards, so outlines are flipped on the way.
 */
#include "engine/ui/Sprite.h"

#include "base/Fields.h"
#include "engine/ui/text/Font.h"

namespace Engine {
namespace {

constexpr Vector2 DefaultSize{64, 64};
/// The longer side, in pixels, above which a sprite is stretched; and that side when it serves as a texture.
constexpr float LargestPainting = 512;
constexpr float TextureSide = 256;

// Glyph 0 means that the name was not found, so a misspelt icon throws instead of drawing a blank.
uint32_t IconGlyph(const std::string& name) {
    const uint32_t glyph = Font::Get(Font::IconsName).GlyphNamed(name);
    if (glyph == 0) throw Error(ErrorKind::Argument, "The icon font has no icon '" + name + "'");
    return glyph;
}

/// A picture on which shapes are laid one over another.
class Painting {
public:
    Painting(int width, int height)
        : _width(width), _height(height), _colors(static_cast<size_t>(width) * height, Color::Clear) {}

    // Row 0 is the bottom one, and the gradient is taken at row centres: with four rows the lowest
    // is 0.125 of the way to the top colour. It spans the height of the coverage, not of the
    // picture.
    void Cover(const Coverage& coverage, Color top, Color bottom) {
        for (int row = 0; row < coverage.height; ++row) {
            const Color color =
                Color::Lerp(bottom, top, (static_cast<float>(row) + 0.5f) / static_cast<float>(coverage.height));
            for (int column = 0; column < coverage.width; ++column) {
                const int x = coverage.left + column;
                const int y = coverage.bottom + row;
                // Shapes may reach past the picture; what lies outside is dropped pixel by pixel.
                if (!Has(x, y)) continue;
                const float alpha = color.a * coverage.values[row * coverage.width + column] / 255;
                // Blending towards the opaque colour keeps the stored pixels multiplied by alpha:
                // red at alpha 0.5 over a clear pixel gives red 0.5 and alpha 0.5.
                _colors[y * _width + x] = Color::Lerp(_colors[y * _width + x], color.WithAlpha(1), alpha);
            }
        }
    }

    Bitmap ToBitmap() const {
        Bitmap bitmap{0, 0, _width, _height};
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const Color own = _colors[y * _width + x];
                const Color hue = own.a > 0 ? own : Surroundings(x, y);
                // Dividing by alpha undoes the multiplication. For a clear pixel it turns the sum
                // of its neighbours into their average, weighted by alpha. With no painted
                // neighbour the colour is white, and the pixel's own alpha of zero is kept either
                // way.
                const Color straight = (hue.a > 0 ? hue * (1 / hue.a) : Color::White).WithAlpha(own.a);
                bitmap.pixels.push_back(std::bit_cast<Picture::Pixel>(straight.Packed()));
            }
        }
        return bitmap;
    }

private:
    bool Has(int x, int y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }

    /// A clear pixel takes its neighbours' colour, so that filtering leaves no fringe.
    Color Surroundings(int x, int y) const {
        Color sum = Color::Clear;
        for (int row = y - 1; row <= y + 1; ++row) {
            for (int column = x - 1; column <= x + 1; ++column) {
                if (Has(column, row)) sum = sum + _colors[row * _width + column];
            }
        }
        return sum;
    }

    int _width;
    int _height;
    /// Multiplied by their alpha.
    std::vector<Color> _colors;
};

} // namespace

DESCRIBE(SpriteShape, FIELDS(path, circle, box, star, icon, color, bottomColor, stroke, grow))
DESCRIBE(Sprite, FIELDS(_icon, _shapes, _uvRect, _size, _slices), OPTIONAL(_texture))

Outline SpriteShape::ToOutline(Vector2 spriteSize) const {
    const auto optional = [](const std::vector<float>& numbers, size_t index, float otherwise) {
        return index < numbers.size() ? numbers[index] : otherwise;
    };
    // An icon uses the box as its frame, which is why icon is tested before box below.
    const Rect area = box.size() >= 4 ? Rect{box[0], box[1], box[2], box[3]} : Rect::FromMinMax({}, spriteSize);
    if (!icon.empty()) {
        Outline outline = Font::Get(Font::IconsName).GlyphOutline(IconGlyph(icon));
        // Maps the glyph's unit square, y up, onto the area, y down. In a box at 8, 8 with sides
        // of 48, glyph point 0, 0 lands on 8, 56 and point 1, 1 on 56, 8.
        outline.Transform({area.width, -area.height}, {area.x, area.y + area.height});
        return outline;
    }
    if (!path.empty()) return Outline::FromPath(path);
    if (circle.size() >= 3)
        return Outline::Ellipse({circle[0], circle[1]}, {circle[2], optional(circle, 3, circle[2])});
    if (box.size() >= 4) return Outline::RoundedBox(area.Min(), area.Max(), optional(box, 4, 0));
    if (star.size() >= 4)
        return Outline::Star({star[0], star[1]}, static_cast<int>(star[2]), star[3], optional(star, 4, 0));
    throw Error(ErrorKind::Argument, "A shape needs a path, circle, box, star or icon, with all its numbers");
}

Vector2 Sprite::NaturalSize() const {
    if (_size != Vector2::Zero) return _size;
    // A texture no wider than one pixel gives no useful size, so the default stands in for it.
    if (!_texture || _texture->Width() <= 1) return DefaultSize;
    // Only the part in use counts: half of each side of a 256 by 128 texture gives 128 by 64.
    return Vector2{static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())} * _uvRect.Size();
}

Bitmap Sprite::Paint(int width, int height) const {
    const Vector2 size = NaturalSize();
    const Vector2 scale{static_cast<float>(width) / size.x, static_cast<float>(height) / size.y};
    // Line widths follow the smaller scale, so a stretched sprite keeps lines of even thickness.
    // At 64 by 64 units on 128 by 256 pixels, a stroke of 3 becomes 6 pixels.
    const float pen = std::min(scale.x, scale.y);
    Painting painting(width, height);
    const auto paint = [&](const SpriteShape& shape) {
        Outline outline = shape.ToOutline(size);
        // Flips y: for 64 units on 128 pixels, y 0 goes to 128 and y 64 to 0. This comes before
        // stroking, so that the line itself is not stretched.
        outline.Transform({scale.x, -scale.y}, {0, static_cast<float>(height)});
        const Coverage coverage = shape.stroke > 0 ? outline.Stroke(shape.stroke * pen)
                                  : shape.grow > 0 ? outline.Grow(shape.grow * pen)
                                                   : outline.Fill();
        painting.Cover(coverage, shape.color, shape.bottomColor.value_or(shape.color));
    };
    for (const SpriteShape& shape : _shapes) paint(shape);
    // The icon goes on top of the shapes, in the default white and over the whole sprite.
    if (!_icon.empty()) paint({.icon = _icon});
    return painting.ToBitmap();
}

Atlas::Patch Sprite::PatchFor(Vector2 pixels) {
    if (_texture) return {{}, pixels, _uvRect.Min(), _uvRect.Max()};
    // Shrinks both sides alike and never enlarges: 1024 by 512 becomes 512 by 256.
    pixels *= std::min(1.0f, LargestPainting / std::max(pixels.x, pixels.y));
    const int width = std::max(1, Math::RoundToInt(pixels.x));
    const int height = std::max(1, Math::RoundToInt(pixels.y));

    // Sprites of one icon share their picture.
    static uint32_t drawings = 0;
    const bool isIcon = _shapes.empty() && !_icon.empty();
    // Icons are numbered by glyph and drawings by a counter, so the two can collide; the kind in
    // the key keeps them apart. A sprite with both shapes and an icon counts as a drawing.
    if (!_atlasId) _atlasId = isIcon ? IconGlyph(_icon) : ++drawings;
    return Atlas::Shared().Find({isIcon ? Atlas::Kind::Icon : Atlas::Kind::Drawing, *_atlasId, width, height},
                                [&] { return Paint(width, height); });
}

DeviceId Sprite::OnDevice() {
    if (_texture) return _texture->OnDevice();
    if (!_painted) {
        // Brings the longer side to 256 pixels and keeps the proportions: 64 by 32 units become
        // 256 by 128.
        const Vector2 size = NaturalSize() * (TextureSide / std::max(NaturalSize().x, NaturalSize().y));
        Picture picture(Math::CeilToInt(size.x), Math::CeilToInt(size.y));
        picture.pixels = Paint(picture.width, picture.height).pixels;
        _painted = std::make_unique<PixelTexture>(std::move(picture), TextureDescription{.mipmaps = true});
        _description = _painted->Description();
    }
    return _painted->OnDevice();
}

} // namespace Engine
