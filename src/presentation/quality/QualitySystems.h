#pragma once
#include "engine/scene/Component.h"

// Each system registers with the quality controller before the first scene, so that it hears of the first tier.

namespace Ombrial::GFX {

/// The size itself when it is a power of two from 128 to 2048, else 256.
int SupportedResolution(int size);

/// The pattern that the systems follow. It changes nothing.
class QualitySystemTemplate final : public Engine::Component {
    ENGINE_COMPONENT(QualitySystemTemplate)

public:
    static void InitializeOnGameLoadMethod();
    static bool boolQualityParameter();
    static int intQualityParameter();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    static void OnQualityUpdate() {}
    void OnQualityUpdateInstance() {}
};

/// Sets the renderer's own quality level: shadows, smoothed edges and the reach of detailed models.
class EngineQualityController final : public Engine::Component {
    ENGINE_COMPONENT(EngineQualityController)

public:
    static void InitializeOnGameLoadMethod();
    static int engineQualityLevel();

private:
    static void OnQualityUpdate();
};

/// Switches on the one keyword that says how finely surfaces are shaded.
class UberQuality final : public Engine::Component {
    ENGINE_COMPONENT(UberQuality)

public:
    static constexpr std::array qualityTierKeywords{"QUALITY_0", "QUALITY_1", "QUALITY_2", "QUALITY_3", "QUALITY_4"};

    static void InitializeOnGameLoadMethod();
    static int uberQualityTier();

private:
    static void OnQualityUpdate();
};

} // namespace Ombrial::GFX
