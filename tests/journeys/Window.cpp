#include "base/Text.h"
#include "support/DesktopPlayer.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/SoundRecording.h"
#include "support/TestBackend.h"
#include "support/VirtualDesktop.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int WindowWidth = 1280, WindowHeight = 720;
constexpr int MatchSeconds = 60;
constexpr double StartDeadline = 90;
const std::string Me = std::string(LocalPlayer) + ":PlayerController.";

/// Sound that can be heard, and the silence of a paused device, as root mean squares of a full scale of 1. The menu's
/// quiet music comes to about 0.02 and a fight to about 0.05; what a held voice leaves is under 0.0001.
constexpr float Audible = 0.003f, Silent = 0.001f;
/// What the device mixed ahead of a change, which may still sound after it.
constexpr double DeviceLagSeconds = 0.3;

DrivenGame::Options InTheWindow(const TestBackend& backend, const VirtualDesktop& desktop,
                                const SoundRecording& sound) {
    std::map<std::string, std::string> environment = desktop.Environment();
    environment.merge(sound.Environment());
    return {.name = "window",
            .backend = backend.PublicFolder(),
            .realTime = true,
            .picture = DrivenGame::Picture::Window,
            .width = WindowWidth,
            .height = WindowHeight,
            .environment = environment};
}

/// The root mean square of what the device plays while the game plays on for this long, after its lag.
float LevelOver(DrivenGame& game, const SoundRecording& sound, double seconds) {
    game.Play(DeviceLagSeconds);
    const size_t start = sound.Frames();
    game.Play(seconds);
    return sound.Between(start, sound.Frames()).rms;
}

/// Outside a drag that aims, the pointer is the desktop's: shown, and free to leave the window. In the menus that holds
/// while a button is held too.
void ExpectFreePointer(DrivenGame& game, VirtualDesktop& desktop, const DesktopPlayer& player, Vector2 from,
                       bool dragging) {
    desktop.MoveTo(from);
    EXPECT_TRUE(desktop.PointerIsVisible());
    if (dragging) desktop.SetButton(DesktopPlayer::LeftButton, true);
    for (int step = 0; step < 10; ++step) {
        desktop.MoveBy({0, 100});
        game.Play(0.05);
    }
    EXPECT_FALSE(player.IsInside(desktop.Pointer()));
    EXPECT_TRUE(desktop.PointerIsVisible());
    if (dragging) desktop.SetButton(DesktopPlayer::LeftButton, false);
    desktop.MoveTo(from);
}

/// A drag over the field aims: the window takes the pointer, hides it and keeps it, and turns the view by the mouse's
/// own motion; let go, the pointer is back where it vanished.
void Aim(DrivenGame& game, VirtualDesktop& desktop, DesktopPlayer& player) {
    const Vector2 field{WindowWidth * 0.35f, WindowHeight * 0.45f};
    const float yaw = game.Find(LocalPlayer).angles.y;
    desktop.MoveTo(field);
    game.Play(0.1);
    desktop.SetButton(DesktopPlayer::LeftButton, true);
    game.Play(0.1);
    for (int step = 0; step < 10; ++step) {
        desktop.MoveBy({30, 0});
        game.Play(0.05);
    }
    game.WaitUntil("the window hides the pointer", [&] { return !desktop.PointerIsVisible(); }, 5);
    game.WaitUntil(
        "the view turns right",
        [&] { return std::abs(std::remainder(game.Find(LocalPlayer).angles.y - yaw, 360.0f)) > 10; }, 5);
    // However far the mouse goes, the pointer stays in the window.
    for (int step = 0; step < 20; ++step) desktop.MoveBy({0, 100});
    EXPECT_TRUE(player.IsInside(desktop.Pointer()));
    player.Picture("aiming");
    desktop.SetButton(DesktopPlayer::LeftButton, false);
    game.WaitUntil("the pointer shows again", [&] { return desktop.PointerIsVisible(); }, 5);
    EXPECT_LT(Vector2::Distance(desktop.Pointer(), field), 2);
    ExpectFreePointer(game, desktop, player, field, false);

    // Turning to another program in mid-aim lets the pointer go at once.
    desktop.SetButton(DesktopPlayer::LeftButton, true);
    for (int step = 0; step < 5; ++step) {
        desktop.MoveBy({-30, 0});
        game.Play(0.05);
    }
    game.WaitUntil("the window hides the pointer again", [&] { return !desktop.PointerIsVisible(); }, 5);
    desktop.FocusWindow(false);
    game.WaitUntil(
        "the pointer shows once the window has lost the keyboard", [&] { return desktop.PointerIsVisible(); }, 5);
    ExpectFreePointer(game, desktop, player, field, false);
    desktop.SetButton(DesktopPlayer::LeftButton, false);
    desktop.FocusWindow(true);
}

/// The wheel scrolls the store's list, and the back key leaves it.
void ScrollTheStore(DrivenGame& game, VirtualDesktop& desktop, DesktopPlayer& player) {
    const std::string list = "/PackScreen/Content/Scroll";
    const std::string position = list + ":ScrollView.NormalizedPosition";
    player.Click("/MenuBar/Store");
    game.WaitForValue("AppStateManager.CurrentState", "Packs");
    player.CloseOffers();
    const float start = game.Read<float>(position);
    desktop.MoveTo(player.InWindow(*game.Find(list).screen));
    desktop.TurnWheel(-3);
    game.WaitUntil("the list scrolls on", [&] { return std::abs(game.Read<float>(position) - start) > 0.05f; }, 5);
    game.Play(0.5);
    player.Picture("store-scrolled");
    desktop.PressKey("Escape");
    game.WaitForValue("AppStateManager.CurrentState", "Home");
}

/// The chat's text comes from the desktop's keys, through its own text input, capitals and all.
void Chat(DrivenGame& game, DesktopPlayer& player) {
    constexpr double ConnectDeadline = 60;
    const std::string said = "Good game 2";
    player.Click("/TopBar/Chat");
    game.WaitFor("Chat rules");
    player.Click("/InfoPopupBig/Ok");
    game.WaitForValue("ChatController.IsConnected", true, ConnectDeadline);
    game.WaitUntilGone("/ChatPopup/Reconnecting");
    player.Click("/ChatPopup/Input");
    player.Type(said);
    player.Click("/ChatPopup/Send");
    game.WaitUntil("the chat shows what was typed", [&] {
        const auto rows = game.ReadAll<std::string>("/ChatPopup/Messages/MessageRow/Text:Label.Text");
        return std::ranges::count_if(rows, [&](const std::string& row) { return Text::Trim(row) == said; }) == 1;
    });
    player.Picture("chat");
    player.Click("/ChatPopup/Close");
    game.WaitUntilGone("/ChatPopup/Send");
}

} // namespace

// The real window, its input, its drawing surface and its sound device, played through the desktop alone: from home
// to a match against bots and back, then closed by its close button.
TEST(Journey, Window) {
    const QuickMatches quick(1, MatchSeconds);
    const TestBackend backend(1);
    VirtualDesktop desktop(1600, 900);
    const SoundRecording sound;
    DrivenGame game(InTheWindow(backend, desktop, sound));
    DesktopPlayer player(game, desktop, {WindowWidth, WindowHeight});
    ReachHome(game, backend);
    player.FindWindow(StartDeadline);
    WaitForHome(game);
    player.CloseOffers();
    player.Picture("home");
    ExpectFreePointer(game, desktop, player, {WindowWidth * 0.55f, WindowHeight * 0.4f}, true);

    // The menu's music plays, and stops while the window is minimised, which is the device's pause.
    const float music = LevelOver(game, sound, 2);
    EXPECT_GT(music, Audible);
    desktop.MinimizeWindow();
    game.WaitForLog("The device paused the game");
    const float minimised = LevelOver(game, sound, 2);
    EXPECT_LT(minimised, Silent);
    desktop.RestoreWindow();
    game.WaitForLog("The game goes on after the device's pause");
    EXPECT_GT(LevelOver(game, sound, 2), Audible);

    player.Click("/Home/Battle");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    player.Picture("pre-battle");
    player.Click("/PreBattle/Content/Battle");
    game.Play(0.5);
    // It advises a stronger loadout first, when there is one.
    if (game.Shows("/AdvicePopup")) player.Click("/AdvicePopup/BattleAnyway");
    game.WaitForValue("MatchManager.State", "Running", StartDeadline);
    player.TryClick("/SpawnCard[0] > Deploy", 20);
    game.WaitForValue(Me + "IsInitialized", true);
    player.Picture("deployed");

    WaitInTheArena(game);
    const Vector3 start = game.Find(LocalPlayer).position;
    player.Hold("w", 1);
    EXPECT_GT(Vector3::Distance(game.Find(LocalPlayer).position, start), 1);
    WaitInTheArena(game);
    Aim(game, desktop, player);

    desktop.SetKey("Tab", true);
    game.WaitFor("/HudCanvas/Hud/Scoreboard", 5);
    player.Picture("scoreboard");
    desktop.SetKey("Tab", false);
    game.WaitUntilGone("/HudCanvas/Hud/Scoreboard", 5);
    desktop.PressKey("Escape");
    game.WaitFor("Leave the match", 5);
    player.Picture("settings");
    desktop.PressKey("Escape");
    game.WaitUntilGone("Leave the match", 5);
    const float fight = LevelOver(game, sound, 5);
    EXPECT_GT(fight, Audible);
    std::cout << fmt::format("Sound, as root mean squares: music {:.4f}, minimised {:.6f}, in the match {:.4f}\n",
                             music, minimised, fight);

    game.WaitForValue("MatchManager.State", "Ended", MatchSeconds + StartDeadline);
    game.WaitUntil("the final ranking", [&] { return game.Shows("/HudCanvas/Hud/FinalRanking"); }, 30);
    player.Picture("ranking");
    player.Click("/HudCanvas/Hud/FinalRanking > Menu");
    WaitForHome(game, 60);
    player.CloseOffers();
    player.Picture("home-again");
    ExpectFreePointer(game, desktop, player, {WindowWidth * 0.55f, WindowHeight * 0.4f}, true);
    ScrollTheStore(game, desktop, player);
    Chat(game, player);

    desktop.CloseWindow();
    game.WaitForExit();
}
