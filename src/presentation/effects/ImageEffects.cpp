/*
 * Draws full-screen effects from a source picture into a destination, each with a material that
 * ImageEffectBase creates on first use. An effect sets its shader values and then runs numbered
 * passes, the larger ones through smaller pictures that are borrowed from a pool and released
 * before OnImage returns. The pass numbers and value names have to match each effect's shader.
 * ColorCorrectEffect differs in that its settings travel through global shader values, so
 * UpdateColorCorrectionUniforms has to run before its draw can show them.
 */
#include "presentation/effects/ImageEffects.h"

#include "base/Fields.h"
#include "engine/render/Drawing.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/Time.h"

#include <cmath>

using namespace Engine;

DESCRIBE(ImageEffectBase, OPTIONAL(shader))
DESCRIBE(TiltShiftBlur, FIELDS(resolution, passes, intensity, angle, offset, start, range, smoothstep, debug))
DESCRIBE(ToneMapper, FIELDS())
DESCRIBE(MotionBlur, FIELDS(blurAmount), ADDED_BY_CODE)
DESCRIBE(HitDistortion, FIELDS(duration, size, sizeAnim, intensity, intensityAnim), OPTIONAL(distortionTex),
         METHODS(TriggerDistortion))
DESCRIBE(DOF, FIELDS(focusDistance, focusSize, focusFade, blurMode, blurRange, blurSamples, debug))
DESCRIBE(OuterGlow, FIELDS(blurLevels, intensity, glowColor, useSDF, skipHalfResolution))
DESCRIBE(BloomDual, FIELDS(prefilterMode, threshold, softness, blurLevels, skipHalfResolution, bloomIntensity, debug))
DESCRIBE(BloomGaussian, FIELDS(prefilterMode, threshold, softness, blurPasses, blurSamples, bloomIntensity, debug))
DESCRIBE(ColorCorrectEffect,
         FIELDS(colorTint, colorTintFactor, colorBrighness, colorContrast, colorSaturation, colorExposure, colorHue))
DESCRIBE(ColorGradeEffect, FIELDS(intensity), OPTIONAL(LUT))

namespace {

// Sine and cosine of 45 degrees, so that a diagonal step is as long as a step of (1, 0).
constexpr float Diagonal = 0.7071f;
constexpr float MidGreyHeight = 0.8660254f; // of (0.5, 0.5, 0.5) along the grey axis

/// A picture from the pool, of `source`'s format, whose old content nobody needs.
Ref<RenderTexture> Borrow(const RenderTexture& source, int width, int height,
                          std::optional<TextureFormat> format = std::nullopt) {
    TextureDescription description = source.Description();
    // A tiny source may divide down to nothing: 3 pixels / 4 gives 0, which becomes 1 here.
    description.width = std::max(width, 1);
    description.height = std::max(height, 1);
    description.mipmaps = false;
    if (format) description.format = *format;
    // The caller holds the picture until it passes it to RenderTexture::Release.
    return RenderTexture::Borrow(description);
}

/// Halves once more for each level, after an optional first halving that is skipped.
std::vector<Ref<RenderTexture>> BorrowPyramid(const RenderTexture& source, int levels, bool skipHalfResolution) {
    // For a 1920 x 1080 source and three levels this gives 960 x 540, 480 x 270 and 240 x 135.
    // With the first halving skipped it gives 480 x 270, 240 x 135 and 120 x 67.
    int width = source.Width(), height = source.Height();
    if (skipHalfResolution) width /= 2, height /= 2;
    std::vector<Ref<RenderTexture>> pyramid;
    for (int level = 0; level < levels; ++level) {
        width /= 2, height /= 2;
        pyramid.push_back(Borrow(source, width, height));
    }
    return pyramid;
}

// Empty references are allowed, as DOF passes two of them in its box mode.
void ReleaseAll(std::initializer_list<Ref<RenderTexture>> textures) {
    for (const Ref<RenderTexture> texture : textures)
        if (texture) RenderTexture::Release(texture);
}

/// Down with one pass, back up with another, as `OuterGlow` and `BloomDual` share it.
void BlurPyramid(const std::vector<Ref<RenderTexture>>& pyramid, Material& material, int down, int up) {
    // Three levels are drawn 0 to 1 to 2, then 2 to 1 to 0. The way up overwrites what the way
    // down left, and the result ends in level 0. With a single level neither loop draws.
    for (std::size_t level = 1; level < pyramid.size(); ++level)
        Drawing::Blit(pyramid[level - 1], pyramid[level], material, down);
    for (int level = static_cast<int>(pyramid.size()) - 2; level >= 0; --level)
        Drawing::Blit(pyramid[level + 1], pyramid[level], material, up);
}

} // namespace

void ImageEffectBase::OnCreated() {
    // A shader that was assigned beforehand is kept.
    if (!shader) shader = Shader::Find(ShaderName());
}

Material& ImageEffectBase::EffectMaterial() {
    // The material is made once from the shader held at that moment, so a shader assigned later
    // doesn't reach it. Values set on it stay from one frame to the next.
    if (!_material) _material = Material::Create(shader);
    return *_material;
}

void TiltShiftBlur::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Material& material = EffectMaterial();
    const float radians = angle * 3.1415927f / 180;
    material.SetVector("_Direction", {std::cos(radians), std::sin(radians), 0, 0});
    material.SetFloat("_Offset", offset);
    // Holds the start, the end and the reciprocal of the range: a start of 0.2 and a range of 0.5
    // give (0.2, 0.7, 2, 0).
    material.SetVector("_Ranges", {start, start + range, 1 / range, 0});
    material.SetKeyword("_SMOOTHSTEP_ON", smoothstep);
    // Leaves before anything is borrowed, so there is nothing to release.
    if (debug) return Drawing::Blit(source, destination, material, 0);

    // The number of the `resolution` value is itself the divisor of the picture's size.
    const int divisor = static_cast<int>(resolution);
    const Ref<RenderTexture> first = Borrow(*source, source->Width() / divisor, source->Height() / divisor);
    const Ref<RenderTexture> second = Borrow(*source, first->Width(), first->Height());
    Drawing::Blit(source, first);
    for (int round = 1; round <= static_cast<int>(passes); ++round) {
        // The reach is in screen pixels and grows with each round: at an intensity of 1 it is 2,
        // 4, then 6. Dividing it by the screen's size below turns it into a fraction of the
        // picture.
        const float reach = 2.0f * round * intensity;
        material.SetVector("_BlurOffsets", {reach / Screen::Width(), 0, 0, 0});
        Drawing::Blit(first, second, material, 1);
        material.SetVector("_BlurOffsets", {0, reach / Screen::Height(), 0, 0});
        // Each round goes across into `second` and back down into `first`, so the result is in
        // `first` after any number of rounds, including none.
        Drawing::Blit(second, first, material, 1);
    }
    material.SetTexture("_SourceTex", source);
    Drawing::Blit(first, destination, material, 2);
    ReleaseAll({first, second});
}

void ToneMapper::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Drawing::Blit(source, destination, EffectMaterial());
}

void MotionBlur::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    // Without blur the destination still has to be filled, so the source is copied as it is.
    if (blurAmount <= 0) {
        Drawing::Blit(source, destination);
        return;
    }
    Material& material = EffectMaterial();
    material.SetFloat("_BlurAmount", blurAmount);
    Drawing::Blit(source, destination, material);
}

void HitDistortion::OnCreated() {
    // This override looks the shader up in every case, unlike the base, which keeps an assigned
    // one.
    shader = Shader::Find(ShaderName());
    aspect = static_cast<float>(Screen::Height()) / Screen::Width();
}

// Starts the effect, which runs until OnImage switches it off again. A hit during a running
// distortion moves the centre and restarts the clock.
void HitDistortion::TriggerDistortion(Vector3 worldPosition) {
    position = worldPosition;
    startTime = Time::Now();
    SetEnabled(true);
}

void HitDistortion::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    const float elapsed = Time::Now() - startTime;
    const Ref<Camera> camera = GetComponent<Camera>();
    // Testing `duration` here also protects the division below. The frame that ends the effect
    // still copies its picture before the component is disabled.
    if (duration <= 0 || elapsed >= duration || !camera) {
        Drawing::Blit(source, destination);
        SetEnabled(false);
        return;
    }
    const float t = elapsed / duration;
    const float width = Screen::Width(), height = Screen::Height();
    const Vector3 centre = camera->WorldToScreen(position);
    // Projects a second point, half of `size` to the camera's right, to learn how large the effect
    // appears at that depth. If the two points lie 96 pixels apart on a 1920 pixel wide screen,
    // `reach` is 0.05.
    const Vector3 edge = camera->WorldToScreen(position + camera->GetObject().Right() * size / 2);
    const float reach = Vector2((edge.x - centre.x) / width, (edge.y - centre.y) / height).Length();

    Material& material = EffectMaterial();
    material.SetVector("_ScreenPos", {centre.x / width, centre.y / height, centre.z, 0});
    material.SetFloat("_Aspect", aspect);
    // With a reach of 0.05 and the curve at 1 this is 0.101. The small addend keeps the size off
    // zero when the curve starts at 0.
    material.SetFloat("_Size", sizeAnim.Evaluate(t) * 2 * reach + 0.001f);
    material.SetFloat("_Intensity", intensityAnim.Evaluate(t) * intensity);
    material.SetTexture("_NormalTex", distortionTex);
    Drawing::Blit(source, destination, material);
}

void DOF::OnStarted() {
    if (const Ref<Camera> camera = GetComponent<Camera>()) camera->SetMakesDepthTexture(true);
}

void DOF::Blur(Ref<RenderTexture> from, Ref<RenderTexture> to, Vector4 direction) {
    EffectMaterial().SetVector("_BlurDir", direction);
    Drawing::Blit(from, to, EffectMaterial(), 2);
}

// Both blurs in one draw, into two targets at once; every device of ours draws into at least four.
void DOF::BlurTwice(Ref<RenderTexture> from, Ref<RenderTexture> second, Ref<RenderTexture> to,
                    Ref<RenderTexture> secondTo, Vector4 direction, Vector4 secondDirection) {
    Material& material = EffectMaterial();
    material.SetVector("_BlurDir", direction);
    material.SetVector("_BlurDir2", secondDirection);
    // `from` reaches the shader through Fill and `second` through this slot. Both may be the same
    // picture, but neither may be one of the two targets.
    material.SetTexture("_BlurTexture", second);
    const Drawing::Target previous = Drawing::CurrentTarget();
    Drawing::SetTarget({.texture = to, .second = secondTo});
    Drawing::Fill(from, material, 8);
    // Later draws expect the target that was set before this call.
    Drawing::SetTarget(previous);
}

void DOF::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Material& material = EffectMaterial();
    material.SetFloat("_FocusDistance", focusDistance);
    material.SetFloat("_FocusSize", focusSize);
    material.SetFloat("_FocusFade", focusFade);
    material.SetFloat("_BlurRange", blurRange);
    material.SetInt("_BlurSamples", blurSamples);
    if (const Ref<Camera> camera = GetComponent<Camera>())
        material.SetVector("_DepthRange", {camera->NearPlane(), camera->FarPlane(), 0, 0});

    const int width = source->Width() / 4, height = source->Height() / 4;
    const TextureFormat format = TextureFormat::Rgba8;
    // `a` holds the reduced picture and, after every blur mode, a finished result; `b` is scratch
    // space.
    const Ref<RenderTexture> a = Borrow(*source, width, height, format), b = Borrow(*source, width, height, format);
    const bool box = blurMode == BlurMode::Box;
    // The box blur works with `a` and `b` alone. The other shapes need a second chain through `c`
    // and `d`.
    const Ref<RenderTexture> c = box ? nullptr : Borrow(*source, width, height, format);
    const Ref<RenderTexture> d = box ? nullptr : Borrow(*source, width, height, format);
    const Ref<RenderTexture> coc = Borrow(*source, width, height, TextureFormat::R8);

    const Drawing::Target previous = Drawing::CurrentTarget();
    // One draw fills both the reduced picture and `coc`. It has to come before the blurs, which
    // start from `a`.
    Drawing::SetTarget({.texture = a, .second = coc});
    Drawing::Fill(source, material, 7);
    Drawing::SetTarget(previous);
    material.SetTexture("_CocTexture", coc);

    int finalPass = 3;
    switch (blurMode) {
    case BlurMode::Box:
        // Two crossing diagonal blurs, the second of which brings the result back into `a`.
        Blur(a, b, {Diagonal, Diagonal, 0, 0});
        Blur(b, a, {-Diagonal, Diagonal, 0, 0});
        break;
    case BlurMode::Hexagon:
        Blur(a, b, {1, 0, 0, 0});
        // Both slanted blurs start from the horizontal one in `b`, which leaves two results in `a`
        // and `c` for the final pass to join.
        BlurTwice(b, b, a, c, {-0.5f, 1, 0, 0}, {0.5f, 1, 0, 0});
        finalPass = 4;
        break;
    case BlurMode::Octagon:
    case BlurMode::Star: {
        const bool star = blurMode == BlurMode::Star;
        // Two chains run side by side, `a` to `b` to `a` and `a` to `d` to `c`. The octagon pairs
        // horizontal with vertical and one diagonal with the other; the star pairs horizontal with
        // one diagonal and vertical with the other.
        BlurTwice(a, a, b, d, {1, 0, 0, 0}, star ? Vector4{0, 1, 0, 0} : Vector4{Diagonal, Diagonal, 0, 0});
        BlurTwice(b, d, a, c, star ? Vector4{Diagonal, Diagonal, 0, 0} : Vector4{0, 1, 0, 0},
                  {-Diagonal, Diagonal, 0, 0});
        finalPass = star ? 5 : 4;
        break;
    }
    }
    // BlurTwice leaves one of its own sources in this slot, so the finished `a` has to be set
    // again before the final draw.
    material.SetTexture("_BlurTexture", a);
    if (c) material.SetTexture("_BlurTexture2", c);
    Drawing::Blit(source, destination, material, debug ? 6 : finalPass);
    ReleaseAll({a, b, c, d, coc});
}

void OuterGlow::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Material& material = EffectMaterial();
    // The two modes run in opposite directions: as `intensity` goes from 0 to 1, the SDF value
    // falls from 0.6 to 0.1, while the other rises from 1 to 4.
    material.SetFloat("_GlowIntensity", useSDF ? 0.1f + (1 - intensity) * 0.5f : 1 + 3 * intensity);
    material.SetColor("_GlowColor", glowColor);
    // The extra level makes up for the unskipped halving, so both settings end at the same
    // smallest size. With three blur levels the last picture is a sixteenth of the source's width
    // either way.
    const auto pyramid = BorrowPyramid(*source, blurLevels + (skipHalfResolution ? 0 : 1), skipHalfResolution);
    // Without levels there is no pyramid[0] to draw into, so the source passes through unchanged.
    if (pyramid.empty()) return Drawing::Blit(source, destination);
    Drawing::Blit(source, pyramid[0], material, 0);
    BlurPyramid(pyramid, material, 1, 2);
    material.SetTexture("_SourceTex", source);
    Drawing::Blit(pyramid[0], destination, material, useSDF ? 4 : 3);
    for (const Ref<RenderTexture> level : pyramid) RenderTexture::Release(level);
}

void BloomDual::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Material& material = EffectMaterial();
    material.SetFloat("_BloomIntensity", bloomIntensity);
    material.SetFloat("_Threshold", threshold);
    material.SetFloat("_Softness", softness);
    const auto pyramid = BorrowPyramid(*source, blurLevels + (skipHalfResolution ? 0 : 1), skipHalfResolution);
    if (pyramid.empty()) return Drawing::Blit(source, destination);
    // The mode's number is used directly as the pass, so it has to stay clear of passes 2 to 5,
    // which the later steps use.
    Drawing::Blit(source, pyramid[0], material, static_cast<int>(prefilterMode));
    BlurPyramid(pyramid, material, 2, 3);
    material.SetTexture("_SourceTex", source);
    Drawing::Blit(pyramid[0], destination, material, debug ? 5 : 4);
    for (const Ref<RenderTexture> level : pyramid) RenderTexture::Release(level);
}

// Returns the centre tap and then one entry for each pair of neighbouring taps on one side, with
// the weight in x and the distance from the centre in y. The other side mirrors them, so the
// centre's weight plus twice the others makes 1.
std::vector<Vector4> BloomGaussian::GaussianBlurWeights(int numSamples) {
    // One sample has no spread to divide by: its single tap takes the whole weight, and the picture stays sharp.
    if (numSamples <= 1) return {{1, 0, 0, 0}};
    const int taps = 2 * numSamples - 1;
    std::vector<double> tap(taps);
    for (int i = 0; i < taps; ++i) {
        // Spreads the taps evenly up to 2.25 standard deviations: three samples make five taps, at
        // 0, 0.5625, 1.125, 1.6875 and 2.25.
        const double x = i * 2.25 / (2.0 * numSamples - 2);
        tap[i] = std::exp(-x * x / 2) * 0.3989422804014327;
    }
    // Taps other than the centre count twice because they stand for both sides.
    double total = tap[0];
    for (int i = 1; i < taps; ++i) total += 2 * tap[i];
    for (double& weight : tap) weight /= total;

    std::vector<Vector4> paired{{static_cast<float>(tap[0]), 0, 0, 0}};
    for (int k = 1; k < numSamples; ++k) {
        const double near = tap[2 * k - 1], far = tap[2 * k], sum = near + far;
        // Two taps become one at their weighted mean, where a linearly filtered read can fetch
        // both texels at once. For three samples the first pair, at distances 1 and 2, merges at
        // about 1.38.
        paired.push_back({static_cast<float>(sum), static_cast<float>(((2 * k - 1) * near + 2 * k * far) / sum), 0, 0});
    }
    return paired;
}

void BloomGaussian::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Material& material = EffectMaterial();
    if (weights.empty()) weights = GaussianBlurWeights(10);
    // The weights are worked out again only when the sample count changes, and `gaussianSamples`
    // remembers the count they were last made for.
    if (blurSamples != gaussianSamples) {
        gaussianSamples = blurSamples;
        weights = GaussianBlurWeights(blurSamples);
    }
    const Ref<RenderTexture> first = Borrow(*source, source->Width() / 4, source->Height() / 4);
    const Ref<RenderTexture> second = Borrow(*source, first->Width(), first->Height());
    material.SetFloat("_BloomIntensity", bloomIntensity);
    material.SetFloat("_Threshold", threshold);
    material.SetFloat("_Softness", softness);
    material.SetInt("_BlurSamples", blurSamples);
    material.SetVectors("_BlurWeights", weights);

    Drawing::Blit(source, first, material, static_cast<int>(prefilterMode));
    // As in TiltShiftBlur, each round ends in `first`. Without rounds the prefiltered picture is
    // used unblurred.
    for (int round = 0; round < static_cast<int>(blurPasses); ++round) {
        material.SetVector("_BlurDir", {1, 0, 0, 0});
        Drawing::Blit(first, second, material, 2);
        material.SetVector("_BlurDir", {0, 1, 0, 0});
        Drawing::Blit(second, first, material, 2);
    }
    if (debug) {
        Drawing::Blit(first, destination, material, 4);
    } else {
        material.SetTexture("_SourceTex", source);
        Drawing::Blit(first, destination, material, 3);
    }
    ReleaseAll({first, second});
}

// Read the product from right to left. The colour is turned so that grey lies along z, and mid
// grey is moved to the origin. Saturation then scales across the axis and contrast along it,
// brightness is added on the way back, hue turns about the axis, exposure scales z, and the first
// turn is undone. With contrast 2 and the rest neutral, a grey of 0.75 lies at height 1.299, which
// becomes 0.433, 0.866 and 1.732, a grey of 1. Mid grey stays where it is.
Matrix4 ColorCorrectEffect::CorrectionMatrix(float brightness, float contrast, float saturation, float exposure,
                                             float hue) {
    const Quaternion toGreyAxis = Quaternion::FromTo(Vector3(1, 1, 1).Normalized(), Vector3::Forward);
    const Matrix4 rotate = Matrix4::Compose({}, toGreyAxis), unrotate = Matrix4::Compose({}, toGreyAxis.Inverse());
    return unrotate * Matrix4::Compose({}, {}, {1, 1, exposure}) *
           Matrix4::Compose({}, Quaternion::AngleAxis(hue, Vector3::Forward)) *
           Matrix4::Compose({0, 0, brightness + MidGreyHeight}, {}) *
           Matrix4::Compose({}, {}, {saturation, saturation, contrast}) * Matrix4::Compose({0, 0, -MidGreyHeight}, {}) *
           rotate;
}

// Changed settings show only after this call, since the draw itself sets none of them. The tint's
// fourth component carries the tint factor instead of an alpha.
void ColorCorrectEffect::UpdateColorCorrectionUniforms() {
    Shader::Globals().SetVector("_ColorTint", {colorTint.r, colorTint.g, colorTint.b, colorTintFactor});
    Shader::Globals().SetMatrix("_ColorCorrectMatrix", CorrectionMatrix(colorBrighness, colorContrast, colorSaturation,
                                                                        colorExposure, colorHue));
}

void ColorCorrectEffect::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    Drawing::Blit(source, destination, EffectMaterial());
}

void ColorGradeEffect::OnImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) {
    // Both values are set at each draw, so a swapped LUT or a new intensity shows in the next
    // picture.
    Material& material = EffectMaterial();
    material.SetTexture("_LutTex", LUT);
    material.SetFloat("_Intensity", intensity);
    Drawing::Blit(source, destination, material);
}
