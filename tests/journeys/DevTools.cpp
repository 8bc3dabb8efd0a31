#include "support/DrivenGame.h"
#include "support/MatchJourney.h"

#include <gmock/gmock.h>

using Engine::Key;

namespace {

/// Replaces the text of the field that shows `shown`, and confirms it.
void Retype(DrivenGame& game, std::string_view shown, std::string_view text) {
    game.Click(shown);
    game.Press(Key::End);
    for (size_t i = 0; i < shown.size(); ++i) game.Press(Key::Backspace);
    game.Type(text);
    game.Press(Key::Return);
}

constexpr const char* Bench = "AnimationTestTool_GravikBrawl.";

void Inspector() {
    DrivenGame game({.scene = "Inspector"});
    game.WaitFor("+ SimpleCompoundClass");
    game.Screenshot("inspector");

    // A number in a record that the sample's component holds. Its class field was empty, so the model shows a new
    // object, and the change is reported.
    game.Click("+ SimpleCompoundClass");
    game.Click("+ mClass");
    game.WaitFor("sample string");
    Retype(game, "100", "250");
    game.WaitForLog("Value was changed thisIsFloat_Class = 250");

    // A hero's calibration: its upgrade tracks are a dictionary of lists of records.
    game.Click("+ CharacterInfo");
    Retype(game, "0", "2");
    game.WaitForLog("rockets: unlockedLeague = 2");
    game.Click("+ partUpgrades");
    game.Click("+ hp");
    game.Click("+ levels");
    game.Click("+ 1");
    game.WaitFor("bc02536b-*");
    Retype(game, "1", "7");
    EXPECT_THAT(game.Texts(), testing::Contains("7"));
    // The list grows by one element, shown at once.
    Retype(game, "4", "5");
    game.WaitFor("+ 4");
    game.Screenshot("edited");
}

void AnimationBench() {
    DrivenGame game({.scene = "AnimationBench"});
    game.WaitForValue(std::string(Bench) + "TwoHandedIndex", 0);
    game.Screenshot("bench");

    // Walking settles at half a blend, running with Left Shift reaches a whole one.
    game.Hold(Key::W, 1.2);
    EXPECT_FLOAT_EQ(game.Read<float>(std::string(Bench) + "Forward"), 0.5f);
    game.KeyDown(Key::LeftShift);
    game.Hold(Key::W, 0.5);
    game.KeyUp(Key::LeftShift);
    EXPECT_FLOAT_EQ(game.Read<float>(std::string(Bench) + "Forward"), 1);
    game.Screenshot("running");

    // To the one-handed weapons, and along them; the models follow half a second later.
    game.Press(Key::Tab);
    game.Play(0.6);
    EXPECT_TRUE(game.Read<bool>(std::string(Bench) + "UsingOneHanded"));
    game.Press(Key::Left);
    EXPECT_EQ(game.Read<int>(std::string(Bench) + "OneHandedIndex"), 1);
    game.Press(Key::F3);
    game.Screenshot("one-handed");

    // Ragdolls and weapons drop, and Escape stands everything up again.
    game.Press(Key::Delete);
    game.Play(1);
    EXPECT_THAT(game.ReadAll("Ragdoll.IsActive"), testing::Each(Json(true)));
    game.Screenshot("ragdolls");
    game.Press(Key::Escape);
    game.Play(0.2);
    EXPECT_THAT(game.ReadAll("Ragdoll.IsActive"), testing::Each(Json(false)));
    EXPECT_FALSE(game.Read<bool>(std::string(Bench) + "UsingOneHanded"));
    EXPECT_EQ(game.Read<float>(std::string(Bench) + "Forward"), 0);

    // Half speed by a digit; the orbit stops at the pole.
    game.Press(Key::Digit5);
    EXPECT_FLOAT_EQ(game.Read<float>("AnimationTestTool.Speed"), 0.5f);
    game.SetMouseButton(Engine::MouseButton::Right, true);
    game.PointerMove(game.ScreenCenter());
    game.SetMouseButton(Engine::MouseButton::Right, false);
}

void SandboxAndNetworkScreens() {
    DrivenGame sandbox({.scene = "Sandbox"});
    // The first loadout, in the spawn screen's widgets: a hero, two weapons, two consumables and an ultimate card.
    sandbox.WaitForValue("LoadoutPreview.Shown", 6);
    EXPECT_TRUE(sandbox.Shows("/Sandbox/Loadout/WeaponChoice2/Active"));
    sandbox.Click("/Sandbox/Loadout/WeaponChoice3");
    sandbox.WaitFor("/Sandbox/Loadout/WeaponChoice3/Active");
    EXPECT_FALSE(sandbox.Shows("/Sandbox/Loadout/WeaponChoice2/Active"));
    sandbox.Screenshot("sandbox-loadout");
    // The curve head bob takes the local player's camera rig once the match has its player.
    sandbox.Click("Curve head bob");
    StartOfflineMatch(sandbox, {.bots = false, .matchTime = 30});
    sandbox.WaitForValue("HeadBobCamera.IsFollowing", true);
    sandbox.Screenshot("sandbox-match");

    // The loadout rows and reward cards that no menu fills, with the first loadout.
    DrivenGame rows({.scene = "LoadoutRows"});
    rows.WaitForValue("SandboxLoadoutPreview.Shown", true);
    EXPECT_FALSE(rows.TextOf("/Primary/Name").empty());
    EXPECT_FALSE(rows.TextOf("/PrimaryCell/Weapon/Name").empty());
    EXPECT_EQ(rows.TextOf("/Bundle/Amount"), "12 500");
    EXPECT_EQ(rows.TextOf("/Bundle/Price/Soft/Value"), "0");
    // A continent's tab keeps every country listed, from the first by name.
    const std::string firstCountry = rows.TextOf("/Countries/List/Viewport/Content/CountryRow/Name");
    EXPECT_FALSE(firstCountry.empty());
    rows.Click("Asia Pacific");
    EXPECT_EQ(rows.TextOf("/Countries/List/Viewport/Content/CountryRow/Name"), firstCountry);
    rows.Screenshot("loadout-rows");

    // The menu pieces that no screen carries: tabs that only their listener hears, the level-up trigger, the drone.
    DrivenGame pieces({.scene = "MenuPieces"});
    pieces.WaitForValue("DeveloperLogin.IsReady", true);
    pieces.Click("Chests");
    pieces.WaitForValue("TabReadout.Chosen", "Packs: Chest");
    pieces.Click("Local");
    pieces.WaitForValue("TabReadout.Chosen", "Rankings: Local");
    pieces.Click("Deploy");
    pieces.Play(1.4);
    pieces.Click("New item");
    pieces.Screenshot("menu-pieces");
    pieces.Click("Skip");
    const int level = pieces.Read<int>("DeveloperLogin.Level");
    pieces.Click("Gain a level");
    pieces.WaitForValue("DeveloperLogin.Level", level + 1);
    pieces.WaitFor("/RankRoad/Content");
    pieces.Screenshot("level-road-after-level-up");

    DrivenGame network({.scene = "NetworkDebug"});
    network.WaitForValue("DeveloperLogin.IsReady", true);
    network.Click("Play offline");
    network.WaitForValue("MatchManager.State", "Running", 90);
    network.Screenshot("network-debug-match");
}

} // namespace

TEST(Journey, DevTools) {
    Inspector();
    AnimationBench();
    SandboxAndNetworkScreens();
}
