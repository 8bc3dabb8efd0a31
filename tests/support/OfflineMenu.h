#pragma once
#include "app/App.h"
#include "app/AppStateManager.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"

/// A fixture that starts in the real menu scene, signed in with the built-in profile and with no server.
class OfflineMenu : public testing::Test {
protected:
    void SetUp() override {
        Engine::Scenes::LoadNow("Main");
        StepFrames();
        App::Instance()->StartOfflineFlow();
        ASSERT_TRUE(WaitForHome());
    }

    static bool WaitForHome() {
        return StepUntil([] { return App::GetAppStateManager()->CurrentState() == Constants::AppState::Home; });
    }
};
