/*
 * Picks a frame rate for battle or for menus and hands it to the engine, again at each quality
 * update and each state transition. Match servers skip this.
 */
#include "presentation/quality/FrameRateManager.h"

#include "app/App.h"
#include "base/Fields.h"
#include "core/AppStateManager.h"
#include "core/GameSettings.h"
#include "presentation/quality/QualityDataConfig.h"

using Ombrial::GFX::QualityDataConfig;

namespace {

int RateOfTier(std::string_view parameter) {
    constexpr int defaultRate = 30;
    return QualityDataConfig::GetQualityParameterInt(parameter, "FrameRateManager", defaultRate);
}

} // namespace

DESCRIBE(FrameRateManager)

int FrameRateManager::TargetFPSMenus() {
    return RateOfTier("TargetFramerateMenu");
}

int FrameRateManager::TargetFPSGameplay() {
    // A player's choice is used without regard to the tier, whose rate falls back to 30.
    const std::optional<int> chosen = Require(GameSettings::Data()).FrameRate();
    return chosen ? *chosen : RateOfTier("TargetFramerateGamePlay");
}

void FrameRateManager::UpdateFramerate() {
    if (App::IsMatchServer()) return;
    // Validity is tested first, so the state manager is not asked for without an app; the menu
    // rate applies then.
    const bool inBattle = App::IsValid() && App::GetAppStateManager()->IsOnBattleState();
    Engine::Application::SetTargetFrameRate(inBattle ? TargetFPSGameplay() : TargetFPSMenus());
}

void FrameRateManager::OnCreated() {
    QualityDataConfig::OnQualityUpdate.Add(this, [] { UpdateFramerate(); });
}

void FrameRateManager::OnStarted() {
    App::GetAppStateManager()->OnBetweenStateTransition.Add(this, [] { UpdateFramerate(); });
}
