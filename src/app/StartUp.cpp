/*
 * Calls the set-up functions of the client's modules in a fixed order, in two stages around the
 * first scene, and has a separate, shorter start for the match server. The first stage sets up the
 * dispatchers, the quality listeners and the sound; the second starts the services, the ads and
 * the quality system itself. The functions keep no state of their own and do not check for a
 * second call.
 */
#include "app/StartUp.h"

#include "app/App.h"
#include "core/MainThreadDispatcher.h"
#include "core/assets/AssetManager.h"
#include "core/networking/ProxyObserver.h"
#include "core/services/GDPRHelper.h"
#include "core/services/Notifications.h"
#include "core/services/RemoteConfig.h"
#include "platform/http/Http.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/effects/BloodPainterManager.h"
#include "presentation/gfx/PlanarReflections.h"
#include "presentation/gfx/ShadowProbe.h"
#include "presentation/quality/HeightFog.h"
#include "presentation/quality/QualityDataConfig.h"
#include "presentation/quality/QualitySystems.h"
#include "presentation/quality/VolumetricProbe.h"
#include "server/client/MainQueueDispatcher.h"
#include "services/ads/AdProviders.h"
#include "services/ads/Ads.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/attribution/Adjust.h"

namespace StartUp {

void BeforeFirstScene() {
    // The clock and the login ask for it within the first frames.
    Platform::Http::LoadLibraryAhead();
    // Core services
    Vexlo::Modules::MainThreadDispatcher::Initialize();

    // Platform services
    ProxyObserver::Initialize();
    Quillit::MainQueueDispatcher::Create();

    // Sound and picture
    QualitySystems();
    AudioManager::Initialize();
}

// These calls have to come before AfterFirstScene starts the quality system, or a listener could
// miss the first tier.
void QualitySystems() {
    Ombrial::GFX::QualitySystemTemplate::InitializeOnGameLoadMethod();
    Ombrial::GFX::EngineQualityController::InitializeOnGameLoadMethod();
    Ombrial::GFX::UberQuality::InitializeOnGameLoadMethod();
    Ombrial::GFX::HeightFog::InitializeOnGameLoadMethod();
    Ombrial::GFX::VolumetricProbe::InitializeOnGameLoadMethod();
    Ombrial::GFX::ShadowProbe::InitializeOnGameLoadMethod();
    Ombrial::GFX::ReflectionCam::InitializeOnGameLoadMethod();
    Ombrial::GFX::BloodPainterManager::InitializeOnGameLoadMethod();
}

void AfterFirstScene() {
    // Core services

    // Platform services
    Vexlo::Modules::Analytics::InitializeOnLoadMethod();
    // GameConfig and TutorialConfig are read through this module.
    Vexlo::Modules::RemoteConfig::Initialize();
    Vexlo::Modules::GDPRHelper::Initialize();
    Vexlo::Modules::Notifications::Initialize();
    Vexlo::Modules::AdjustModule::Adjust::Initialize();
    // The ads module, then the networks, which register with it before its first frame.
    Vexlo::Modules::Ads::Initialize();
    Vexlo::Modules::EngineAds::Register();
    Vexlo::Modules::VungleProvider::Register();
    Vexlo::Modules::AppLovinProvider::Register();
    Vexlo::Modules::Facebook::Register();

    // Sound and picture
    Ombrial::GFX::QualityDataConfig::StartRestartQualitySystem();
}

// Of the client's first stage just the two dispatchers are taken over; sound, quality systems,
// analytics and ads are not started.
void MatchServer() {
    Vexlo::Modules::MainThreadDispatcher::Initialize();
    Quillit::MainQueueDispatcher::Create();
    AssetSystem::AssetManager::UseLocalRepository();
    // Has to be set before Create, so that the application object can know from the start that it
    // runs as a match server.
    App::SetEntry(App::Entry::MatchServer);
    App::Create();
    AssetSystem::AssetManager::UseLocalRepository();
}

} // namespace StartUp
