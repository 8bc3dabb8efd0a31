#pragma once
#include "base/Ref.h"
#include "engine/ui/paint/Bitmap.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Engine {

class Font;
struct PixelRect;
class Texture;
class UploadedTexture;

/// The one texture from which boxes, sprites and text are drawn. Each is painted into it at the size in pixels at which
/// it is shown. When it is full it starts again, and grows, up to a square, when it soon fills again; either way meshes
/// of an earlier generation have to be built anew.
class Atlas {
public:
    static constexpr int Size = 2048;
    /// Most screens need no more than this many rows, and a texture of the whole size holds 16 MB.
    static constexpr int FirstHeight = 1024;

    enum class Kind { Glyph, Corner, Icon, Drawing };
    struct Key {
        Kind kind;
        uint32_t id;
        int a, b, c;
        bool operator==(const Key&) const = default;
    };
    struct Patch {
        /// In pixels from the picture's origin.
        Vector2 min, max;
        Vector2 uvMin, uvMax;
    };

    static Atlas& Shared();

    Atlas();
    ~Atlas();

    Ref<Texture> GetTexture() const;
    /// Changes whenever the pictures start again.
    uint32_t Generation();
    /// The size of a pixel in texture coordinates.
    Vector2 Texel() const { return {1.0f / Size, 1.0f / static_cast<float>(_height)}; }
    /// A place that is plain white.
    Vector2 WhiteUv() const { return Texel(); }

    /// Hands what was painted to the device. Called before the frame's first draw, it does not wait: once a draw
    /// that reads the texture is in flight, a write waits until the device has done with it.
    void Upload();
    /// `paint` is called when the key is new.
    Patch Find(const Key& key, const std::function<Bitmap()>& paint);
    /// Lengths in pixels: the font size, how far right of a whole pixel the pen is, and how much to widen the glyph.
    Patch Glyph(const Font& font, uint32_t glyph, float size, float penFraction, float widening);

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    /// A stretch of the line below which every pixel is taken or left behind: from `x`, `width` pixels wide, up to
    /// `top`. The stretches lie from left to right and cover the whole width.
    struct Stretch {
        int x, width, top;
    };

    void StartAgain();
    /// Takes room for a picture where its top comes lowest, so that tall and short pictures share rows; none when it
    /// does not fit.
    std::optional<PixelRect> Reserve(int width, int height);
    Patch Add(const Bitmap& bitmap);

    /// The inside of the last glyph widened for an outline, which the glyph itself, drawn over the outline next, takes
    /// instead of filling it again.
    std::optional<std::pair<Key, Coverage>> _lastInside;
    std::unique_ptr<UploadedTexture> _texture;
    std::unordered_map<Key, Patch, KeyHash> _patches;
    std::vector<Stretch> _skyline;
    int _height = FirstHeight;
    /// The frame in which it was last found full.
    std::optional<int> _filledAt;
    uint32_t _generation = 0;
};

} // namespace Engine
