/*
 * Draws one scene at each quality tier from 0 to the highest, saves each picture as a PNG and
 * compares their mean luminance: no tier may be dark, and the tiers may differ only slightly. The
 * quality systems are initialised by hand before the scene loads, and time is stepped after the
 * quality system restarts and before the first tier is chosen.
 */
#include "base/ScopeExit.h"
#include "engine/render/Rendering.h"
#include "engine/render/device/GlContext.h"
#include "engine/scene/Scenes.h"
#include "presentation/quality/HeightFog.h"
#include "presentation/quality/QualityDataConfig.h"
#include "presentation/quality/QualitySystems.h"
#include "presentation/quality/VolumetricProbe.h"
#include "support/DrivenGame.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Ombrial::GFX;

namespace {

double Brightness(const Picture& picture) {
    double sum = 0;
    // Alpha is left out. The picture must have pixels, or zero divided by zero gives a
    // not-a-number.
    for (const auto [r, g, b, a] : picture.pixels) sum += Color::FromBytes(r, g, b).Luminance();
    return sum / picture.pixels.size();
}

TEST(RenderGallery, LooksMuchTheSameOnEveryTier) {
    GlContext::StartOffscreen();
    const ScopeExit stop{GlContext::Stop};
    EngineQualityController::InitializeOnGameLoadMethod();
    UberQuality::InitializeOnGameLoadMethod();
    HeightFog::InitializeOnGameLoadMethod();
    VolumetricProbe::InitializeOnGameLoadMethod();
    Scenes::LoadNow("RenderGallery");
    QualityDataConfig::StartRestartQualitySystem();
    StepSeconds(1.1);

    std::vector<double> brightness;
    for (int tier = 0; tier <= QualityDataConfig::GetMaxQualityTier(); ++tier) {
        QualityDataConfig::ChangeQualityUnsafe(tier);
        const Picture picture = Rendering::Screenshot();
        picture.SavePng(ShotsFolder() / fmt::format("tier-{}.png", tier));
        brightness.push_back(Brightness(picture));
    }
    EXPECT_GT(std::ranges::min(brightness), 0.3);
    EXPECT_LT(std::ranges::max(brightness) - std::ranges::min(brightness), 0.05);
    EXPECT_FALSE(WasLogged("undefined integer quality parameter"));
}

} // namespace
