// The driver itself: every other journey trusts what it does and what it refuses.
#include "base/Files.h"
#include "engine/system/ChildProcess.h"
#include "support/DrivenGame.h"
#include "support/EngineTest.h"

#include <gtest/gtest-spi.h>

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Journey, DriverPlaysByMouseAndTouch) {
    for (const bool touch : {false, true}) {
        DrivenGame game({.name = touch ? "touch" : "mouse", .scene = "DriverCheck", .touch = touch});
        game.Click("/Name");
        game.Type("Zoëx");
        // Takes back only the x: the two-byte ë before it has to survive.
        game.Press(Engine::Key::Backspace);
        game.Press(Engine::Key::Return);
        EXPECT_EQ(game.TextOf("/Name"), "Zoë");

        if (touch) {
            // A finger lands where it was sent: the mark follows it there and goes back when it lifts.
            const Vector2 point{700, 300};
            game.PointerDown(point);
            game.Play(0.1);
            const auto mark = game.Find("/TouchMark/Mark/Dot").screen;
            // The screen position may be absent, and this ends the journey before an empty one is
            // dereferenced.
            ASSERT_TRUE(mark);
            EXPECT_LT(Vector2::Distance(*mark, point), 2);
            game.PointerUp();
            game.Play(0.1);
            EXPECT_FALSE(game.Shows("/TouchMark/Mark/Dot"));
        }

        game.Drag("/Volume/Handle", {1000, 0});
        EXPECT_EQ(game.Read<float>("Slider.Value"), 1);

        // Seven is out of view before the scroll and One after it, so the list must really have
        // moved.
        EXPECT_FALSE(game.Shows("Seven"));
        game.ScrollTo("/List", "/List > Seven");
        EXPECT_FALSE(game.Shows("One"));

        // The next journey clicks "Open" in the same scene: letter case makes no difference to a
        // label, and a star stands for the rest of it.
        game.Click("open");
        game.WaitFor("Hel*");
        game.Play(1);
        game.Screenshot("popup");
        game.Click("/Popup/Close");
        game.WaitUntilGone("Hello");

        // The name typed earlier is gone after the restart, so the answer comes from a fresh run.
        game.Kill();
        game.Restart();
        EXPECT_EQ(game.Read<std::string>("/Name:InputField.label.Text"), "");
    }
}

TEST(Journey, DriverRefusesWhatNoPlayerCouldDo) {
    DrivenGame game({.scene = "DriverCheck"});
    EXPECT_EQ(game.Find("Locked").obstacle, "is disabled");
    EXPECT_EQ(game.Find("/Lost").obstacle, "is off screen");
    EXPECT_FALSE(game.Shows("Lost"));
    // The click itself reports a test failure when the game logs a fault. The macro catches that
    // failure and demands it, so the journey still passes.
    EXPECT_NONFATAL_FAILURE(game.Click("Fault"), "logged a fault");

    game.Click("Open");
    game.Play(1);
    // The popup now lies over the button. The refusal is an exception that names what covers it
    // and the screenshot taken.
    EXPECT_THAT([&] { game.Click("Open"); },
                ThrowsMessage<Error>(AllOf(HasSubstr("is covered by"), HasSubstr("HELLO"), HasSubstr("failure.png"))));
}

TEST(Journey, ClientOptions) {
    // Runs the client to its end and gives its exit code, with its data kept in the test's own
    // folder.
    const auto run = [](std::vector<std::string> arguments) {
        arguments.push_back("--data-dir=" + (TestFolder() / "data").string());
        return Engine::ChildProcess({Files::ProgramFolder() / "gravik", arguments, {}, ShotsFolder() / "client.log"})
            .WaitForExit(120s);
    };
    EXPECT_EQ(run({"--version"}), 0);
    // A malformed size and an unknown scene both end with code 2, where a successful run gives 0.
    EXPECT_EQ(run({"--size=wide"}), 2);
    EXPECT_EQ(run({"--headless", "--scene=Nowhere"}), 2);

    const auto shot = ShotsFolder() / "scene.png";
    EXPECT_EQ(run({"--scene=DriverCheck", "--size=640x360", "--screenshot=" + shot.string()}), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}
