#include "app/StartUp.h"

#include "core/MainThreadDispatcher.h"
#include "presentation/quality/HeightFog.h"
#include "presentation/quality/QualityDataConfig.h"
#include "presentation/quality/QualitySystems.h"
#include "presentation/quality/VolumetricProbe.h"

namespace StartUp {

void BeforeFirstScene() {
    // Core services
    Vexlo::Modules::MainThreadDispatcher::Initialize();

    // Platform services

    // Sound and picture
    Ombrial::GFX::QualitySystemTemplate::InitializeOnGameLoadMethod();
    Ombrial::GFX::EngineQualityController::InitializeOnGameLoadMethod();
    Ombrial::GFX::UberQuality::InitializeOnGameLoadMethod();
    Ombrial::GFX::HeightFog::InitializeOnGameLoadMethod();
    Ombrial::GFX::VolumetricProbe::InitializeOnGameLoadMethod();
}

void AfterFirstScene() {
    // Core services

    // Platform services

    // Sound and picture
    Ombrial::GFX::QualityDataConfig::StartRestartQualitySystem();
}

} // namespace StartUp
