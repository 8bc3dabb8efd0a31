#pragma once
#include "app/App.h"
#include "core/AppStateManager.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

/// A fixture that starts in the real menu scene, with no server, as the built-in player past the tutorial.
class OfflineMenu : public testing::Test {
protected:
    void SetUp() override {
        Engine::Scenes::LoadNow("Main");
        StepFrames();
        App::Instance()->StartOfflineFlow();
        App::Instance()->StopAllRoutines(); // the first tutorial match has begun to load
        App::Instance()->SkipAllTutorial();
        ASSERT_TRUE(WaitForHome());
    }

    static bool WaitForHome() {
        return StepUntil([] { return App::GetAppStateManager()->CurrentState() == Constants::AppState::Home; });
    }
};
