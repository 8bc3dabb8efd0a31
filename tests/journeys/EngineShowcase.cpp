#include "engine/math/Shapes.h"
#include "support/DrivenGame.h"
#include "support/VirtualDesktop.h"

#include <fmt/core.h>

#include <cmath>
#include <vector>

namespace {

/// Where the centre of a crate that lies on the quay's floor can be, less half a crate at each edge.
const Bounds QuayFloor{{0, 0, 0}, {9.6f, 0.1f, 5.6f}};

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
    // Now and then the top crate bounces off the others and slides over the quay's edge into the sea; those that
    // stay on the quay rest on its floor or on each other, never in it.
    std::vector<float> heights;
    for (const DrivenGame::Found& crate : game.FindAll("/Crate"))
        if (QuayFloor.Contains(crate.position.WithY(0))) heights.push_back(crate.position.y);
    ASSERT_FALSE(heights.empty());
    EXPECT_NEAR(std::ranges::min(heights), 0.4f, 0.1f);
}

void WatchTheQuay(DrivenGame& game) {
    game.WaitUntil("the drone reaches its place",
                   [&] { return (game.Find("/Drone").position - Vector3{-3.5f, 3.2f, 6}).Length() < 0.01f; });
    const float lampYaw = game.Find("/Lamp").angles.y;
    game.WaitUntil("the searchlight turns", [&] { return std::abs(game.Find("/Lamp").angles.y - lampYaw) > 5; });
    game.Click("Hoist cargo");
    game.WaitFor("Heard: cargo landed");
    EXPECT_LT((game.Find("/Cargo").position - Vector3{2.5f, 2.6f, 6}).Length(), 0.01f);
    game.Screenshot("quay");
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

void TurnThePages(DrivenGame& game) {
    const auto page = [&] { return game.Read<int>("/Pages:HorizontalScrollPaging.CurrentPageIndex"); };
    // Page i is in view once the content has moved left by that page's place in the row.
    const auto settled = [&](int index) {
        const auto x = [&](const std::string& target) {
            return game.Read<Vector2>(target + ":LayoutRect.AnchoredPosition").x;
        };
        return std::abs(x("/Pages/Content") + x(fmt::format("/Pages/Page[{}]", index))) < 2;
    };
    game.WaitUntil("the pages are set up",
                   [&] { return game.Read<int>("/Pages:HorizontalScrollPaging.TotalPages") == 3; });
    game.Click("Next");
    game.WaitUntil("the second page glides in", [&] { return page() == 1 && settled(1); });
    // A short drag changes no page and glides back; a swipe turns one.
    game.Drag("Refinery", {-40, 0});
    game.WaitUntil("the second page settles again", [&] { return settled(1); });
    EXPECT_EQ(page(), 1);
    game.Drag("Refinery", {-200, 0});
    game.WaitUntil("the last page glides in", [&] { return page() == 2 && settled(2); });
    game.Drag("Relay", {-200, 0});
    game.WaitUntil("the last page stays", [&] { return settled(2); });
    EXPECT_EQ(page(), 2);
    game.Click("Previous");
    game.WaitUntil("the second page glides back", [&] { return page() == 1; });
}

void WorkTheHelpers(DrivenGame& game) {
    game.Click("Helpers");
    game.WaitFor("Fitting grid");
    EXPECT_TRUE(game.Shows("Swipe or use the buttons"));
    EXPECT_EQ(game.Count("/Decal"), 18);
    // As many badges a row as the panel holds, which depends on the screen's shape.
    const float gridWidth = game.Read<Vector2>("/Badges:LayoutRect.Size").x;
    EXPECT_EQ(game.Read<int>("/Badges:GridLayout.columns"), static_cast<int>(gridWidth / (120 + 16)));

    TurnThePages(game);

    game.Click("Details");
    game.WaitFor("/Long");
    EXPECT_FALSE(game.Shows("Two lines of detail are hidden."));
    game.Click("Alerts");
    game.WaitFor("Heard: alerts on");

    game.Click("Focus next");
    game.WaitUntil("the marker fades in over the first spot", [&] {
        return game.Shows("/Focus/Ring") &&
               std::abs(game.Find("/Focus/Ring").position.x - game.Find("/SpotA").position.x) < 1;
    });
    game.Click("Wide bar");
    game.Play(0.5);
    game.Screenshot("helpers");
    game.Click("Dismiss");
    game.WaitUntilGone("/Focus/Ring");

    game.Click("Guide");
    game.WaitForLog("Opening https://localhost/gravik/guide");
    game.Click("Chime");
    EXPECT_EQ(game.Read<std::string>("/Chime:AudioSource.clip"), "coin");

    // The hint is told once; the yard's music has risen meanwhile.
    game.Click("World");
    game.Click("Helpers");
    EXPECT_FALSE(game.Shows("Swipe or use the buttons"));
    EXPECT_NEAR(game.Read<float>("/Music:AudioSource.volume"), 0.4f, 0.01f);
}

void Tour(const DrivenGame::Options& device) {
    DrivenGame game(device);
    WatchTheWorld(game);
    WatchTheQuay(game);
    game.Click("Widgets");
    WorkTheControls(game);
    Scroll(game);
    OpenThePopup(game);
    WorkTheHelpers(game);
}

} // namespace

TEST(Journey, EngineShowcase) {
    Tour({.name = "desktop", .scene = "Showcase"});
    Tour({.name = "phone", .scene = "Showcase", .touch = true, .width = 2340, .height = 1080});
}

// The same tour in a real window, through a desktop's own window and surface: one of its own, which no other window
// shares, so that it runs wherever the journeys do.
TEST(Journey, EngineShowcaseInAWindow) {
    const VirtualDesktop desktop(1600, 900);
    Tour({.name = "window",
          .scene = "Showcase",
          .picture = DrivenGame::Picture::Window,
          .environment = desktop.Environment()});
}
