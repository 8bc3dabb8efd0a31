/*
 * Captures the surroundings of an object as six square pictures, sums them into four lighting
 * coefficients per colour channel and hands these to the shaders as global vectors. Capture,
 * projection and debug lines share one mapping from face and texel to direction, so a change to it
 * reaches all three. The rest turns pictures into files: a render texture is read into a pixel
 * texture, encoded to bytes and written under the data folder. Those helpers share no state with
 * the lighting part.
 */
#include "presentation/gfx/Harmonics.h"

#include "base/Fields.h"
#include "base/Files.h"
#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Ombrial::GFX {

using namespace Engine;

DESCRIBE(SphericalHarmonicsL2Extension, OPTIONAL(cubeTest), METHODS(Button))
DESCRIBE(ForwardPBRLightingSettings)

namespace {

constexpr float Band0 = 0.2820948f;
constexpr float Band1 = -0.48860252f;
constexpr float FourPi = 12.566371f;
constexpr int TestCubeSide = 32;
constexpr std::size_t TgaHeaderSize = 18;

// Undoes the sRGB curve, so that light is summed in linear values: 0.5 becomes about 0.214.
float GammaToLinear(float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

/// Where a face looks at (u, v), each from -1 to 1 across it; none for a face that is not one of the six. Both the
/// projection and the capture of the faces go by this one table.
Vector3 FaceDirection(int face, float u, float v) {
    // One component is always 1 or -1 and the others carry u and v, so the result is as long as 1
    // at a face's middle and about 1.73 at its corners. Callers that need a unit vector normalise
    // it.
    switch (face) {
    case 0: return {1, u, v};
    case 1: return {-1, -u, v};
    case 2: return {u, 1, -v};
    case 3: return {u, -1, -v};
    case 4: return {v, u, 1};
    case 5: return {v, -u, -1};
    default: return {};
    }
}

/// The same picture with each row turned end for end.
std::vector<Color> MirrorRows(std::vector<Color> colors, int side) {
    for (auto row = colors.begin(); row + side <= colors.end(); row += side) std::reverse(row, row + side);
    return colors;
}

} // namespace

// For l = 1, m = -1, 0 and 1 read x, y and z, the same order as the last three parts of the vector
// versions. Other bands give 0.
float SphericalHarmonicsL2Extension::SampleSphericalHarmonicsBasis(int l, int m, Vector3 direction) {
    if (l == 0) return Band0;
    if (l != 1 || m < -1 || m > 1) return 0;
    return Band1 * direction[m + 1];
}

Vector4 SphericalHarmonicsL2Extension::SampleSphericalHarmonicsBasisL0L1(Vector3 d) {
    return {Band0, Band1 * d.x, Band1 * d.y, Band1 * d.z};
}

// The basis without its constant factors but with the sign of the first band kept, so light from
// +x alone makes the x term negative.
Vector4 SphericalHarmonicsL2Extension::SampleSphericalHarmonicsBasisL0L1Denormalized(Vector3 d) {
    return {1, -d.x, -d.y, -d.z};
}

// The signed solid angle, seen from the origin, of the rectangle from (0, 0) to (x, y) on a plane
// one unit away. Four corners combined give that of any rectangle there.
float SphericalHarmonicsL2Extension::AreaElement(float x, float y) {
    return std::atan2(x * y, std::sqrt(x * x + y * y + 1));
}

std::vector<SphericalHarmonicsL2Extension::DebugLine> SphericalHarmonicsL2Extension::OnDrawGizmosa() const {
    constexpr int Texels = 20;
    const Vector3 position = GetObject().Position();
    std::vector<DebugLine> lines;
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < Texels; ++y)
            for (int x = 0; x < Texels; ++x) {
                const Vector4 direction = GetCubemapPixelDirection(x, y, Texels, face);
                lines.push_back({position, position + Vector3(direction.x, direction.y, direction.z),
                                 x == 0 ? Color::Red : Color::White});
            }
    return lines;
}

Vector4 SphericalHarmonicsL2Extension::GetCubemapPixelDirection(int x, int y, int resolution, int face) {
    const float r = static_cast<float>(resolution);
    // u and v are the texel's middle and t is half its width: at a resolution of 2, texel 0 has u
    // = -0.5 and t = 0.5, and so spans -1 to 0.
    const float u = (x + 0.5f) * 2 / r - 1, v = (y + 0.5f) * 2 / r - 1, t = 1 / r;
    // Adds and subtracts the corners as in a summed table. A single texel covering the face gives
    // 4 * atan(1 / sqrt(3)), about 2.094, a sixth of the full sphere.
    const float angle =
        AreaElement(u - t, v - t) - AreaElement(u - t, v + t) - AreaElement(u + t, v - t) + AreaElement(u + t, v + t);
    if (face < 0 || face >= 6) return {0, 0, 0, 1};
    return Vector4::From(FaceDirection(face, u, v), angle);
}

// Weights each texel by its share of the sphere. The shares add up to 1, so a plain white cube
// gives a constant term of 1 and x, y and z terms that cancel to about 0.
SphericalHarmonicsL2 SphericalHarmonicsL2Extension::ProjectIntoSHL2(const CubeFaces& faces) {
    SphericalHarmonicsL2 harmonics;
    // The side comes from the first face alone, 1024 texels giving 32, and splits the index into
    // column and row on every face. All six must therefore be square and of the same size.
    const int r = static_cast<int>(std::lround(std::sqrt(static_cast<double>(faces[0].size()))));
    for (int face = 0; face < 6; ++face) {
        for (int i = 0; i < std::ssize(faces[face]); ++i) {
            const Color& texel = faces[face][i];
            const std::array linear{GammaToLinear(texel.r), GammaToLinear(texel.g), GammaToLinear(texel.b)};
            const Vector4 direction = GetCubemapPixelDirection(i % r, i / r, r, face);
            const Vector4 basis = SampleSphericalHarmonicsBasisL0L1Denormalized(direction.Xyz().Normalized());
            const float weight = direction.w / FourPi;
            for (int channel = 0; channel < 3; ++channel)
                for (int j = 0; j < 4; ++j) harmonics(channel, j) += linear[channel] * weight * basis[j];
        }
    }
    return harmonics;
}

void SphericalHarmonicsL2Extension::Button() {
    const Ref<SceneObject> holder = SceneObject::Create("Harmonics camera");
    holder->SetPosition(GetObject().Position());
    const Ref<Camera> camera = holder->AddComponent<Camera>();
    // Disabled, as it draws only through the explicit calls below.
    camera->SetEnabled(false);
    // A right angle reaches exactly from -1 to 1 on a plane one unit away, which is the extent of
    // a face.
    camera->SetFieldOfView(90);
    const Ref<RenderTexture> face =
        RenderTexture::Borrow({.width = TestCubeSide, .height = TestCubeSide, .format = TextureFormat::Rgba32F});
    camera->SetTarget(face);
    CubeFaces faces;
    for (int index = 0; index < 6; ++index) {
        // The camera looks along the face's middle with its picture's rows along u and its columns along v. Half the
        // faces run u against the camera's right hand, so their rows are read back to front.
        const Vector3 forward = FaceDirection(index, 0, 0);
        // Taking the face's middle away leaves the v axis alone as the up vector: for face 0, (1,
        // 0, 1) - (1, 0, 0) = (0, 0, 1).
        holder->SetRotation(Quaternion::LookRotation(forward, FaceDirection(index, 0, 1) - forward));
        const bool mirrored = Vector3::Dot(holder->Right(), FaceDirection(index, 1, 0) - forward) < 0;
        camera->Render();
        faces[index] = mirrored ? MirrorRows(face->ReadColors(), TestCubeSide) : face->ReadColors();
    }
    // The same surroundings as one cube, for shaders to sample.
    const Ref<RenderTexture> cube = RenderTexture::Create({.width = TestCubeSide,
                                                           .height = TestCubeSide,
                                                           .format = TextureFormat::Rgba32F,
                                                           .mipmaps = true,
                                                           .cube = true});
    camera->RenderToCube(*cube);
    cubeTest = cube;
    const SphericalHarmonicsL2 harmonics = ProjectIntoSHL2(faces);
    // Each vector holds one basis term for red, green and blue, so the names must stay in the
    // order of the coefficient index.
    for (int index = 0; const char* name : {"_L0", "_L1X", "_L1Y", "_L1Z"}) {
        Shader::Globals().SetVector(name, {harmonics(0, index), harmonics(1, index), harmonics(2, index), 0});
        ++index;
    }
    Shader::Globals().SetTexture("_testCube", cube);
    // The camera still targets the borrowed picture, so its object goes before the picture is
    // handed back.
    DestroyNow(holder);
    RenderTexture::Release(face);
}

namespace Texture2DExtensions {

std::vector<std::uint8_t> EncodeToTGA(const PixelTexture& texture) {
    const Picture& picture = texture.GetPicture();
    const int width = picture.width, height = picture.height;
    std::vector<std::uint8_t> bytes(TgaHeaderSize, 0);
    bytes.reserve(TgaHeaderSize + static_cast<std::size_t>(width) * height * 4);
    // Type 2 is uncompressed true colour. Width and height follow as 16 bits each, low byte first,
    // so 300 is stored as 44, 1; a side above 65535 would not fit.
    bytes[2] = 2;
    bytes[12] = width & 0xFF, bytes[13] = width >> 8 & 0xFF;
    bytes[14] = height & 0xFF, bytes[15] = height >> 8 & 0xFF;
    bytes[16] = 32;
    // The format stores blue first, so red and blue change places while alpha stays last.
    for (const Picture::Pixel& pixel : picture.pixels)
        bytes.insert(bytes.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
    return bytes;
}

void SerializeToAsset(const std::vector<std::uint8_t>& encodedTexture, std::string_view relativePath) {
    Files::WriteAtomically(
        Path::MakeAbsolutePath(relativePath),
        std::string_view(reinterpret_cast<const char*>(encodedTexture.data()), encodedTexture.size()));
}

void SerializeToAsset(const PixelTexture& texture, const Encoder& encoder, std::string_view relativePath) {
    SerializeToAsset(encoder(texture), relativePath);
}

} // namespace Texture2DExtensions

namespace RenderTextureExtensions {

// Copies only the area both pictures have in common; `target` keeps its size and is also what is
// returned.
Ref<PixelTexture> ToTexture2D(RenderTexture& rt, Ref<PixelTexture> target, bool /*recalculateMips*/) {
    const Picture whole = rt.ReadPicture();
    const int width = target->Width(), height = target->Height();
    Picture part(width, height);
    for (int y = 0; y < height && y < whole.height; ++y)
        for (int x = 0; x < width && x < whole.width; ++x) part.At(x, y) = whole.At(x, y);
    // Mipmaps follow from the picture by themselves when the texture asks for them.
    target->SetPicture(std::move(part));
    return target;
}

Ref<PixelTexture> ToTexture2D(RenderTexture& rt) {
    const Ref<PixelTexture> target = CreateAsset<PixelTexture>();
    // The size has to be set first, since the other overload reads only as much as the target
    // holds.
    target->SetPicture(Picture(rt.Width(), rt.Height()));
    return ToTexture2D(rt, target, true);
}

} // namespace RenderTextureExtensions

namespace Path {

std::filesystem::path MakeAbsolutePath(std::string_view path) {
    constexpr std::size_t AssetsLength = 6;
    const std::string rest(path.size() > AssetsLength ? path.substr(AssetsLength) : std::string_view());
    // Joined as text, because the rest usually begins with a slash and the path operator would
    // take it as absolute and drop the data folder. "Assets/a.tga" adds "/a.tga"; six characters
    // or fewer add nothing.
    return std::filesystem::path(Resources::DataFolder().string() + rest);
}

} // namespace Path

namespace PathExtensions {

std::string GetSceneDataFolderPath(std::string_view scenePath, std::string_view sceneName, bool autoCreate) {
    const std::size_t slash = scenePath.rfind('/');
    const std::string folder =
        std::string(slash == std::string_view::npos ? std::string_view() : scenePath.substr(0, slash)) + "/" +
        std::string(sceneName);
    // Makes missing parents too, accepts a folder that already exists, and throws on failure. The
    // returned path stays relative to the data folder.
    if (autoCreate) std::filesystem::create_directories(Resources::DataFolder() / folder);
    return folder;
}

} // namespace PathExtensions

} // namespace Ombrial::GFX
