#pragma once
#include "engine/math/Curve.h"
#include "engine/render/Camera.h"

// Full-screen effects that go beside a camera. Each draws the camera's picture through its own shader in
// content/shaders/Hidden, whose pass numbers are fixed here. Blurs run on smaller borrowed pictures.

namespace Engine {
class Material;
class Texture;
} // namespace Engine

/// The common part: the shader, found by name unless set, and the material made from it on the first picture.
class ImageEffectBase : public Engine::Component, public Engine::IImageEffect {
    ENGINE_COMPONENT(ImageEffectBase)

public:
    void OnCreated() override;

protected:
    virtual std::string_view ShaderName() const = 0;
    Engine::Material& EffectMaterial();

    Ref<Engine::Shader> shader;

private:
    Ref<Engine::Material> _material;
};

/// Blurs what lies outside a band across the screen, as a model seen close up.
class TiltShiftBlur final : public ImageEffectBase {
    ENGINE_COMPONENT(TiltShiftBlur)

public:
    enum class Resolutions { Full = 1, Half = 2, Quarter = 4, Eighth = 8 };
    enum class Passes { None = 0, Single = 1, Double = 2 };

    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/TiltShiftBlur"; }

    Resolutions resolution = Resolutions::Quarter;
    Passes passes = Passes::Single;
    float intensity = 1, angle = 0, offset = 0, start = 0.1f, range = 0.8f;
    bool smoothstep = false, debug = false;
};

/// Streaks the picture outward from its centre, as the world seen while rushing forward. The amount is 0 for none,
/// and about 1 for a strong streak.
class MotionBlur final : public ImageEffectBase {
    ENGINE_COMPONENT(MotionBlur)

public:
    void SetShader(Ref<Engine::Shader> blurShader) { shader = blurShader; }
    float BlurAmount() const { return blurAmount; }
    void SetBlurAmount(float amount) { blurAmount = amount; }
    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/MotionBlur"; }

    float blurAmount = 0;
};

/// Maps bright colours gently into what a screen can show.
class ToneMapper final : public ImageEffectBase {
    ENGINE_COMPONENT(ToneMapper)

public:
    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/ToneMapper"; }
};

/// A ripple in the picture round a point of the world, for `duration` seconds after each trigger.
class HitDistortion final : public ImageEffectBase {
    ENGINE_COMPONENT(HitDistortion)

public:
    void TriggerDistortion(Vector3 worldPosition);

    void OnCreated() override;
    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/HitDistortion"; }

    float duration = 1, size = 1;
    Curve sizeAnim = Curve::Constant(1);
    float intensity = 0.5f;
    Curve intensityAnim = Curve::Constant(1);
    Ref<Engine::Texture> distortionTex;

    Vector3 position;
    float startTime = 0, aspect = 1;
};

/// Depth of field: sharp around `focusDistance`, blurred nearer and further.
class DOF final : public ImageEffectBase {
    ENGINE_COMPONENT(DOF)

public:
    enum class BlurMode { Box = 0, Hexagon = 1, Octagon = 2, Star = 3 };

    void OnStarted() override;
    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/DOF"; }
    void Blur(Ref<Engine::RenderTexture> from, Ref<Engine::RenderTexture> to, Vector4 direction);
    void BlurTwice(Ref<Engine::RenderTexture> from, Ref<Engine::RenderTexture> second, Ref<Engine::RenderTexture> to,
                   Ref<Engine::RenderTexture> secondTo, Vector4 direction, Vector4 secondDirection);

    float focusDistance = 10, focusSize = 3, focusFade = 3;
    BlurMode blurMode = BlurMode::Box;
    float blurRange = 0.5f;
    int blurSamples = 5;
    bool debug = false;
};

/// A halo round the bright parts of the picture, in one colour.
class OuterGlow final : public ImageEffectBase {
    ENGINE_COMPONENT(OuterGlow)

public:
    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/OuterGlow"; }

    int blurLevels = 4;
    float intensity = 0.5f;
    Color glowColor = Color::White;
    bool useSDF = false, skipHalfResolution = true;
};

/// Bloom over a pyramid of halved pictures, blurred down and back up.
class BloomDual final : public ImageEffectBase {
    ENGINE_COMPONENT(BloomDual)

public:
    enum class PrefilterMode { Color = 0, Alpha = 1 };

    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/BloomDual"; }

    PrefilterMode prefilterMode = PrefilterMode::Color;
    float threshold = 1, softness = 0.2f;
    int blurLevels = 6;
    bool skipHalfResolution = true;
    float bloomIntensity = 1;
    bool debug = false;
};

/// Bloom with a separable Gaussian blur at a quarter of the size.
class BloomGaussian final : public ImageEffectBase {
    ENGINE_COMPONENT(BloomGaussian)

public:
    enum class PrefilterMode { Color = 0, Alpha = 1 };
    enum class BlurPasses { None = 0, Single = 1, Double = 2 };

    /// Pairs the 2n - 1 taps of a Gaussian into n (weight, offset in texels) vectors, for filtered reads.
    static std::vector<Vector4> GaussianBlurWeights(int numSamples);

    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/BloomGaussian"; }

    PrefilterMode prefilterMode = PrefilterMode::Color;
    float threshold = 1, softness = 0.2f;
    BlurPasses blurPasses = BlurPasses::Double;
    int blurSamples = 6;
    float bloomIntensity = 1;
    bool debug = false;

    int gaussianSamples = 0;
    std::vector<Vector4> weights;
};

/// Tint, brightness, contrast, saturation, exposure and hue, as one matrix that the shader reads globally.
class ColorCorrectEffect final : public ImageEffectBase {
    ENGINE_COMPONENT(ColorCorrectEffect)

public:
    /// Brightness, contrast and saturation act about mid-grey, along and across the grey axis.
    static Matrix4 CorrectionMatrix(float brightness, float contrast, float saturation, float exposure, float hue);
    void UpdateColorCorrectionUniforms();

    void OnEnabled() override { UpdateColorCorrectionUniforms(); }
    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/ColorCorrect"; }

    Color colorTint = Color::White;
    float colorTintFactor = 0, colorBrighness = 0, colorContrast = 1, colorSaturation = 1, colorExposure = 1,
          colorHue = 0;
};

/// Looks each colour up in a strip of 16 slices of 16 x 16, blue across the slices.
class ColorGradeEffect final : public ImageEffectBase {
    ENGINE_COMPONENT(ColorGradeEffect)

public:
    void SetLUT(Ref<Engine::Texture> lut) { LUT = lut; }
    void OnImage(Ref<Engine::RenderTexture> source, Ref<Engine::RenderTexture> destination) override;

private:
    std::string_view ShaderName() const override { return "Hidden/ColorGrade"; }

    Ref<Engine::Texture> LUT;
    float intensity = 0;
};

ENUM_NAMES(TiltShiftBlur::Resolutions, Full, Half, Quarter, Eighth)
ENUM_NAMES(TiltShiftBlur::Passes, None, Single, Double)
ENUM_NAMES(DOF::BlurMode, Box, Hexagon, Octagon, Star)
ENUM_NAMES(BloomDual::PrefilterMode, Color, Alpha)
ENUM_NAMES(BloomGaussian::PrefilterMode, Color, Alpha)
ENUM_NAMES(BloomGaussian::BlurPasses, None, Single, Double)
