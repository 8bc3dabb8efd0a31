#include "support/MenuJourney.h"
#include "support/TestBackend.h"

namespace {

const std::string Settings = "/SettingsPopup";

/// A software renderer gets the lowest tier; the journey plays on a desktop with a graphics card.
DrivenGame::Options Desktop(const TestBackend& backend) {
    return {.backend = backend.PublicFolder(), .environment = {{"GRAVIK_DEVICE_MODEL", "Linux Desktop"}}};
}

std::string QualityName(DrivenGame& game) {
    return game.TextOf(Settings + "/Quality/Name");
}

} // namespace

TEST(Journey, Home) {
    const TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    ReachHome(game, backend);
    game.Locate("Battle");
    game.Play(2.5);
    game.Screenshot("home");
    game.ScreenshotOnAPhone("home-wide");

    // The side menu marks the screen on show.
    EXPECT_TRUE(game.Shows("/MenuBar/Home/Current"));
    game.Click("/MenuBar > HEROES");
    game.WaitForValue("AppStateManager.CurrentState", "Characters");
    game.WaitFor("/MenuBar/Heroes/Current");
    EXPECT_FALSE(game.Shows("/MenuBar/Home/Current"));
    game.Screenshot("heroes-marked");
    game.Click("/TopBar/Content/Buttons/Back");
    game.WaitForValue("AppStateManager.CurrentState", "Home");
    game.WaitFor("/MenuBar/Home/Current");

    game.Click("/TopBar/Menu");
    game.Locate("Inbox");
    game.Screenshot("menu");
    game.Press(Engine::Key::Escape);
    game.WaitUntilGone("Inbox");

    // A few matches open ranked play, which the screen before a battle announces; a higher rank opens squads.
    game.Quit();
    // Enough wins bring the question whether to rate the game, once.
    for (const char* command : {"grant all matches 3", "grant all score 3000", "grant all wins 7"})
        backend.Admin(command);
    game.Restart();
    WaitForHome(game);
    game.Locate("/RatingPopup > Rate");
    game.Screenshot("rating");
    game.Click("/RatingPopup > Later");
    game.WaitUntilGone("/RatingPopup > Later");
    game.Click("/Home > Battle");
    game.Play(0.6);
    game.Screenshot("ranked-open");
    EXPECT_TRUE(game.Read<bool>("NotificationManager.IsShowingToast"));
    game.Locate("Find a clan");
}

TEST(Journey, Settings) {
    const TestBackend backend;
    DrivenGame game(Desktop(backend));
    ReachHome(game, backend);

    game.Click("/MenuBar/Settings");
    game.Locate(Settings + "/Quality/Name");
    game.Screenshot("settings");
    const std::string startQuality = QualityName(game);
    game.Click(Settings + "/Quality/Lower");
    const std::string lowered = QualityName(game);
    EXPECT_NE(lowered, startQuality);

    const bool thirty = game.Shows(Settings + "/FrameRate/Thirty/On");
    game.Click(Settings + "/FrameRate");
    EXPECT_NE(game.Shows(Settings + "/FrameRate/Thirty/On"), thirty);
    EXPECT_NE(game.Shows(Settings + "/FrameRate/Sixty/On"), !thirty);

    game.Drag(Settings + "/Music/Slider/Track/Handle", {-400, 0});
    const float music = game.Read<float>(Settings + "/Music/Slider:Slider.Value");
    EXPECT_LT(music, 0.2f);
    game.Click(Settings + "/Controls/AutoShoot");
    EXPECT_FALSE(game.Read<bool>(Settings + "/Controls/AutoShoot:Toggle.IsOn"));
    const bool blood = game.Shows(Settings + "/Blood/On");
    game.Click(Settings + "/Blood");
    EXPECT_NE(game.Shows(Settings + "/Blood/On"), blood);
    game.Screenshot("changed");

    game.Press(Engine::Key::Escape);
    game.WaitUntilGone(Settings + "/Quality/Name");
    game.Click("/MenuBar/Settings");
    game.Click("Português (Brasil)");
    // The menu is drawn again in the new language, and the settings come back where the player was.
    game.WaitFor("Qualidade gráfica", 30);
    game.Screenshot("portuguese-settings");
    game.Press(Engine::Key::Escape);
    game.WaitFor("Batalha");
    game.Screenshot("portuguese");

    game.Restart();
    WaitForHome(game);
    game.Locate("Batalha");
    game.Click("/MenuBar/Settings");
    game.Locate("Idioma: Português (Brasil)");
    EXPECT_EQ(QualityName(game), "Alta");
    EXPECT_NE(game.Shows(Settings + "/FrameRate/Thirty/On"), thirty);
    EXPECT_FLOAT_EQ(game.Read<float>(Settings + "/Music/Slider:Slider.Value"), music);
    EXPECT_FALSE(game.Read<bool>(Settings + "/Controls/AutoShoot:Toggle.IsOn"));
    EXPECT_NE(game.Shows(Settings + "/Blood/On"), blood);
    game.Screenshot("after-restart");

    // Escape closes the popup first, and only then asks to quit.
    game.Press(Engine::Key::Escape);
    game.WaitUntilGone(Settings + "/Quality/Name");
    game.Press(Engine::Key::Escape);
    game.Locate("Sair do jogo?");
    game.Screenshot("quit");
    game.Click("Não");
    game.WaitUntilGone("Sair do jogo?");
}

// Without a graphics card the quality stays at its lowest, and the settings say why the arrows do not go higher.
TEST(Journey, SettingsOnASoftwareRenderer) {
    const TestBackend backend;
    DrivenGame game({.backend = backend.PublicFolder(),
                     .environment = {{"GRAVIK_DEVICE_MODEL", "Linux Desktop (software renderer)"}}});
    ReachHome(game, backend);
    game.Click("/MenuBar/Settings");
    game.WaitFor("Highest on this graphics device: Lowest");
    EXPECT_EQ(QualityName(game), "Lowest");
    EXPECT_FALSE(game.CanClick(Settings + "/Quality/Higher"));
    game.Play(0.3);
    game.Screenshot("settings");
}
