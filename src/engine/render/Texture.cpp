/*
 * Keeps textures in step with their copies on the device, doing the work only when a copy is asked
 * for. Writes, edits and drawing leave just a note behind: a changed area, a list of pending
 * pieces or a stale mark. `OnDevice` then creates what is missing, uploads what is noted and
 * builds mipmaps last. An empty `_texture` is the shared sign that a copy must be made, so
 * dropping it is how a new size takes effect. Render textures also go round through a pool, by
 * `Borrow` and `Release`.
 */
#include "engine/render/Texture.h"

#include "base/Fields.h"
#include "engine/render/Drawing.h"

#include <algorithm>

namespace Engine {

DESCRIBE(Texture)
DESCRIBE(PixelTexture)
DESCRIBE(UploadedTexture)
DESCRIBE(RenderTexture, FIELDS(_size))

namespace {

std::vector<Ref<RenderTexture>> spareTextures;
/// The oldest spare textures go, so that resizing the window does not leave one behind for every size.
constexpr size_t MostSpareTextures = 24;

DeviceResource CreateOnDevice(const TextureDescription& description) {
    return {RenderDevice::Current().CreateTexture(description), &RenderDevice::DestroyTexture};
}

// The smallest rectangle that holds both. It doubles as a bounds test: an area lies within a
// texture exactly when their union is the texture's own rectangle. In a 4 by 4 texture, {2, 0, 3,
// 1} gives {0, 0, 5, 4} and is refused.
PixelRect Union(PixelRect a, PixelRect b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

} // namespace

PixelTexture::PixelTexture(Picture picture, const TextureDescription& sampling) {
    _description = sampling;
    _description.format = TextureFormat::Rgba8;
    SetPicture(std::move(picture));
}

// Dropping the device copy also settles any older `_changed`, which may not fit the new size:
// `OnDevice` replaces it by the whole picture when it makes a copy.
void PixelTexture::SetPicture(Picture picture) {
    Changed();
    if (picture.pixels.empty()) throw Error(ErrorKind::Argument, "A texture needs at least one pixel");
    _picture = std::move(picture);
    _description.width = _picture.width;
    _description.height = _picture.height;
    _texture = {};
}

// The change is noted before the caller has made it, so write through the reference before the
// next `OnDevice`, which takes the note away. Areas add up to one rectangle: edits of single
// pixels at (0, 0) and (3, 3) upload 4 by 4 pixels.
Picture& PixelTexture::Edit(PixelRect area) {
    if (Union(area, {0, 0, Width(), Height()}) != PixelRect{0, 0, Width(), Height()})
        throw Error(ErrorKind::OutOfRange, "The area lies outside the texture");
    // An empty area would still stretch the union towards its corner, so it is left out.
    if (area.width > 0 && area.height > 0) _changed = Union(area, _changed.value_or(area));
    Changed();
    return _picture;
}

DeviceId PixelTexture::OnDevice() {
    if (!_texture) {
        _texture = CreateOnDevice(_description);
        _changed = PixelRect{0, 0, Width(), Height()};
    }
    if (const auto area = std::exchange(_changed, std::nullopt)) {
        // The pointer starts at the area's first pixel, and `Width()` goes along because the
        // area's rows lie a whole picture row apart in memory.
        RenderDevice::Current().WriteTexture(_texture.Id(), *area, &_picture.At(area->x, area->y), Width());
        if (_description.mipmaps) RenderDevice::Current().BuildMipmaps(_texture.Id());
    }
    return _texture.Id();
}

UploadedTexture::UploadedTexture(int width, int height, const TextureDescription& sampling) {
    _description = sampling;
    _description.format = TextureFormat::Rgba8;
    _description.width = std::max(width, 1);
    _description.height = std::max(height, 1);
}

// Pieces are uploaded in the order they were written, so a later one wins where two overlap.
void UploadedTexture::Write(int x, int y, Picture pixels) {
    if (pixels.pixels.empty()) return;
    if (Union({x, y, pixels.width, pixels.height}, {0, 0, Width(), Height()}) != PixelRect{0, 0, Width(), Height()})
        throw Error(ErrorKind::OutOfRange, "The area lies outside the texture");
    _pending.push_back({x, y, std::move(pixels)});
    Changed();
}

// Ask before `OnDevice`, which makes a new copy and so turns the answer false although the old
// pixels are gone.
bool UploadedTexture::Lost() const {
    return _uploaded && !_texture;
}

void UploadedTexture::Clear() {
    Changed();
    _pending.clear();
    // A device copy lost with its device is made again on the next upload.
    if (!_texture) _uploaded = false;
}

void UploadedTexture::Resize(int width, int height) {
    Changed();
    Clear();
    _texture = {};
    // `Clear` ran while the copy was still there and so may have left this set; `Lost` would then
    // take the dropped copy for a lost one.
    _uploaded = false;
    _description.width = std::max(width, 1);
    _description.height = std::max(height, 1);
}

DeviceId UploadedTexture::OnDevice() {
    if (!_texture) _texture = CreateOnDevice(_description);
    _uploaded = true;
    if (_pending.empty()) return _texture.Id();
    for (const auto& [x, y, pixels] : _pending)
        RenderDevice::Current().WriteTexture(_texture.Id(), {x, y, pixels.width, pixels.height}, pixels.pixels.data(),
                                             pixels.width);
    // Swapped out, so that the memory of a burst of writes goes too.
    std::exchange(_pending, {});
    // Built once after the whole batch, not after each piece.
    if (_description.mipmaps) RenderDevice::Current().BuildMipmaps(_texture.Id());
    return _texture.Id();
}

RenderTexture::RenderTexture(const TextureDescription& description, Depth depth) : _depth(depth) {
    _description = description;
    _description.width = std::max(description.width, 1);
    _description.height = std::max(description.height, 1);
}

void RenderTexture::OnEnabled() {
    Changed();
    if (_size.x < 1 || _size.y < 1) return;
    _description.width = static_cast<int>(_size.x);
    _description.height = static_cast<int>(_size.y);
}

Ref<RenderTexture> RenderTexture::Create(const TextureDescription& description, Depth depth) {
    auto texture = std::make_unique<RenderTexture>(description, depth);
    const Ref<RenderTexture> created = *texture;
    AdoptAsset(std::move(texture));
    return created;
}

// Only a spare with an equal description and depth will do. One without a device copy has nothing
// to discard, and `Allocate` clears it on first use.
Ref<RenderTexture> RenderTexture::Borrow(const TextureDescription& description, Depth depth) {
    const auto spare = std::ranges::find_if(spareTextures, [&](Ref<RenderTexture> texture) {
        return texture && texture->_description == description && texture->_depth == depth;
    });
    if (spare == spareTextures.end()) return Create(description, depth);
    const Ref<RenderTexture> texture = *spare;
    spareTextures.erase(spare);
    if (texture->_texture)
        for (int face = 0; face < (description.cube ? 6 : 1); ++face)
            RenderDevice::Current().Discard(texture->Attachments(face));
    return texture;
}

// A texture already in the pool is not added again, or two borrowers could be given the same one.
// The 25th spare pushes out the front one, which has waited longest.
void RenderTexture::Release(Ref<RenderTexture> texture) {
    if (!texture || std::ranges::count(spareTextures, texture) > 0) return;
    spareTextures.push_back(texture);
    if (spareTextures.size() <= MostSpareTextures) return;
    Destroy(spareTextures.front());
    spareTextures.erase(spareTextures.begin());
}

// The copy is stored before it becomes a target, since `AsTarget` allocates whenever `_texture` is
// empty.
void RenderTexture::Allocate() {
    _texture = CreateOnDevice(_description);
    if (_depth == Depth::Buffer)
        _depthBuffer = CreateOnDevice({Width(), Height(), TextureFormat::Depth, TextureFilter::Nearest});

    const Drawing::Interlude interlude;
    for (int face = 0; face < (_description.cube ? 6 : 1); ++face) {
        Drawing::SetTarget({.texture = this, .cubeFace = face});
        Drawing::Clear(Color::Clear);
    }
}

DeviceId RenderTexture::OnDevice() {
    if (!_texture) Allocate();
    // However often it was drawn into, the mipmaps are built once, at the next read.
    if (std::exchange(_mipmapsStale, false)) RenderDevice::Current().BuildMipmaps(_texture.Id());
    return _texture.Id();
}

// Call it just before drawing: an `OnDevice` in between would build the mipmaps from the old
// pixels and take the stale mark away.
DeviceTarget RenderTexture::AsTarget(int cubeFace) {
    if (!_texture) Allocate();
    // Drawn into, it gives the same answer and has no work for it, unless its mipmaps are to be built again.
    _mipmapsStale = _description.mipmaps;
    if (_mipmapsStale) Changed();
    return Attachments(cubeFace);
}

// A depth format is itself the depth attachment and has no colours. It allocates nothing, so the
// copy must exist already.
DeviceTarget RenderTexture::Attachments(int cubeFace) const {
    if (_description.format == TextureFormat::Depth || _description.format == TextureFormat::ShallowDepth)
        return {.depth = _texture.Id()};
    return {.colors = {_texture.Id()}, .depth = _depthBuffer.Id(), .cubeFace = cubeFace};
}

Picture RenderTexture::ReadPicture() {
    const Drawing::Interlude interlude;
    Drawing::SetTarget({this});
    return RenderDevice::Current().ReadPixels({0, 0, Width(), Height()});
}

std::vector<Color> RenderTexture::ReadColors() {
    std::vector<Color> colors;
    if (_description.format != TextureFormat::Rgba16F && _description.format != TextureFormat::Rgba32F) {
        for (const auto [r, g, b, a] : ReadPicture().pixels) colors.push_back(Color::FromBytes(r, g, b, a));
        return colors;
    }
    const Drawing::Interlude interlude;
    Drawing::SetTarget({this});
    const std::vector<float> values = RenderDevice::Current().ReadFloats({0, 0, Width(), Height()});
    // Four floats make one pixel: values 4 to 7 are the second.
    for (size_t first = 0; first < values.size(); first += 4)
        colors.push_back({values[first], values[first + 1], values[first + 2], values[first + 3]});
    return colors;
}

} // namespace Engine
