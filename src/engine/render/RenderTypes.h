#pragma once
#include "base/Enum.h"

#include <cstdint>

namespace Engine {

/// `ShallowDepth` holds 16 bits, as much as a shadow map over an arena needs, in half the memory.
enum class TextureFormat { Rgba8, R8, Rg8, Rgba16F, Rgba32F, Depth, ShallowDepth };
/// `Comparison` is for depth textures that are read through a shadow sampler.
enum class TextureFilter { Linear, Nearest, Comparison };
enum class TextureWrap { Clamp, Repeat };
ENUM_NAMES(TextureFormat, Rgba8, R8, Rg8, Rgba16F, Rgba32F, Depth, ShallowDepth)
ENUM_NAMES(TextureFilter, Linear, Nearest, Comparison)
ENUM_NAMES(TextureWrap, Clamp, Repeat)

enum class BlendMode { Opaque, Alpha, Premultiplied, Additive, Multiply, Sum, Maximum };
enum class DepthTest { LessOrEqual, Greater, Always };
/// Front faces are those whose corners run clockwise on the screen.
enum class CullMode { Back, Front, None };
ENUM_NAMES(BlendMode, Opaque, Alpha, Premultiplied, Additive, Multiply, Sum, Maximum)
ENUM_NAMES(DepthTest, LessOrEqual, Greater, Always)
ENUM_NAMES(CullMode, Back, Front, None)

/// Draws are ordered by queue. Up to `LastOpaque` near things come first, after it far things do.
namespace RenderQueue {
inline constexpr int Background = 1000;
/// Opaque things on static objects are moved here, ahead of what walks among them.
inline constexpr int Scenery = 1900;
inline constexpr int Opaque = 2000;
inline constexpr int LastOpaque = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

/// A rectangle of pixels, counted from the bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

struct TextureDescription {
    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;
    bool cube = false;

    bool operator==(const TextureDescription&) const = default;
};

/// How a shader pass meets what is already in the target.
/// Some of a mesh's indices, from the first.
struct IndexRange {
    int first = 0, count = 0;

    bool operator==(const IndexRange&) const = default;
};

struct DrawState {
    BlendMode blend = BlendMode::Opaque;
    DepthTest depthTest = DepthTest::LessOrEqual;
    CullMode cull = CullMode::Back;
    bool writesDepth = true;
    bool writesColor = true;
    /// Negative pulls the surface towards the eye (decals), positive pushes it away (shadow casters).
    float depthBias = 0;

    bool operator==(const DrawState&) const = default;
};

/// What a draw changes of its pass's state.
struct DrawStateChange {
    /// It shows over all that was drawn before, and leaves the depth as it was.
    bool ignoresDepth = false;
    /// Its pose or the view mirrors it, so that the faces that the pass hides are the others.
    bool turnsFaces = false;

    DrawState Applied(DrawState state) const {
        if (ignoresDepth) {
            state.depthTest = DepthTest::Always;
            state.writesDepth = false;
        }
        if (turnsFaces && state.cull != CullMode::None)
            state.cull = state.cull == CullMode::Back ? CullMode::Front : CullMode::Back;
        return state;
    }
};

} // namespace Engine
