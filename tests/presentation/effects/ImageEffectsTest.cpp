/*
 * Runs each image effect on a 32 by 32 picture whose pixels are known and compares chosen pixels
 * of the result with what the effect should do there. Source paints the picture into a render
 * texture, the effect's OnImage draws from it into a destination, and the destination is read
 * back. Run does this in one go for effects that need nothing but fields; the others are set up by
 * hand, with a lookup strip, a depth texture, a camera or a trigger. The last tests check the
 * arithmetic alone, without a drawing context.
 */
#include "presentation/effects/ImageEffects.h"
#include "base/JsonMapping.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawing.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/device/GlContext.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

// The pixel positions in the tests count on this size: halves split at column 16, and the bright
// squares cover 12 to 19, which is the middle.
constexpr int Side = 32;
using Pixel = Picture::Pixel;

/// Each effect runs on a small known picture, drawn into a render texture as a camera would hand it over.
class ImageEffects : public testing::Test {
protected:
    void SetUp() override {
        GlContext::StartOffscreen();
        Screen::SetSize(Side, Side);
    }
    // Puts the screen size back for tests that run after this one in the same process.
    void TearDown() override {
        GlContext::Stop();
        Screen::SetSize(1280, 720);
    }

    /// `paint` gives each pixel's colour from its place.
    static Ref<RenderTexture> Source(const std::function<Pixel(int x, int y)>& paint) {
        Picture picture(Side, Side);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) picture.At(x, y) = paint(x, y);
        const Ref<PixelTexture> texture = CreateAsset<PixelTexture>();
        texture->SetPicture(std::move(picture));
        const Ref<RenderTexture> source = RenderTexture::Create({.width = Side, .height = Side});
        Drawing::Blit(texture, source);
        return source;
    }
    static Ref<RenderTexture> Destination() { return RenderTexture::Create({.width = Side, .height = Side}); }

    // The fields are written after the effect has been spawned and no frame passes before OnImage.
    // An effect whose derived values must be worked out again after a change therefore needs its
    // own set-up, as in the saturation test.
    template <class Effect> static Picture Run(Ref<RenderTexture> source, const char* fields = "{}") {
        const Ref<Effect> effect = Spawn<Effect>();
        ReadJson(Json::Parse(fields), *effect);
        const Ref<RenderTexture> destination = Destination();
        effect->OnImage(source, destination);
        return destination->ReadPicture();
    }
    // The value has to lie in 0 to 255, since the cast would wrap anything else.
    static Pixel Grey(int value) {
        return {static_cast<uint8_t>(value), static_cast<uint8_t>(value), static_cast<uint8_t>(value), 255};
    }
};

// One channel is enough to judge a grey picture, where all three are equal.
int Red(const Picture& picture, int x, int y) {
    return picture.At(x, y)[0];
}

} // namespace

TEST_F(ImageEffects, ToneMapperDeepensTheToeAndSoftensTheShoulder) {
    // Column 4 lies in the half that starts at 64 and column 28 in the white half. The curve pulls
    // dark tones below where they were and brings white down to about 246.
    const Picture mapped = Run<ToneMapper>(Source([](int x, int) { return Grey(x < Side / 2 ? 64 : 255); }));
    EXPECT_LT(Red(mapped, 4, 4), 60);
    EXPECT_NEAR(Red(mapped, 28, 4), 246, 3) << "white keeps some headroom";
    // Black stays, and mid-grey too.
    const Picture ends = Run<ToneMapper>(Source([](int x, int) { return Grey(x < Side / 2 ? 0 : 128); }));
    EXPECT_EQ(Red(ends, 4, 4), 0);
    EXPECT_NEAR(Red(ends, 28, 4), 128, 2);
}

TEST_F(ImageEffects, ColorCorrectionDrainsTheColourAtNoSaturation) {
    const auto orange = [](int, int) { return Pixel{230, 120, 40, 255}; };
    // With its default fields the effect must leave the picture as it is, apart from rounding.
    const Picture same = Run<ColorCorrectEffect>(Source(orange));
    EXPECT_NEAR(Red(same, 5, 5), 230, 2);
    EXPECT_NEAR(same.At(5, 5)[2], 40, 2);

    const Ref<ColorCorrectEffect> drained = Spawn<ColorCorrectEffect>();
    ReadJson(Json::Parse(R"({"colorSaturation": 0})"), *drained);
    // The uniforms are worked out from the fields, so this comes after the new saturation has been
    // read and before the picture is drawn.
    drained->UpdateColorCorrectionUniforms();
    const Ref<RenderTexture> destination = Destination();
    drained->OnImage(Source(orange), destination);
    const Pixel grey = destination->ReadPicture().At(5, 5);
    EXPECT_NEAR(grey[0], grey[1], 2);
    EXPECT_NEAR(grey[1], grey[2], 2);
    // The grey is the plain mean of the three channels, here 390 / 3 = 130, with no channel
    // weighing more than another.
    EXPECT_NEAR(grey[0], (230 + 120 + 40) / 3, 3);
}

TEST_F(ImageEffects, ColorGradeLooksColoursUpInTheStrip) {
    // A strip that turns every colour into its opposite.
    Picture strip(256, 16);
    // The strip is a cube of 16 steps a side, cut into 16 tiles in a row: red runs across a tile,
    // green down it and blue from tile to tile. A step is 17 because 15 * 17 = 255. Pure red is
    // looked up at x = 15, y = 0, which holds 0, 255, 255, so it should come out as cyan.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            strip.At(x, y) = {static_cast<uint8_t>(255 - (x % 16) * 17), static_cast<uint8_t>(255 - y * 17),
                              static_cast<uint8_t>(255 - (x / 16) * 17), 255};
    const Ref<PixelTexture> lut = CreateAsset<PixelTexture>();
    lut->SetPicture(std::move(strip));
    const Ref<ColorGradeEffect> grade = Spawn<ColorGradeEffect>();
    ReadJson(Json::Parse(R"({"intensity": 1})"), *grade);
    grade->SetLUT(lut);
    const Ref<RenderTexture> destination = Destination();
    grade->OnImage(Source([](int, int) { return Pixel{255, 0, 0, 255}; }), destination);
    const Pixel graded = destination->ReadPicture().At(3, 3);
    EXPECT_LT(graded[0], 20);
    EXPECT_GT(graded[1], 235);
    EXPECT_GT(graded[2], 235);
}

TEST_F(ImageEffects, TiltShiftBlursOutsideTheBandOnly) {
    // The stripes are two pixels white and two black, so a full blur gives about 128. They vary
    // along x alone, so a blur that worked just up and down would leave them unchanged.
    const auto stripes = [](int x, int) { return Grey(x % 4 < 2 ? 255 : 0); };
    const Picture shifted =
        Run<TiltShiftBlur>(Source(stripes), R"({"resolution": "Full", "start": 0.15, "range": 0.1, "intensity": 1})");
    // The middle rows are as they were; the top and bottom rows are smeared into grey.
    EXPECT_EQ(Red(shifted, 8, Side / 2), 255);
    // Column 8 is in a white stripe and column 10 in a black one. Both keep their exact values in
    // the middle row, which shows that the band is not blurred even slightly.
    EXPECT_EQ(Red(shifted, 10, Side / 2), 0);
    for (const int row : {0, Side - 1}) EXPECT_NEAR(Red(shifted, 8, row), 128, 50) << row;
}

TEST_F(ImageEffects, BloomSpreadsOnlyWhatIsAboveTheThreshold) {
    const auto square = [](int x, int y) { return x >= 12 && x < 20 && y >= 12 && y < 20 ? Grey(255) : Grey(100); };
    const auto dim = [](int, int) { return Grey(100); };
    // The dim grey of 100 is 0.39 of full white. That is below both thresholds even with the
    // softness taken off, narrowly so for the Gaussian one at 0.5 - 0.1 = 0.4, while the white
    // square is above both.
    const char* dual = R"({"threshold": 0.8, "softness": 0.1, "bloomIntensity": 1, "blurLevels": 2})";
    const char* gaussian = R"({"threshold": 0.5, "softness": 0.1, "bloomIntensity": 2, "blurSamples": 3})";
    // Row 22 is the third below the square's last row, 19. It was 100 before, so anything above
    // 104 is light that has spread from the square.
    EXPECT_GT(Red(Run<BloomDual>(Source(square), dual), 16, 22), 104);
    EXPECT_GT(Red(Run<BloomGaussian>(Source(square), gaussian), 16, 22), 104);
    // A picture that is dim all over has nothing to bloom.
    EXPECT_NEAR(Red(Run<BloomDual>(Source(dim), dual), 16, 16), 100, 1);
    EXPECT_NEAR(Red(Run<BloomGaussian>(Source(dim), gaussian), 16, 16), 100, 1);
}

TEST_F(ImageEffects, OuterGlowRingsBrightShapesInItsColour) {
    const auto square = [](int x, int y) { return x >= 12 && x < 20 && y >= 12 && y < 20 ? Grey(255) : Grey(0); };
    const Picture glowing =
        Run<OuterGlow>(Source(square), R"({"glowColor": [0, 1, 0, 1], "intensity": 1, "blurLevels": 2})");
    // Two columns outside the square, where the source was black. The ring has to take glowColor
    // instead of the shape's own white, so green rises while red stays at exactly 0.
    const Pixel beside = glowing.At(21, 16);
    EXPECT_GT(beside[1], 10);
    EXPECT_EQ(beside[0], 0);
    EXPECT_EQ(Red(glowing, 1, 1), 0);
}

TEST_F(ImageEffects, DepthOfFieldBlursWhatIsOutOfFocus) {
    // Near on the left half, far on the right; in focus near the camera.
    Picture depths(Side, Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) depths.At(x, y) = Grey(x < Side / 2 ? 0 : 255);
    const Ref<PixelTexture> depth = CreateAsset<PixelTexture>();
    depth->SetPicture(std::move(depths));
    // The effect finds the depth under this global name, so the test can stand in for what a
    // camera would have rendered.
    Shader::Globals().SetTexture("_CameraDepthTexture", depth);

    const Ref<Camera> camera = Spawn<Camera>();
    // The camera is there for the effect to sit on. It is switched off so that it draws no frames
    // of its own.
    camera->SetEnabled(false);
    const Ref<DOF> dof = camera->GetObject().AddComponent<DOF>();
    ReadJson(Json::Parse(R"({"focusDistance": 0.1, "focusSize": 2, "focusFade": 1, "blurRange": 1})"), *dof);
    const Ref<RenderTexture> destination = Destination();
    // These stripes lie across the picture, and depth changes from left to right, so the same rows
    // can be compared in the sharp half and the blurred one.
    dof->OnImage(Source([](int, int y) { return Grey(y % 4 < 2 ? 255 : 0); }), destination);
    const Picture picture = destination->ReadPicture();
    EXPECT_EQ(Red(picture, 4, 0), 255);
    EXPECT_EQ(Red(picture, 4, 2), 0);
    // The tolerance is wide, 58 to 198, because it matters just that both rows have left their 255
    // and 0 and moved toward each other.
    EXPECT_NEAR(Red(picture, 26, 0), 128, 70);
    EXPECT_NEAR(Red(picture, 26, 2), 128, 70);
}

TEST_F(ImageEffects, HitDistortionRipplesUntilItsTimeRunsOut) {
    const Ref<Camera> camera = Spawn<Camera>();
    camera->GetObject().SetPosition({0, 0, -10});
    camera->SetEnabled(false);
    const Ref<HitDistortion> distortion = camera->GetObject().AddComponent<HitDistortion>();
    ReadJson(Json::Parse(R"({"duration": 1, "size": 8, "intensity": 1})"), *distortion);
    // The pattern is diagonal, so that a shift along x and a shift along y both change pixels.
    const auto rings = [](int x, int y) { return Grey((x + y) % 4 < 2 ? 255 : 0); };
    const Ref<RenderTexture> source = Source(rings);

    distortion->TriggerDistortion({0, 0, 0});
    // Half of the one-second duration, so the ripple is still running and the effect must stay
    // enabled.
    StepSeconds(0.5);
    const Ref<RenderTexture> rippled = Destination();
    distortion->OnImage(source, rippled);
    EXPECT_NE(rippled->ReadPicture().pixels, source->ReadPicture().pixels);
    EXPECT_TRUE(distortion->Enabled());

    // Brings the time to 1.1 seconds, past the duration. The picture must then come through pixel
    // for pixel, and the effect is switched off.
    StepSeconds(0.6);
    const Ref<RenderTexture> copied = Destination();
    distortion->OnImage(source, copied);
    EXPECT_EQ(copied->ReadPicture().pixels, source->ReadPicture().pixels);
    EXPECT_FALSE(distortion->Enabled());
}

// Entry x is a weight and y an offset. Entry 0 is the centre texel; entry k stands for the two
// taps 2k - 1 and 2k, read with one filtered sample between them, so entry 1 lies between 1 and 2
// and entry 5 between 9 and 10. Six entries thus cover 21 taps.
TEST(ImageEffectRules, PairsGaussianTapsIntoWeightsAndOffsets) {
    const std::vector<Vector4> weights = BloomGaussian::GaussianBlurWeights(6);
    ASSERT_EQ(weights.size(), 6u);
    EXPECT_EQ(weights[0].y, 0);
    float total = weights[0].x;
    for (int k = 1; k < 6; ++k) {
        EXPECT_GE(weights[k].y, 2 * k - 1) << k;
        EXPECT_LE(weights[k].y, 2 * k) << k;
        // Each entry but the centre is sampled on both sides, so it counts twice. The sum has to
        // be 1, or the blur would brighten or darken the picture.
        total += 2 * weights[k].x;
    }
    EXPECT_NEAR(total, 1, 1e-5f);
}

TEST(ImageEffectRules, ASingleGaussianSampleKeepsThePictureSharp) {
    // Zero samples are treated like one: a single full weight at the centre, never an empty list.
    for (const int samples : {1, 0}) {
        const std::vector<Vector4> weights = BloomGaussian::GaussianBlurWeights(samples);
        ASSERT_EQ(weights.size(), 1u) << samples;
        EXPECT_EQ(weights[0], Vector4(1, 0, 0, 0)) << samples;
    }
}

TEST(ImageEffectRules, ColorCorrectionIsTheIdentityByDefault) {
    const Matrix4 identity = ColorCorrectEffect::CorrectionMatrix(0, 1, 1, 1, 0);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(identity(row, column), row == column ? 1 : 0, 1e-5f) << row << column;
    // No saturation leaves each colour on the grey axis.
    const Vector4 grey = ColorCorrectEffect::CorrectionMatrix(0, 1, 0, 1, 0) * Vector4{0.9f, 0.3f, 0.3f, 1};
    // All three channels weigh the same: (0.9 + 0.3 + 0.3) / 3 = 0.5.
    EXPECT_NEAR(grey.x, 0.5f, 1e-4f);
    EXPECT_NEAR(grey.y, 0.5f, 1e-4f);
    EXPECT_NEAR(grey.z, 0.5f, 1e-4f);
}
