#include "engine/ui/paint/Atlas.h"

#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"
#include "engine/ui/text/Font.h"

#include <utility>

namespace Engine {
namespace {

/// Every picture has a clear rim, so that filtering does not reach its neighbours.
constexpr int Rim = 1;
constexpr int WhiteSize = 2;
constexpr float SizeSteps = 2;
constexpr float PenSteps = 3;
/// Above this size in pixels a glyph is not worth painting for several pen positions.
constexpr float LargeGlyph = 36;
constexpr float LargestGlyph = 600;
/// An atlas that fills up again within this many frames of starting again is too small for what is shown.
constexpr int RefillFrames = 300;

std::unique_ptr<Atlas> sharedAtlas;
uint32_t lastGeneration = 0;

} // namespace

ENGINE_ON_RESET([] { sharedAtlas.reset(); })

Atlas& Atlas::Shared() {
    if (!sharedAtlas) sharedAtlas = std::make_unique<Atlas>();
    return *sharedAtlas;
}

Atlas::Atlas() : _texture(std::make_unique<UploadedTexture>(Size, FirstHeight)) {
    StartAgain();
}

Atlas::~Atlas() = default;

Ref<Texture> Atlas::GetTexture() const {
    return *_texture;
}

uint32_t Atlas::Generation() {
    // A device that was replaced took the pictures with it.
    if (_texture->Lost()) StartAgain();
    return _generation;
}

void Atlas::Upload() {
    _texture->OnDevice();
}

size_t Atlas::KeyHash::operator()(const Key& key) const {
    size_t hash = static_cast<size_t>(key.kind);
    for (const size_t part : {size_t{key.id}, size_t(key.a), size_t(key.b), size_t(key.c)})
        hash = hash * 1000003 + part;
    return hash;
}

void Atlas::StartAgain() {
    // What waits to be uploaded is of no more use, and a device that never draws would let it pile up.
    _texture->Clear();
    _texture->Write(0, 0, Picture(WhiteSize, WhiteSize, {255, 255, 255, 255}));
    _patches.clear();
    _skyline = {{.x = 0, .width = WhiteSize, .top = WhiteSize}, {.x = WhiteSize, .width = Size - WhiteSize, .top = 0}};
    _generation = ++lastGeneration;
}

std::optional<PixelRect> Atlas::Reserve(int width, int height) {
    if (width > Size) return std::nullopt;
    std::optional<PixelRect> best;
    size_t bestFirst = 0;
    for (size_t first = 0; first < _skyline.size() && _skyline[first].x + width <= Size; ++first) {
        const int left = _skyline[first].x;
        int bottom = 0;
        for (size_t under = first; under < _skyline.size() && _skyline[under].x < left + width; ++under)
            bottom = std::max(bottom, _skyline[under].top);
        if (bottom + height <= _height && (!best || bottom + height < best->y + best->height)) {
            best = PixelRect{left, bottom, width, height};
            bestFirst = first;
        }
    }
    if (!best) return std::nullopt;

    // The stretches below the picture give way to one at its top; one that reaches past it keeps what it has there.
    const int right = best->x + width;
    auto covered = _skyline.begin() + static_cast<std::ptrdiff_t>(bestFirst);
    auto past = covered;
    while (past != _skyline.end() && past->x + past->width <= right) ++past;
    if (past != _skyline.end() && past->x < right) {
        past->width -= right - past->x;
        past->x = right;
    }
    auto placed = _skyline.insert(_skyline.erase(covered, past), Stretch{best->x, width, best->y + height});
    if (const auto next = placed + 1; next != _skyline.end() && next->top == placed->top) {
        placed->width += next->width;
        placed = _skyline.erase(next) - 1;
    }
    if (placed != _skyline.begin() && (placed - 1)->top == placed->top) {
        (placed - 1)->width += placed->width;
        _skyline.erase(placed);
    }
    return best;
}

Atlas::Patch Atlas::Add(const Bitmap& bitmap) {
    if (bitmap.pixels.empty()) return {};
    const int width = bitmap.width + 2 * Rim;
    const int height = bitmap.height + 2 * Rim;
    std::optional<PixelRect> area = Reserve(width, height);
    if (!area) {
        // Most of what fills it over a while is no longer shown, as screens, names and numbers change: starting again
        // at its size keeps the memory that a larger texture would take for good.
        const int frame = Time::FrameCount();
        if (_height < Size && _filledAt && frame - *_filledAt < RefillFrames) {
            _height = std::min(_height * 2, Size);
            _texture->Resize(Size, _height);
        }
        _filledAt = frame;
        StartAgain();
        area = Reserve(width, height);
        if (!area) return {};
    }
    Picture picture(width, height);
    for (int y = -Rim; y < bitmap.height + Rim; ++y) {
        for (int x = -Rim; x < bitmap.width + Rim; ++x) {
            const int column = std::clamp(x, 0, bitmap.width - 1);
            const int row = std::clamp(y, 0, bitmap.height - 1);
            Picture::Pixel pixel = bitmap.pixels[row * bitmap.width + column];
            if (column != x || row != y) pixel[3] = 0;
            picture.At(Rim + x, Rim + y) = pixel;
        }
    }
    _texture->Write(area->x, area->y, std::move(picture));
    const auto point = [](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(y)}; };
    const Vector2 size = point(bitmap.width, bitmap.height);
    const Vector2 min = point(bitmap.left, bitmap.bottom);
    const Vector2 place = point(area->x + Rim, area->y + Rim);
    return {min, min + size, place * Texel(), (place + size) * Texel()};
}

Atlas::Patch Atlas::Find(const Key& key, const std::function<Bitmap()>& paint) {
    if (const auto found = _patches.find(key); found != _patches.end()) return found->second;
    const Patch patch = Add(paint());
    return _patches[key] = patch;
}

Atlas::Patch Atlas::Glyph(const Font& font, uint32_t glyph, float size, float penFraction, float widening) {
    const int sizeSteps = Math::RoundToInt(std::min(size, LargestGlyph) * SizeSteps);
    const int penSteps = size > LargeGlyph ? 0 : static_cast<int>(penFraction * PenSteps);
    const int wideningSteps = Math::CeilToInt(widening * SizeSteps);
    const Key inside{Kind::Glyph, uint32_t{font.Id()} << 16 | glyph, sizeSteps, penSteps, 0};
    const Key key{inside.kind, inside.id, sizeSteps, penSteps, wideningSteps};
    return Find(key, [&] {
        if (wideningSteps == 0 && _lastInside && _lastInside->first == inside)
            return Bitmap::From(std::exchange(_lastInside, std::nullopt)->second);
        Outline outline = font.GlyphOutline(glyph);
        outline.Transform(Vector2::One * (static_cast<float>(sizeSteps) / SizeSteps),
                          {static_cast<float>(penSteps) / PenSteps, 0});
        if (wideningSteps == 0) return Bitmap::From(outline.Fill());
        _lastInside = {inside, outline.Fill()};
        return Bitmap::From(outline.Grow(static_cast<float>(wideningSteps) / SizeSteps, _lastInside->second));
    });
}

} // namespace Engine
