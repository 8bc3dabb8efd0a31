#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <array>
#include <filesystem>
#include <functional>

namespace Engine {
class PixelTexture;
class RenderTexture;
class Texture;
} // namespace Engine

namespace Ombrial::GFX {

/// Nine coefficients for each of red, green and blue; only the first four (the constant and the x, y and z terms) are
/// filled here.
struct SphericalHarmonicsL2 {
    std::array<std::array<float, 9>, 3> coefficients{};

    float& operator()(int channel, int index) { return coefficients.at(channel).at(index); }
    float operator()(int channel, int index) const { return coefficients.at(channel).at(index); }
};

/// Evaluates the first two bands of the spherical-harmonics basis, and projects the light around a point into them.
class SphericalHarmonicsL2Extension final : public Engine::Component {
    ENGINE_COMPONENT(SphericalHarmonicsL2Extension)

public:
    /// The six faces of a cube, in the order +x, -x, +y, -y, +z, -z, each of resolution x resolution gamma colours,
    /// row after row; texel (x, y) of a face looks along `GetCubemapPixelDirection(x, y, resolution, face)`.
    using CubeFaces = std::array<std::vector<Color>, 6>;

    static float SampleSphericalHarmonicsBasis(int l, int m, Vector3 normalizedDirection);
    static Vector4 SampleSphericalHarmonicsBasisL0L1(Vector3 normalizedDirection);
    static Vector4 SampleSphericalHarmonicsBasisL0L1Denormalized(Vector3 normalizedDirection);
    static float AreaElement(float x, float y);
    /// The texel's direction, not normalised, and its solid angle.
    static Vector4 GetCubemapPixelDirection(int x, int y, int resolution, int face);
    static SphericalHarmonicsL2 ProjectIntoSHL2(const CubeFaces& faces);

    /// Renders the scene around the object, 32 texels a side, and publishes its projection as "_L0", "_L1X", "_L1Y"
    /// and "_L1Z".
    void Button();

    struct DebugLine {
        Vector3 from, to;
        Color color;
    };
    /// The texel directions of the cube around the object, 20 x 20 on each face, as lines from its position: red for
    /// the first column, white for the others. For looking at in a tool; nothing draws them by itself.
    std::vector<DebugLine> OnDrawGizmosa() const;

private:
    Ref<Engine::Texture> cubeTest;
};

/// Encoding textures as files.
namespace Texture2DExtensions {

using Encoder = std::function<std::vector<std::uint8_t>(const Engine::PixelTexture&)>;

/// Uncompressed 32-bit true colour, bottom row first.
std::vector<std::uint8_t> EncodeToTGA(const Engine::PixelTexture& texture);
/// Replaces the file at `Path::MakeAbsolutePath(relativePath)`.
void SerializeToAsset(const std::vector<std::uint8_t>& encodedTexture, std::string_view relativePath);
void SerializeToAsset(const Engine::PixelTexture& texture, const Encoder& encoder, std::string_view relativePath);

} // namespace Texture2DExtensions

namespace RenderTextureExtensions {

/// Reads `target`'s size of `rt`, from its bottom left, into `target`.
Ref<Engine::PixelTexture> ToTexture2D(Engine::RenderTexture& rt, Ref<Engine::PixelTexture> target,
                                      bool recalculateMips = true);
/// Into a new texture of `rt`'s size.
Ref<Engine::PixelTexture> ToTexture2D(Engine::RenderTexture& rt);

} // namespace RenderTextureExtensions

namespace Path {

/// The data folder followed by `path` less its first six characters, which are expected to say "Assets".
std::filesystem::path MakeAbsolutePath(std::string_view path);

} // namespace Path

namespace PathExtensions {

/// The folder named after a scene beside its file: "arenas/harbour/map" and "Harbour" give "arenas/harbour/Harbour".
std::string GetSceneDataFolderPath(std::string_view scenePath, std::string_view sceneName, bool autoCreate);

} // namespace PathExtensions

/// Editor presentation only: a field picked among powers of two, or among colour channels, or shown read-only.
struct PowerOfTwoAttribute {
    int min = 1, max = 1;
};
struct ColorChannelAttribute {
    bool includeNone = false;
};
struct ReadOnlyAttribute {};

/// A marker that scenes lit by the forward physically based shading carry.
class ForwardPBRLightingSettings final : public Engine::Component {
    ENGINE_COMPONENT(ForwardPBRLightingSettings)
};

} // namespace Ombrial::GFX
