#include "support/DrivenGame.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* Social = "/LinkBlocks/SocialNetwork";

/// Switching and resetting accounts logs in afresh, which takes longer than a screen does.
constexpr double LoginDeadline = 60;

void OpenOwnProfile(DrivenGame& game) {
    game.Click("/TopBar/Player");
    // At rest, so that a picture shows the page and not its fade over the home screen.
    game.Locate("/ProfilePage/EditName");
}

void OpenAccountSettings(DrivenGame& game) {
    game.Click("/MenuBar/Settings");
    game.Click("/SettingsPopup/Pages/AccountTab");
    game.WaitFor("/LinkBlocks/Reset/Hold");
}

void SignIn(DrivenGame& game, const std::string& account) {
    game.Click(std::string(Social) + " > Log in");
    game.WaitFor("Test sign-in");
    // Pictured once it has faded in over the settings.
    game.Locate("/SignInTestDialog/Name");
    game.Screenshot("sign-in-dialog");
    game.Click("/SignInTestDialog/Name");
    game.Type(account);
    game.Click("/SignInTestDialog > Sign in");
    game.WaitUntilGone("/SignInTestDialog");
}

} // namespace

TEST(Journey, AccountLink) {
    TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder()});
    const std::string first = ReachHomeAlone(game, backend, {}, LoginDeadline);

    // A name, then a link with the social network's account.
    OpenOwnProfile(game);
    // Until a name is chosen the profile calls the player what the top bar does.
    game.WaitFor("/ProfilePage > Player");
    game.Screenshot("unnamed-profile");
    game.Click("/ProfilePage/EditName");
    game.Click("/SetNamePopup/NickInput");
    for (int erase = 0; erase < 20; ++erase) game.Press(Engine::Key::Backspace);
    game.Type("Anais");
    game.Click("/SetNamePopup > OK");
    game.WaitFor("/SetNamePopup/Warning");
    game.Click("/SetNamePopup > OK");
    game.WaitFor("/ProfilePage > Anais");
    game.Screenshot("profile");
    // The rank's progress only shows: a drag along it leaves it where it was.
    const std::string progress = "/ProfilePage/Progress:Slider.Value";
    const float shown = game.Read<float>(progress);
    game.DragAt(*game.Find("/ProfilePage/Progress").screen, {160, 0});
    EXPECT_FLOAT_EQ(game.Read<float>(progress), shown);
    game.Click("/ProfileAndClanPopUp/Close");
    OpenAccountSettings(game);
    game.Screenshot("account-settings");
    SignIn(game, "Ana Social");
    game.Click(std::string(Social) + " > Link");
    game.WaitFor(std::string(Social) + "/Linked > Anais");
    EXPECT_FALSE(game.CanClick(std::string(Social) + " > Switch")) << "the linked account is the one playing";
    game.Screenshot("linked");

    // Holding the reset control leaves this account for a new one.
    const DrivenGame::Found hold = game.Find("/LinkBlocks/Reset/Hold");
    game.PointerDown(*hold.screen);
    game.Play(5.5);
    game.PointerUp();
    game.WaitFor("Reset the account?");
    game.Screenshot("reset");
    game.Click("/ConfirmationPopup > Yes");
    game.WaitUntil("a new account", [&] { return backend.PlayerIds().back() != first; }, LoginDeadline);
    game.WaitForValue("AppStateManager.CurrentState", "Battle", LoginDeadline);
    ReachHomeAlone(game, backend, {}, LoginDeadline);
    OpenOwnProfile(game);
    EXPECT_FALSE(game.Shows("/ProfilePage > Anais"));
    game.Click("/ProfileAndClanPopUp/Close");

    // Signing in again finds the linked account, and the switch goes back to it.
    OpenAccountSettings(game);
    // The service still holds the sign-in: the block has found the linked account by itself, or is about to.
    game.WaitFor(std::string(Social) + " > Switch");
    game.Click(std::string(Social) + " > Log out");
    game.WaitFor(std::string(Social) + " > Log in");
    SignIn(game, "Ana Social");
    game.WaitFor(std::string(Social) + "/Linked > Anais");
    game.Screenshot("found");
    game.Click(std::string(Social) + " > Switch");
    game.WaitFor("Switch account");
    game.Screenshot("switch");
    game.Click("/LinkedAccountPopup > Yes");
    game.WaitForLog("Profile Loaded " + first, LoginDeadline);
    game.Play(1);
    WaitForHome(game, LoginDeadline);
    OpenOwnProfile(game);
    game.WaitFor("/ProfilePage > Anais");
    game.Screenshot("switched-back");
}
