#include "support/DrivenGame.h"

using Engine::Key;

namespace {

/// Of the 150 draws that a frame may take on the lowest tier, the rest is for heroes, effects and the HUD.
constexpr int MostDrawsForAnArena = 50;

} // namespace

TEST(Journey, ArenaTour) {
    DrivenGame game({.scene = "ArenaTour"});
    for (const auto& [arena, key] :
         {std::pair{"harbour", Key::Digit1}, {"refinery", Key::Digit2}, {"relay", Key::Digit3}}) {
        game.Press(key);
        for (const bool lowest : {true, false}) {
            game.Press(lowest ? Key::Q : Key::E);
            for (const char* view : {"above", "spawn", "centre", "heroes"}) {
                const std::string name = fmt::format("{}-{}-{}", arena, lowest ? "low" : "high", view);
                game.Screenshot(name);
                // The first picture also drew the shadows, which are then kept.
                if (lowest && view != std::string_view("above") && view != std::string_view("heroes"))
                    EXPECT_LE(game.Read<int>("ArenaTour.DrawCalls"), MostDrawsForAnArena) << name;
                game.Press(Key::Space);
            }
        }
    }
}

TEST(Journey, HomeStage) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {2340, 1080}}) {
        DrivenGame game(
            {.name = fmt::format("{}x{}", width, height), .scene = "HomeStage", .width = width, .height = height});
        // The light has come up by then.
        game.Play(2.5);
        game.Screenshot(fmt::format("stage-{}x{}", width, height));
        EXPECT_GT(game.Read<float>("/Sun:Light.intensity"), 0.8f);
    }
}
