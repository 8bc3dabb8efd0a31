/*
 * Feeds small hand-written JSON listings to the static quality configuration and checks which tier
 * it picks, what the parameters then read, and what reaches the shader globals and render
 * settings. The configuration, the log and the shader globals are shared by the whole process, so
 * a test loads its own listing or restarts the system before it looks at values. Systems that
 * react to a tier are initialised before the tier is applied or changed, and their results are
 * read back through the globals.
 */
#include "engine/render/Rendering.h"
#include "engine/render/Shader.h"
#include "presentation/gfx/PlanarReflections.h"
#include "presentation/quality/HeightFog.h"
#include "presentation/quality/QualityDataConfig.h"
#include "presentation/quality/QualitySystems.h"
#include "presentation/quality/VolumetricProbe.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Ombrial::GFX;
using Engine::Shader;
using Quality = QualityDataConfig;

namespace {

// The arguments go unquoted between the square brackets, so each one is a comma-separated run of
// JSON objects, and an empty one gives an empty list. The doubled braces are the escapes fmt needs
// for literal ones.
std::string Listing(std::string_view parameters, std::string_view devices = "", std::string_view gpus = "") {
    return fmt::format(
        R"({{"Version":"1","Game":"g","QualityParameters":[{}],"DeviceExceptions":[{}],"GpuExceptions":[{}]}})",
        parameters, devices, gpus);
}

// The number of values sets the number of tiers, here 0 to 2. Each value is its tier plus 10, so a
// value read back tells which tier is in force.
constexpr std::string_view ThreeTiers = R"({"name":"n","type":"int","value":[10,11,12]})";

TEST(Quality, EstimatesTheDeviceTier) {
    const auto model = [](int tier) {
        return fmt::format(R"x({{"name":"Linux Desktop (software renderer)","tier":{}}})x", tier);
    };
    const std::string gpu = R"({"name":"Null Device","tier":1})";
    // A matching device entry wins over the GPU entry and is clamped to the listing's tiers: 7
    // becomes 2 and -1 becomes 0. Without a device entry the GPU's tier 1 counts, and when nothing
    // matches the tier is 0.
    for (const auto& [devices, gpus, tier] : std::vector<std::tuple<std::string, std::string, int>>{
             {model(7), gpu, 2}, {model(-1), gpu, 0}, {"", gpu, 1}, {R"({"name":"Other","tier":2})", "", 0}}) {
        ASSERT_TRUE(Quality::LoadQualitySettings(Listing(ThreeTiers, devices, gpus)));
        EXPECT_EQ(Quality::GetDeviceQualityTier(), tier) << devices << gpus;
    }
}

TEST(Quality, ClampsTheChosenTier) {
    Quality::LoadQualitySettings(Listing(ThreeTiers, "", R"({"name":"Null Device","tier":1})"));
    // The fallback -1 is not among the listed values, so a failed lookup can't pass for a tier.
    const auto value = [] { return Quality::GetQualityParameterInt("n", "test", -1); };
    Quality::ChangeQualityUnsafe(9);
    EXPECT_EQ(value(), 12);
    // No tier given means going back to the estimated one, which the GPU entry puts at 1.
    Quality::ChangeQualityUnsafe(std::nullopt);
    EXPECT_EQ(value(), 11);
    // This call and the preload below only note a wish. The value stays at 11 until
    // ApplyQualityTier runs, and the wish for 40 then ends up as tier 2, the highest.
    Quality::ChangeQuality(2);
    EXPECT_EQ(value(), 11);
    Quality::PreloadDeiredTier(40);
    EXPECT_EQ(value(), 11);
    Quality::ApplyQualityTier();
    EXPECT_EQ(Quality::GetCurrentQualityTier(), 2);
}

TEST(Quality, SkipsOddParametersAndKeepsTheLaterOfTwo) {
    Quality::LoadQualitySettings(
        Listing(R"({"name":"a","type":"float","value":[1]}, {"name":"a","type":"float","value":[2.5]},
                                            {"name":"b","type":"bool","value":[true,true]}, {"name":"c","type":"text","value":[1]})"));
    Quality::ApplyQualityTier();
    EXPECT_EQ(Quality::GetQualityParameterFloat("a", "test", 0), 2.5f);
    // With one value per tier in the other parameters, two values for b don't fit and it is
    // dropped. Both are true, so the false seen here can only be the fallback. The unknown type of
    // c likewise leads to its fallback 7.
    EXPECT_FALSE(Quality::GetQualityParameterBool("b", "test", false));
    EXPECT_EQ(Quality::GetQualityParameterInt("c", "test", 7), 7);
    // Some systems ask every frame; the log says it once.
    EXPECT_FALSE(Quality::GetQualityParameterBool("b", "test", false));
    EXPECT_EQ(TimesLogged(R"(System "test" trying to access undefined boolean quality parameter "b" )"), 1);
}

TEST(Quality, ARejectedListingChangesNothing) {
    Quality::LoadQualitySettings(Listing(ThreeTiers));
    // The texts fail at different depths: a broken document, a null game ID, a missing GPU list
    // and a parameter without a type. The highest tier must still be 2 after each, which shows
    // that the listing loaded first was not half overwritten.
    for (const auto& [text, complaint] : std::vector<std::pair<std::string, std::string>>{
             {"{", "does not specify version ID."},
             {R"({"Version":"1","Game":null})", "does not specify game ID."},
             {R"({"Version":"1","Game":"g","QualityParameters":[],"DeviceExceptions":[]})", "GPU exception list."},
             {Listing(R"({"name":"n","value":[1]})"), "Error"}}) {
        EXPECT_FALSE(Quality::LoadQualitySettings(text));
        EXPECT_TRUE(WasLogged(complaint)) << complaint;
        EXPECT_EQ(Quality::GetMaxQualityTier(), 2);
    }
}

TEST(Quality, SystemsClampOrIgnoreValuesOutOfRange) {
    EngineQualityController::InitializeOnGameLoadMethod();
    UberQuality::InitializeOnGameLoadMethod();
    VolumetricProbe::InitializeOnGameLoadMethod();
    Quality::LoadQualitySettings(Listing(R"({"name":"Vexlo.GFX.EngineQualityTier","type":"int","value":[0,9]},
                                            {"name":"Vexlo.GFX.UberQualityTier","type":"int","value":[-1,7]},
                                            {"name":"Vexlo.GFX.VolumetricProbeSamplingMode","type":"int","value":[1,3]},
                                            {"name":"Vexlo.GFX.IntQualityParameter","type":"int","value":[512,300]})"));
    Quality::ApplyQualityTier();
    EXPECT_TRUE(Shader::Globals().HasKeyword("QUALITY_0"));
    EXPECT_EQ(QualitySystemTemplate::intQualityParameter(), 512);

    Quality::ChangeQualityUnsafe(1);
    // The listed 9 comes out as engine level 5, the upper limit.
    EXPECT_EQ(Engine::Rendering::QualityLevel(), 5);
    // The keyword of the previous tier has to go when the new one comes on, or both shader
    // variants would be asked for at once.
    EXPECT_FALSE(Shader::Globals().HasKeyword("QUALITY_0"));
    EXPECT_TRUE(Shader::Globals().HasKeyword("QUALITY_4"));
    EXPECT_TRUE(Shader::Globals().HasKeyword("VOLUMETRIC_PROBES_SAMPLE_MODE_L0"));
    // The listed 300 is not taken as it stands and reads back as 256, whereas 512 on tier 0 went
    // through unchanged.
    EXPECT_EQ(QualitySystemTemplate::intQualityParameter(), 256);
}

TEST(Quality, WhatIsAskedEveryFrameFollowsTheTier) {
    Quality::LoadQualitySettings(Listing(R"({"name":"Vexlo.GFX.PlanarReflectionsEnabled","type":"bool",
                                             "value":[false,true]})"));
    Quality::ApplyQualityTier();
    EXPECT_FALSE(ReflectionCam::planarReflectionEnabled());
    // Asking twice on the same tier lets the second answer come from a remembered value. The
    // changes below then show that such a value does not outlive its tier, in either direction.
    EXPECT_FALSE(ReflectionCam::planarReflectionEnabled());
    Quality::ChangeQualityUnsafe(1);
    EXPECT_TRUE(ReflectionCam::planarReflectionEnabled());
    Quality::ChangeQualityUnsafe(0);
    EXPECT_FALSE(ReflectionCam::planarReflectionEnabled());
}

TEST(Quality, FogThatWasEnabledOnALowTierShowsOnAHigherOne) {
    HeightFog::InitializeOnGameLoadMethod();
    const Ref<HeightFog> fog = Spawn<HeightFog>();
    fog->height = 4;
    fog->ramp = 0.5f;
    Quality::StartRestartQualitySystem();
    // The fog was spawned before the system started, and on the starting tier it must not have
    // written its values. The later tier change has to bring them out without the fog being
    // spawned or enabled again.
    EXPECT_FALSE(Shader::Globals().Has("_b"));

    Quality::ChangeQualityUnsafe(Quality::GetMaxQualityTier());
    EXPECT_TRUE(Shader::Globals().HasKeyword("HEIGHT_FOG_GLOBAL_ON"));
    EXPECT_EQ(Shader::Globals().GetFloat("_b"), 2);
}

TEST(Quality, AScenesFogLeavesWithIt) {
    HeightFog::InitializeOnGameLoadMethod();
    Quality::StartRestartQualitySystem();
    Quality::ChangeQualityUnsafe(Quality::GetMaxQualityTier());
    const Ref<HeightFog> arena = Spawn<HeightFog>();
    arena->density = 0.5f;
    const Ref<HeightFog> other = Spawn<HeightFog>();
    other->density = 0.25f;
    // The density was set after spawning, so it is pushed to the globals by hand. Nothing does
    // this for the first fog, so its 0.5 below has to be published by the handover itself.
    other->UpdateFog();

    Engine::DestroyNow(other->GetObject());
    EXPECT_EQ(Shader::Globals().GetFloat("_heightFogDensity"), 0.5f) << "the fog that stays takes over";
    Engine::DestroyNow(arena->GetObject());
    // With no fog left the globals must fall back to zero, or the next scene would be drawn in the
    // fog of the last one.
    EXPECT_EQ(Shader::Globals().GetFloat("_heightFogDensity"), 0);
    EXPECT_EQ(Shader::Globals().GetFloat("_fogClamp"), 0);
}

} // namespace
