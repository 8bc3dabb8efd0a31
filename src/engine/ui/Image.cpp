/*
 * Turns an image's settings into geometry. Build chooses between a sprite and a plain box and
 * fills the layers, the shadow going behind the body; a sprite becomes nine quads if it has slices
 * and one quad if not. Finish works on vertices that already exist, cutting them to the fill
 * amount and then leaning them, so sprites and boxes share that step.
 */
#include "engine/ui/Image.h"

#include "base/Fields.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/paint/Boxes.h"

namespace Engine {
namespace {

constexpr float FullTurn = 360;

Rect Moved(Rect box, Vector2 offset) {
    return Rect::FromMinMax(box.Min() + offset, box.Max() + offset);
}

/// The largest rectangle of these proportions in the middle of the box, a whole number of pixels from its edges.
Rect FittedInto(const Rect& box, Vector2 proportions, float pixelsPerUnit) {
    // The tighter axis decides: proportions of 2 by 1 in a box of 100 by 101 give min(50, 101) =
    // 50, so 100 by 50.
    const Vector2 size = proportions * std::min(box.width / proportions.x, box.height / proportions.y);
    const Vector2 pixels = (box.Size() - size) * (pixelsPerUnit / 2);
    // Rounding the margin puts the edges on whole pixels from the box, at the price of up to a
    // pixel in size: 51 spare pixels are 25.5 a side, rounded to 26, which leaves 49 of the 50.
    const Vector2 margin = Vector2{std::round(pixels.x), std::round(pixels.y)} / pixelsPerUnit;
    return Rect::FromMinMax(box.Min() + margin, box.Max() - margin);
}

// The corners keep their natural size while the edges and the middle stretch to fill the box.
void AddSliced(UiMesh& mesh, Sprite& sprite, const Rect& box, float pixelsPerUnit, Color color) {
    const Vector2 size = sprite.NaturalSize();
    const Insets slices = sprite.Slices();
    const Atlas::Patch patch = sprite.PatchFor(size * pixelsPerUnit);
    const Vector2 uvPerUnit = (patch.uvMax - patch.uvMin) * Vector2{1 / size.x, 1 / size.y};
    // Slices that total 40 in a box 20 wide are halved so that opposite corners do not overlap.
    // One factor serves both axes, which keeps the corners' proportions. The texture coordinates
    // leave it out, so a squeezed corner still shows its whole picture.
    const float shrink = std::min({1.0f, box.width / slices.Total().x, box.height / slices.Total().y});
    AddNineQuads(
        mesh, {box.Min(), box.Min() + slices.LowerLeft() * shrink, box.Max() - slices.UpperRight() * shrink, box.Max()},
        {patch.uvMin, patch.uvMin + slices.LowerLeft() * uvPerUnit, patch.uvMax - slices.UpperRight() * uvPerUnit,
         patch.uvMax},
        color);
}

} // namespace

DESCRIBE(Image, OPTIONAL(_sprite),
         FIELDS(_size, _keepAspect, _spriteOnly, _radius, _ring, _blur, _border, _borderColor, _shadowColor,
                _shadowOffset, _shadowBlur, _skew, _fill, _fillAmount),
         PROPERTIES(FillAmount), METHODS(SetSprite, SetFillAmount))
DESCRIBE(TextureImage, OPTIONAL(_texture), FIELDS(_uvRect))

void Image::SetSprite(Ref<Sprite> sprite) {
    // Another sprite may have another natural size, which PreferredSize reports when no size is
    // set.
    if (Change(_sprite, sprite) && GetRect().ShapesLayout()) LayoutRect::InvalidateLayout(GetObject());
}

void Image::SetFillAmount(float amount) {
    // Ordered comparisons with NaN are false, so it is caught before the clamp.
    ChangeFinish(_fillAmount, std::isnan(amount) ? 0 : Math::Clamp01(amount));
}

float Image::PreferredSize(Axis axis) const {
    return Along(_sprite && _size == Vector2::Zero ? _sprite->NaturalSize() : _size, axis);
}

Texture* Image::OwnTexture() const {
    return _sprite ? _sprite->SourceTexture().Get() : nullptr;
}

void Image::Build(Layers& layers, const Rect& box, float pixelsPerUnit) {
    if (box.width <= 0 || box.height <= 0) return;
    if (_sprite)
        BuildSprite(layers, box, pixelsPerUnit);
    else if (!_spriteOnly)
        BuildBox(layers, box, pixelsPerUnit);
}

void Image::BuildBox(Layers& layers, const Rect& box, float pixelsPerUnit) const {
    AddBox(layers.behind, {Moved(box, _shadowOffset), _radius, _ring, _shadowBlur}, pixelsPerUnit, _shadowColor);
    AddBox(layers.body, {box, _radius, _ring, _blur}, pixelsPerUnit, GetColor());
    // The blur softens the border's edges too: a frame round a clear body is then a glow.
    if (_border > 0) AddBox(layers.before, {box, _radius, _border, _blur}, pixelsPerUnit, _borderColor);
}

void Image::BuildSprite(Layers& layers, const Rect& box, float pixelsPerUnit) const {
    const auto add = [&](UiMesh& mesh, const Rect& area, Color color) {
        // A sliced sprite stretches over the whole area, so _keepAspect has no say here.
        if (_sprite->Slices().Total() != Vector2::Zero) return AddSliced(mesh, *_sprite, area, pixelsPerUnit, color);
        const Rect shown = _keepAspect ? FittedInto(area, _sprite->NaturalSize(), pixelsPerUnit) : area;
        const Atlas::Patch patch = _sprite->PatchFor(shown.Size() * pixelsPerUnit);
        mesh.AddQuad(shown.Min(), shown.Max(), patch.uvMin, patch.uvMax, color);
    };
    if (_shadowColor.a > 0)
        add(layers.behind, Moved(box, _shadowOffset), _shadowColor.WithAlpha(_shadowColor.a * Alpha()));
    add(layers.body, box, GetColor());
}

void Image::Finish(UiMesh& mesh, const Rect& box) {
    // At zero the mesh is emptied outright, and the cuts below find no vertices.
    if (_fill != FillMode::None && _fillAmount <= 0) mesh.Clear();
    const Vector2 shown = box.Size() * _fillAmount;
    const float sweep = FullTurn * _fillAmount;
    // A full image skips the cut, so what reaches beyond the box, such as a shadow, stays whole.
    switch (_fillAmount < 1 ? _fill : FillMode::None) {
    case FillMode::None: break;
    // In a box 200 wide that starts at x = 10, an amount of 0.25 cuts at x = 60; from the right it
    // would be 160.
    case FillMode::FromLeft: mesh.Cut(box.Min() + shown, Vector2::Left); break;
    case FillMode::FromRight: mesh.Cut(box.Max() - shown, Vector2::Right); break;
    case FillMode::FromBottom: mesh.Cut(box.Min() + shown, Vector2::Down); break;
    case FillMode::FromTop: mesh.Cut(box.Max() - shown, Vector2::Up); break;
    case FillMode::Clockwise: mesh.CutToWedge(box.Center(), 0, sweep); break;
    // The wedge starts short of the top and ends there: 0.25 runs from -90 over 90 degrees.
    case FillMode::Anticlockwise: mesh.CutToWedge(box.Center(), -sweep, sweep); break;
    }
    // Leaning comes after the cut, so the cut edge leans too. With a skew of 0.2 a vertex 50 above
    // the centre moves 10 to the right, and one 50 below moves 10 to the left.
    for (UiVertex& vertex : mesh.Vertices()) vertex.position.x += (vertex.position.y - box.Center().y) * _skew;
}

void TextureImage::SetTexture(Ref<Texture> texture) {
    Change(_texture, texture);
}

Texture* TextureImage::OwnTexture() const {
    return _texture.Get();
}

void TextureImage::Build(Layers& layers, const Rect& box, float) {
    if (_texture) layers.body.AddQuad(box.Min(), box.Max(), _uvRect.Min(), _uvRect.Max(), GetColor());
}

} // namespace Engine
