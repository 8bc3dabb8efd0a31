/*
 * Logs the real application in to a back end started for each test. Start stores a token, loads
 * the main scene and waits for a profile; the tests then disconnect, switch accounts or pause, and
 * wait for the next one. The waits step the application until a condition holds, so their results
 * must be checked.
 */
#include "app/App.h"
#include "core/AppStateManager.h"
#include "core/TutorialSteps.h"
#include "core/services/AppDateTime.h"
#include "core/storage/KeychainAccess.h"
#include "data/user/PrivateProfile.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "platform/backend/BackendFolder.h"
#include "support/EngineTest.h"
#include "support/TestBackend.h"

using Constants::TutorialSteps::MenuUpgradeWeapon;

namespace {

class Login : public testing::Test {
protected:
    Login() { Platform::BackendFolder::Join(backend.PublicFolder()); }
    ~Login() override {
        Engine::World::Quit();
        Platform::BackendFolder::Join({});
    }

    /// The token of a new player who is past the tutorial.
    UniqueId Veteran() const {
        // The account has to exist before the command that skips the tutorial for all.
        const UniqueId token = backend.LogIn()->token;
        backend.Admin("skip-tutorial all");
        return token;
    }
    static bool Start(const std::string& storedToken) {
        KeychainAccess::SaveKeychainString(storedToken);
        Engine::Scenes::LoadNow("Main");
        return WaitForNewProfile();
    }
    static bool WaitForNewProfile() {
        // The old profile is captured at the call, so a replacement that came earlier would go
        // unnoticed.
        return StepUntilReal([old = App::PrivateUser()] { return App::PrivateUser() != old; });
    }
    static bool WaitForMenu() {
        return StepUntilReal([] { return App::GetAppStateManager()->IsOnMenuState(); });
    }

    // Constructed before the constructor's body asks for its folder, and destroyed after the
    // destructor's body, so the world quits while the back end still runs.
    TestBackend backend;
};

} // namespace

TEST_F(Login, ADamagedTokenIsReplacedByANewAccountsAndNeverLogged) {
    ASSERT_TRUE(Start("not-a-token"));
    // The unusable token has been overwritten in the keychain by the one the new account received.
    EXPECT_EQ(KeychainAccess::GetKeychainString(), App::UserPrivateRemoteId());
    EXPECT_FALSE(WasLogged("not-a-token") || WasLogged(App::UserPrivateRemoteId()));
    EXPECT_TRUE(StepUntilReal(Vexlo::AppDateTime::Validated));
}

TEST_F(Login, TutorialProgressIsCarriedOverToTheSameAccountOnly) {
    const UniqueId first = Veteran(), second = Veteran();
    ASSERT_TRUE(Start(first.ToString()) && WaitForMenu());
    App::PrivateUser()->Tutorial().tutorialStepper.Start(MenuUpgradeWeapon);

    App::DisconnectFromMetagame();
    ASSERT_TRUE(WaitForNewProfile());
    EXPECT_TRUE(App::PrivateUser()->Tutorial().tutorialStepper.Started(MenuUpgradeWeapon));

    // The step started above belongs to the first account and must not follow to the second.
    App::SwitchUser(second);
    ASSERT_TRUE(WaitForNewProfile() && WaitForMenu());
    EXPECT_EQ(App::PrivateUser()->AccessToken(), second);
    EXPECT_FALSE(App::PrivateUser()->Tutorial().tutorialStepper.Started(MenuUpgradeWeapon));
}

TEST_F(Login, OnlyALongPauseLeadsToANewLogin) {
    ASSERT_TRUE(Start(Veteran().ToString()) && WaitForMenu());
    // The time passes in one frame step between the two pause calls, so no real waiting is needed.
    const auto pauseFor = [](double seconds) {
        App::Instance()->OnPaused(true);
        Engine::FrameLoop::Step(seconds);
        App::Instance()->OnPaused(false);
    };
    // The limit lies between the two pauses, 59 and 61 seconds.
    pauseFor(59);
    EXPECT_FALSE(WasLogged("Force disconnect"));
    pauseFor(61);
    EXPECT_TRUE(WaitForNewProfile());
}
