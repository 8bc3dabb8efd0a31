#include "engine/math/Shapes.h"
#include "support/DrivenGame.h"

#include <cstdlib>
#include <vector>

namespace {

void WatchTheWorld(DrivenGame& game) {
    // The way from the first stop to the second leads round the container.
    const Bounds container{{-1.5f, 1, 1.5f}, {2.6f, 2, 0.95f}};
    game.Press(Engine::Key::Space);
    EXPECT_GT(game.Find("/Crate").position.y, 2);
    game.Play(0.8);
    game.Screenshot("world");
    game.WaitUntil("the hero reaches the second stop", [&] {
        EXPECT_FALSE(container.Contains(game.Find("/Hero").position));
        return game.Read<int>("ShowcaseWalker.arrivals") == 2;
    });
    EXPECT_NEAR(game.Find("/Hero").position.z, 4, 0.1f);
    EXPECT_NEAR(std::ranges::min(game.FindAll("/Crate"), {}, [](auto& crate) { return crate.position.y; }).position.y,
                0.4f, 0.1f);
}

void WorkTheControls(DrivenGame& game) {
    game.Click("Battle");
    game.WaitFor("Heard: battle");
    EXPECT_FALSE(game.CanClick("Locked"));

    game.Click("Remember me");
    EXPECT_TRUE(game.Read<bool>("/Remember:Toggle.IsOn"));
    game.Drag("/Volume/Handle", {80, 0});
    EXPECT_GT(game.Read<float>("/Level:Slider.Value"), 0.6f);

    game.Click("Your name");
    game.Type("Zoë 123");
    game.Press(Engine::Key::Backspace);
    game.Screenshot("widgets");
    game.Press(Engine::Key::Return);
    game.WaitFor("Heard: Zoë 12");
}

void Scroll(DrivenGame& game) {
    EXPECT_FALSE(game.Shows("Level"));
    game.Drag("Rare", {-game.ScreenCenter().x / 2, 0});
    game.WaitFor("Level");
    game.ScrollTo("/Ranking", "/Ranking > 40");
    EXPECT_LT(game.Count("/ShowcaseRow"), 12);
    game.Play(0.5);
    game.Screenshot("scrolled");
    game.Drag("/Ranking/Thumb", {0, -game.ScreenCenter().y * 1.1f});
    game.WaitFor("/Ranking > 1000");
    game.Click("Clear list");
    game.WaitFor("Nobody is ranked yet.");
}

void OpenThePopup(DrivenGame& game) {
    game.Click("Popup");
    game.Locate("Not now");
    EXPECT_FALSE(game.CanClick("Battle"));
    game.Screenshot("popup");
    game.Click("Not now");
    EXPECT_TRUE(game.CanClick("Battle"));
}

} // namespace

TEST(Journey, EngineShowcase) {
    std::vector<DrivenGame::Options> devices = {
        {.name = "desktop", .scene = "Showcase"},
        {.name = "phone", .scene = "Showcase", .touch = true, .width = 2340, .height = 1080},
    };
    // With a display at hand the same tour runs once more in a real window.
    if (std::getenv("DISPLAY"))
        devices.push_back({.name = "window", .scene = "Showcase", .picture = DrivenGame::Picture::Window});
    for (const DrivenGame::Options& device : devices) {
        DrivenGame game(device);
        WatchTheWorld(game);
        game.Click("Widgets");
        WorkTheControls(game);
        Scroll(game);
        OpenThePopup(game);
    }
}
