#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

#include <map>

using Engine::Key;

namespace {

const std::string Me = std::string(LocalPlayer) + ":PlayerController.";
constexpr double MatchDeadline = 240;

void WaitForPlay(DrivenGame& game) {
    game.WaitForValue(Me + "IsInitialized", true);
}

/// Waits until the HUD shows what a target names, while the game plays on.
void WaitToSee(DrivenGame& game, std::string_view target, double deadline = MatchDeadline) {
    game.WaitUntil(target, [&] { return game.Shows(target); }, deadline);
}

} // namespace

// One online match, seen by a keyboard player and a touch player, from the cards before it to the menu after it.
TEST(Journey, Hud) {
    const QuickMatches quick(2, 150);
    const TestBackend backend(1);
    DrivenGame::Options keys = OnlinePlayer(backend, "ana"), touch = OnlinePlayer(backend, "bia");
    keys.lookOver = touch.lookOver = true;
    DrivenGame ana(keys);
    touch.touch = true;
    DrivenGame bia(touch);
    // Players who have finished the tutorial choose their loadout before they enter.
    ReachHome(backend, {&ana, &bia}, 90, {"hero/shuriken 1", "weapon/smg 1", "hard 100"});
    // Ana buys a second before the battle, and has the game server fill it.
    ana.Click("/Home/Battle");
    ana.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    ana.Click("/PreBattle/LoadoutCard[0]/Character");
    ana.WaitForValue("AppStateManager.CurrentState", "LoadoutInventory");
    CloseOffers(ana);
    ana.Click("/Toggles > +");
    ana.Click("/LoadoutCard/Offer/Buy");
    ana.Click("Yes");
    ana.WaitFor("/Toggles > 2");
    ana.Click("Auto fill");
    ana.WaitFor("/LoadoutCard/Primary/Entry");
    ana.Screenshot("second-loadout");
    ana.Click("/TopBar/Content/Buttons/Back");
    ana.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    ana.Play(0.5);
    ana.Screenshot("pre-battle");
    backend.Admin("fix-matches TeamDeathMatch harbour");
    SearchFromPreBattle(ana);
    SearchFromHome(bia);

    // Before the start: the team's cards, then the countdown.
    ana.WaitForValue("MatchManager.State", "Countdown", 90);
    WaitToSee(ana, "/HudCanvas/Prematch/Cards/C1/Info/Name", 20);
    ana.WaitUntilGone("/LoadingScreen", 20);
    WaitToSee(ana, "/HudCanvas/Prematch/Count", 5);
    ana.Play(1); // the fade from the loading screen
    ana.Screenshot("prematch");
    for (DrivenGame* client : {&ana, &bia}) client->WaitForValue("MatchManager.State", "Running", 30);

    // Each chooses a loadout.
    for (DrivenGame* client : {&ana, &bia}) {
        WaitToSee(*client, "Choose your loadout", 30);
        client->WaitUntilGone("/HudCanvas/Prematch", 10);
        client->Screenshot("loadout-choice");
        client->Click("Deploy");
        WaitForPlay(*client);
    }
    EXPECT_EQ(ana.TextOf("/HudCanvas/Hud/RightBar/Ammo/Rounds"), ana.TextOf("/HudCanvas/Hud/RightBar/Ammo/Clip"));
    bia.Screenshot("touch-controls");

    // The settings: shooting by hand, which shows the shoot button.
    ana.Click("/HudCanvas/Hud/SettingsButton");
    WaitToSee(ana, "Shoot automatically on target", 5);
    ana.Click("Shoot automatically on target");
    ana.Screenshot("settings");
    ana.Click("Picture and sound");
    WaitToSee(ana, "Graphics quality", 5);
    ana.Play(0.5);
    ana.Screenshot("settings-picture");
    ana.Click("/Popups/SettingsPopup/Window/Top/Close");
    ana.WaitUntilGone("Graphics quality", 5);
    EXPECT_FALSE(ana.Read<bool>("InputManager.AutoShootSet"));
    WaitToSee(ana, "/HudCanvas/Hud/LeftShoot", 5);

    // Ammunition and reloading.
    ana.Hold(Key::Space, 0.6);
    EXPECT_NE(ana.TextOf("/HudCanvas/Hud/RightBar/Ammo/Rounds"), ana.TextOf("/HudCanvas/Hud/RightBar/Ammo/Clip"));
    ana.Press(Key::R);
    WaitToSee(ana, "/HudCanvas/Hud/ReloadingMark", 5);
    ana.Screenshot("reloading");

    // The scoreboard, while the key is held.
    ana.KeyDown(Key::Tab);
    ana.Play(0.5);
    ana.Screenshot("scoreboard");
    ana.KeyUp(Key::Tab);

    // Quick chat, seen by the other player.
    ana.Click("/HudCanvas/Hud/Chat/Button");
    WaitToSee(ana, "Good luck!", 5);
    ana.Screenshot("quick-chat");
    ana.Click("Good luck!");
    bia.WaitUntil("the message from ana",
                  [&] { return bia.Read<std::string>("InGameChat.LastLine").find("Good luck!") != std::string::npos; });
    // Ana has chosen no name: she is "Player" to the others, here as in the feed.
    const std::string heard = bia.Read<std::string>("InGameChat.LastLine");
    EXPECT_NE(heard.find("Player"), std::string::npos) << heard;
    bia.Screenshot("quick-chat-received");

    // The fight: hits, damage taken, kills, and death with the killer shown.
    AutoPlay(ana);
    WaitToSee(ana, "/HudCanvas/Hud/HitMarker");
    ana.Screenshot("hit-marker");
    WaitToSee(ana, "/HudCanvas/Hud/Log/KillLine");
    ana.Screenshot("kill-feed");
    WaitToSee(ana, "Eliminated by");
    ana.Screenshot("killed-by");
    // Back with the other loadout.
    WaitToSee(ana, "/SpawnCard[1] > Deploy", 20);
    ana.Screenshot("another-loadout");
    ana.Click("/SpawnCard[1] > Deploy");
    // The choice travels to the match server and back, which takes longer on a busy machine.
    ana.WaitForValue(Me + "SelectedLoadoutIndexIndex", 1, 20);
    WaitForPlay(ana);

    // The end: the podium, the final ranking, and back to the menu.
    ana.WaitForValue("MatchManager.State", "Ended", MatchDeadline);
    WaitToSee(ana, "/Podium/PodiumCanvas/Plates/Place1", 10);
    ana.Play(1);
    ana.Screenshot("podium");
    WaitToSee(ana, "/HudCanvas/Hud/FinalRanking", 20);
    ana.Play(0.5);
    for (const char* team : {"Allies", "Enemies"}) {
        const std::string rows = std::string("/HudCanvas/Hud/FinalRanking/Window/") + team;
        EXPECT_EQ(ana.Count(rows + "/Row"), 4) << team;
        // A name, a clan, kills and deaths, and a score on each.
        EXPECT_GE(ana.Texts(rows).size(), 16u) << team;
    }
    ana.Screenshot("final-ranking");
    ana.Click("/HudCanvas/Hud/FinalRanking > Menu");
    ana.WaitForValue("AppStateManager.CurrentState", "Home", 60);
}

// Kills in a row, which the ultimate makes likely: the banner, the feed and the points. Offline, on the driven clock.
TEST(Journey, HudKillStreak) {
    DrivenGame game({.scene = "Sandbox"});
    StartOfflineMatch(game, {.hero = "rockets", .infiniteUltimate = true, .matchTime = 900});
    Deploy(game);
    AutoPlay(game);
    // A streak's kills may be up to 8 s apart while a feed line fades after about 6 s: wait for two still shown. The
    // banner is read as the streak grows, before a revenge a second later can take its place.
    const std::map<int, std::string> streakBanners = {
        {2, "DOUBLE KILL"}, {3, "TRIPLE KILL"}, {4, "QUADRA KILL"}, {5, "MULTI KILL"}};
    int streak = 0;
    std::map<int, std::string> banners;
    game.WaitUntil(
        "a double kill in the feed",
        [&] {
            const int now = game.Read<int>("FeedbackMessages.KilledInARow");
            if (now >= 2 && now != streak)
                banners[std::min(now, 5)] = game.Read<std::string>("FeedbackMessages.MessageTranslated");
            streak = now;
            return now >= 2 && game.Count("/HudCanvas/Hud/Log/KillLine") >= 2;
        },
        900);
    game.Play(0.3);
    for (const auto& [kills, banner] : banners) EXPECT_EQ(banner, streakBanners.at(kills)) << kills << " in a row";
    EXPECT_GE(game.Count("/HudCanvas/Hud/Log/KillLine"), 2);
    game.Screenshot("double-kill");
}

// Two kills at once in an online match, which the match server arranges on the player's first shot: the feed gets both
// lines and the banner calls it.
TEST(Journey, HudDoubleKill) {
    const QuickMatches quick(1, 90);
    quick.ArrangeDoubleKill();
    const TestBackend backend(1);
    DrivenGame ana(OnlinePlayer(backend, "ana"));
    ReachHome(ana, backend);
    BattleTogether(backend, {&ana});
    WaitToSee(ana, "Choose your loadout", 30);
    ana.Click("Deploy");
    WaitForPlay(ana);
    // Shooting by hand, with the key.
    ana.Click("/HudCanvas/Hud/SettingsButton");
    WaitToSee(ana, "Shoot automatically on target", 5);
    ana.Click("Shoot automatically on target");
    // The aim's speed follows its slider, with one decimal.
    const std::string aimSpeed = ana.TextOf("/InGameSettings/Window/AimSpeed/Value");
    ana.Drag("/InGameSettings/Window/AimSpeed/Slider/Handle", {60, 0});
    ana.WaitUntil("the aim speed changes",
                  [&] { return ana.TextOf("/InGameSettings/Window/AimSpeed/Value") != aimSpeed; });
    EXPECT_NEAR(ana.Read<float>("TouchDrag.dragFactor"), std::stof(ana.TextOf("/InGameSettings/Window/AimSpeed/Value")),
                0.05f);
    ana.Screenshot("in-game-settings");
    ana.Click("/HudCanvas/Hud/InGameSettings/Window/Buttons/Close");
    WaitToSee(ana, "/HudCanvas/Hud/LeftShoot", 5);
    ana.Hold(Key::Space, 0.3);
    ana.WaitUntil("a double kill", [&] { return ana.Read<int>("FeedbackMessages.KilledInARow") >= 2; }, 10);
    EXPECT_EQ(ana.Read<std::string>("FeedbackMessages.MessageTranslated"), "DOUBLE KILL");
    // The feed hears of each kill by its own message, which can come a frame after the banner's count.
    ana.WaitUntil("both kills in the feed", [&] { return ana.Count("/HudCanvas/Hud/Log/KillLine") >= 2; }, 2);
    EXPECT_EQ(ana.Count("/HudCanvas/Hud/Log/KillLine"), 2);
    ana.Play(0.3);
    ana.Screenshot("double-kill");
}

// The markers and panels of the other modes.
TEST(Journey, HudModes) {
    DrivenGame game({.scene = "Sandbox", .lookOver = true});
    const std::pair<GameMode, std::string> modes[] = {
        {GameMode::Domination, "relay"}, {GameMode::Conquest, "refinery"}, {GameMode::CaptureTheFlag, "harbour"}};
    for (const auto& [mode, map] : modes) {
        StartOfflineMatch(game, {.mode = mode, .map = map, .matchTime = 60});
        Deploy(game);
        AutoPlay(game);
        game.Play(12);
        // The zone's marker waits for the player to be in the arena: one who fell meanwhile is let back first.
        WaitInTheArena(game, 30);
        game.Play(0.5);
        game.Screenshot(EnumName(mode));
        // The flags of each side, or the marker of the zone (over it, or in the top bar from inside it).
        if (mode == GameMode::CaptureTheFlag)
            EXPECT_TRUE(game.Shows("/HudCanvas/Hud/ScoreBar/LeftFlags"));
        else
            EXPECT_TRUE(game.Shows("/HudCanvas/Hud/Objective") || game.Shows("/HudCanvas/Hud/ObjectiveTop"))
                << EnumName(mode);
        // A wide phone.
        game.ScreenshotOnAPhone(EnumName(mode) + "-wide", 1);
        game.Restart();
    }
}

// The podium of an offline match on each arena: the winners posed on their steps, with their names; then, on the
// last, the final ranking, and from it back to the menu.
TEST(Journey, HudPodium) {
    DrivenGame game({.scene = "Sandbox", .lookOver = true});
    for (const std::string map : {"refinery", "relay", "harbour"}) {
        if (map != "refinery") game.Restart();
        StartOfflineMatch(game, {.map = map, .hero = "rockets", .matchTime = 25});
        Deploy(game);
        AutoPlay(game);
        game.WaitForValue("MatchManager.State", "Ended", 120);
        WaitToSee(game, "/Podium/PodiumCanvas/Plates/Place1", 10);
        game.Play(0.5);
        // A tie goes on into overtime, so a side wins, and its four stand on the steps.
        for (const char* step : {"First", "Second", "Third", "Fourth"})
            EXPECT_EQ(game.Count(std::string("/Podium/Stage/Steps/") + step + "/Hero/Body"), 1) << map << " " << step;
        game.Screenshot("podium-" + map);
    }
    game.ScreenshotOnAPhone("podium-wide", 0.3);
    WaitToSee(game, "/HudCanvas/Hud/FinalRanking", 20);
    game.Play(0.5);
    game.Screenshot("final-ranking");
    game.Click("/HudCanvas/Hud/FinalRanking > Menu");
    game.WaitUntilGone("/HudCanvas", 30);
}
