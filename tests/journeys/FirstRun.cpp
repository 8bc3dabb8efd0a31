#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/Pilot.h"
#include "support/TestBackend.h"

#include "engine/math/Quaternion.h"

#include <gmock/gmock.h>

namespace {

using Engine::Key;

const std::string Enemy = "/PlayerController[IsBot=true]";
/// Hangs over the enemy that the lesson wants shot.
const std::string Arrow = "/EnemyArrow";
constexpr float ArrowOverChest = 2.8f;
/// Rounds in the magazine of the rifle that the lesson hands over.
constexpr int ScoutRifleClip = 5;

/// Keeps the crosshair on the chest of the enemy under the lesson's arrow until `done`.
void ShootDown(DrivenGame& game, Pilot& pilot, const std::function<bool()>& done) {
    game.WaitUntil("the arrow points at an enemy", [&] { return done() || game.Count(Arrow) == 1; });
    if (done()) return;
    // The arrow goes with its enemy: the last place it was is aimed at until the lesson moves on.
    Vector3 chest = game.Find(Arrow).position - Vector3{0, ArrowOverChest, 0};
    pilot.Track(
        "an enemy is down",
        [&] {
            if (game.Count(Arrow) == 1) chest = game.Find(Arrow).position - Vector3{0, ArrowOverChest, 0};
            return chest;
        },
        done, 60);
    pilot.LetGoOfAim();
}

/// Reads a popup of the lesson at length, and shows that nobody shoots the player meanwhile.
void ReadUnharmed(DrivenGame& game, double seconds) {
    const std::string health = std::string(LocalPlayer) + ":Health.CurrentHealth";
    const float before = game.Read<float>(health);
    game.Play(seconds);
    EXPECT_EQ(game.Read<float>(health), before) << "shot at behind a popup";
}

/// Until the lesson tells what comes next.
void ShootDown(DrivenGame& game, Pilot& pilot, std::string_view next) {
    ShootDown(game, pilot, [&] { return game.Shows(next); });
}

/// Taps the chest that the tutorial put in the first slot, unlocks it and opens it at once, which costs nothing. The
/// tutorial's chests hold 10 gems and a fixed number of coins each, and are named as the crates they look like.
void OpenTutorialChest(DrivenGame& game, const std::string& shot, const std::string& crate, int coins) {
    constexpr int TutorialChestGems = 10;
    game.WaitForValue("/Slot0:BoxSlot.Look", "Idle", 30);
    game.Play(1);
    game.Screenshot(shot);
    game.Click("/Slot0");
    game.WaitFor("Start unlock");
    game.Click("Start unlock");
    game.WaitForValue("/Slot0:BoxSlot.Look", "Unlocking");
    const int softBefore = game.Read<int>("Boxes.SoftCurrency"), hardBefore = game.Read<int>("Boxes.HardCurrency");
    game.Click("/Slot0");
    game.WaitFor("/BoxInfoPopup/OpenNow");
    game.WaitFor("/BoxInfoPopup > " + crate);
    EXPECT_EQ(game.TextOf("/BoxInfoPopup/OpenNow/Price"), "FREE");
    game.Click("/BoxInfoPopup/OpenNow");
    TapThroughTheCards(game, shot);
    WaitForHome(game);
    EXPECT_EQ(game.Read<int>("Boxes.SoftCurrency"), softBefore + coins);
    EXPECT_EQ(game.Read<int>("Boxes.HardCurrency"), hardBefore + TutorialChestGems);
}

/// Goes for the nearest living enemy, firing automatically and using the ultimate when it is ready, and deploys again
/// after each death, until the match is over; then from its podium and ranking back to Home.
void PlayToTheEnd(DrivenGame& game, Pilot& pilot, const std::string& shot) {
    constexpr float CloseEnough = 10;
    bool halfway = false;
    game.WaitUntil(
        "the match is over",
        [&] {
            if (game.Read<std::string>("MatchManager.State") == "Ended") return true;
            if (game.CanClick("Deploy")) {
                pilot.Move({});
                // The spawn screen also deploys by itself when its time is up, perhaps in between.
                constexpr double DeployGoesSoon = 1;
                game.TryClick("Deploy", DeployGoesSoon);
                return false;
            }
            std::optional<Vector3> nearest;
            for (const DrivenGame::Found& foe : game.FindAll("/PlayerController[GetTeam=B]"))
                if (!nearest ||
                    Vector3::Distance(foe.position, pilot.Position()) < Vector3::Distance(*nearest, pilot.Position()))
                    nearest = foe.position;
            if (!nearest) return false;
            pilot.TurnTowards(*nearest + Vector3{0, 1.2f, 0});
            pilot.Move({0, Vector3::Distance(*nearest, pilot.Position()) > CloseEnough ? 1.0f : 0.0f});
            if (game.Shows("Ultimate ready!")) game.Press(Key::X);
            if (!halfway && game.Shows("2:00")) {
                halfway = true;
                game.Screenshot(shot + "-halfway");
            }
            return false;
        },
        600);
    pilot.Move({});
    pilot.LetGoOfAim();
    game.WaitUntil("the final ranking", [&] { return game.Shows("/HudCanvas/Hud/FinalRanking"); }, 30);
    game.Play(0.5);
    game.Screenshot(shot + "-ranking");
    game.Click("/HudCanvas/Hud/FinalRanking > Menu");
    WaitForHome(game);
}

} // namespace

TEST(Journey, FirstRun) {
    // The first online match: one player, the rest bots, a minute long.
    const QuickMatches quick(1, 60);
    TestBackend backend(1);
    DrivenGame game({.backend = backend.PublicFolder()});
    Pilot pilot(game);

    game.WaitFor("DEPLOYING", 90);
    game.WaitUntilGone("DEPLOYING");
    game.Play(1.5);
    game.Screenshot("fly-in");
    game.WaitFor("WELCOME TO *");
    game.Play(0.5);
    game.Screenshot("welcome");
    game.WaitFor("DRAG WITH THE MOUSE TO LOOK AROUND");
    game.Screenshot("look");
    game.WaitFor("WALK WITH W A S D");
    // The hint beside the message, which fades in with it, names the keys too, not the stick of a touch screen.
    game.WaitFor("/HudCanvas/Tutorial/Move/Text/Keys", 1);
    EXPECT_FALSE(game.Shows("/HudCanvas/Tutorial/Move/Text/Stick"));
    game.Screenshot("move");
    game.Hold(Key::W, 0.8);

    game.WaitFor("Got it");
    game.Screenshot("auto-shoot");
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    game.Screenshot("first-enemy");
    ShootDown(game, pilot, "WALK TO THE MARKED AREA");

    // A client killed in the middle of the lesson starts it again: only its end counts.
    game.Kill();
    game.Restart();
    game.WaitFor("WELCOME TO *", 90);
    game.WaitFor("WALK WITH W A S D");
    game.Hold(Key::W, 0.8);
    game.WaitFor("Got it");
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    ShootDown(game, pilot, "WALK TO THE MARKED AREA");
    game.Screenshot("area");
    pilot.WalkTo({-20, 0, 13.5});
    pilot.Move({});

    game.WaitFor("Got it");
    game.Screenshot("tap-to-shoot");
    game.Click("Got it");
    game.WaitFor("AIM AT THE ENEMY AND HOLD SPACE TO SHOOT");
    game.Screenshot("second-enemy");
    game.KeyDown(Key::Space);
    ShootDown(game, pilot, "HOW DO YOU WANT TO SHOOT?");
    game.KeyUp(Key::Space);
    game.Screenshot("choose-mode");
    game.Click("AUTOMATICALLY");
    game.Play(0.2);
    game.Screenshot("container-enemy");

    // The ultimate charges at once, after the enemy by the containers.
    ShootDown(game, pilot, "Ultimate ready!");
    pilot.AimAt(Enemy, {0, 1.2f, 0});
    game.Screenshot("ultimate");
    game.Press(Key::X);

    // Then a walk along the quay to the second area, for the rifle and the sniper on the dock.
    game.WaitFor("WALK TO THE MARKED AREA", 30);
    game.Screenshot("second-area");
    pilot.WalkAlong({{-10, 0, 13}, {-4, 0, 12}, {-2, 0, 6}});
    pilot.Move({});
    game.WaitFor("HOLD LEFT SHIFT TO SCOPE, THEN SHOOT THE SNIPER");
    // The rifle comes with a full clip of its own, never more than its magazine holds.
    EXPECT_EQ(pilot.Read<int>("WeaponManager.CurrentAmmo"), ScoutRifleClip);
    game.WaitFor("Scope in");
    game.Screenshot("rifle");
    game.Press(Key::LeftShift);
    game.WaitUntilGone("Scope in");
    game.Screenshot("scoped");
    ShootDown(game, pilot, [&] { return game.Count("/KillCam/Camera") == 1; });
    game.Play(0.3);
    game.Screenshot("kill-cam");
    game.WaitFor("VICTORY", 30);
    game.Play(0.5);
    game.Screenshot("victory");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    game.WaitUntilGone("Connecting");
    game.Play(1.5);
    game.Screenshot("home");
    EXPECT_EQ(game.Count("/TutorialIntroScript"), 0);

    // The finished intro is the back end's to keep: a new start goes to the menu.
    game.Kill();
    game.Restart();
    WaitForHome(game);
    EXPECT_EQ(game.Count("/TutorialIntroScript"), 0);

    // Home, the first chest: unlocked and opened at once, for nothing.
    OpenTutorialChest(game, "first-chest", "Wooden Crate", 100);

    // The first battle starts from Home straight away, against bots on the first arena, and is played to its end.
    game.Click("BATTLE");
    pilot.WaitUntilInControl(60);
    EXPECT_EQ(game.Count("/TutorialDirectorFirstBattle"), 1);
    game.Screenshot("first-battle");
    PlayToTheEnd(game, pilot, "first-battle");

    // Both the step and the match are kept: a new start comes back to Home.
    game.Kill();
    game.Restart();
    WaitForHome(game);

    // Home, the second chest, which the first battle left in the slot.
    OpenTutorialChest(game, "second-chest", "Steel Crate", 150);
    game.Click("BATTLE");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Play(1);
    game.Screenshot("pre-battle");

    // A second loadout, bought and filled by the back end, then the battle that teaches the ultimate.
    game.Click("/LoadoutCard/Offer/Buy");
    if (game.Shows("Yes")) game.Click("Yes");
    game.WaitFor("/LoadoutCard[1]/Character/Entry", 30);
    game.Play(0.5);
    game.Screenshot("second-loadout");
    game.Click("/TutorialBattle");
    game.WaitFor("Deploy", 90);
    game.Screenshot("ultimate-battle-spawn");
    game.Click("/SpawnCard[1] > Deploy");
    pilot.WaitUntilInControl(60);
    EXPECT_EQ(game.Count("/TutorialDirectorSecondBattle"), 1);
    game.WaitUntil(
        "the ultimate is charged",
        [&] { return game.Read<bool>(std::string(LocalPlayer) + ":UltimateManager.CanActivate"); }, 120);
    game.Screenshot("ultimate-charged");
    game.Press(Key::X);
    game.Play(2);
    game.Screenshot("ultimate-battle-ultimate");
    // Team B is held back and the clock waits at its end while B leads, yet the match still ends.
    PlayToTheEnd(game, pilot, "ultimate-battle");
    EXPECT_TRUE(game.Logged("Matches played: 2"));

    // Both the step and the match are kept: a new start comes back to Home.
    game.Kill();
    game.Restart();
    WaitForHome(game);

    // Home asks for a name; beneath it the armoury tutorial waits for the first upgrade.
    game.WaitFor("/SetNamePopup/NickInput", 30);
    game.Play(0.5);
    game.Screenshot("name");
    game.Click("/SetNamePopup/NickInput");
    for (int erase = 0; erase < 20; ++erase) game.Press(Key::Backspace);
    game.Type("Newcomer");
    game.Click("/SetNamePopup > OK");
    if (game.Shows("/SetNamePopup/Warning")) game.Click("/SetNamePopup > OK");
    game.WaitUntilGone("/SetNamePopup/NickInput");
    game.Play(0.5);
    game.Screenshot("weapon-tutorial");
    game.Click("/MenuBar > ARMOURY");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");
    game.WaitFor("/Armoury/Content/Upgrade/Buy");
    game.Play(0.5);
    game.Screenshot("armoury");
    BuyUpgrade(game, "/Armoury/Content/Upgrade/Buy", "WeaponUpgrades", "Weapons", "upgraded");
    game.Click("/TopBar/Content/Buttons/Back");
    WaitForHome(game);
    game.Play(1);
    game.Screenshot("home-after-tutorials");
    // The first battles done, the quests open.
    game.Click("/Quests");
    game.WaitForValue("QuestPopup.SlotCount", 1);
    game.Play(0.5);
    game.Screenshot("quests");
    game.Click("/QuestPopup/Close");
    game.WaitUntilGone("/QuestPopup/Close");

    // The first online match, from the screen before a battle, played to its end on a match server.
    game.SetRealTime(true);
    game.Click("BATTLE");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    game.Click("/PreBattle/Content/Battle");
    game.Play(1);
    if (game.Shows("Battle anyway")) game.Click("Battle anyway");
    game.WaitFor("Deploy", 90);
    game.Screenshot("online-spawn");
    game.Click("/SpawnCard[0] > Deploy");
    pilot.WaitUntilInControl(60);
    game.Screenshot("online-match");
    PlayToTheEnd(game, pilot, "online-match");
    game.Screenshot("after-online");
}

// The intro on a wide phone, by touch, up to the lesson that shoots by hand: the lesson speaks of the stick and of
// dragging, and the stick and the drag work while the HUD is still hidden.
TEST(Journey, FirstRunByTouch) {
    TestBackend backend(1);
    DrivenGame game({.backend = backend.PublicFolder(), .touch = true, .width = 2340, .height = 1080});
    Pilot pilot(game);

    game.WaitFor("WELCOME TO *", 90);
    game.WaitUntilGone("DEPLOYING");
    game.WaitFor("DRAG TO LOOK AROUND");
    game.Screenshot("look");
    // A drag turns the view while the lesson waits, before the stick is offered.
    const float yaw = game.Find(LocalPlayer).angles.y;
    const Vector3 eye = game.Find(std::string(LocalPlayer) + "/ShootPoint").position;
    pilot.AimAt(eye + Quaternion::Euler(0, yaw + 30, 0) * Vector3::Forward * 10);
    EXPECT_GT(std::abs(Math::DeltaAngle(yaw, game.Find(LocalPlayer).angles.y)), 20);
    game.WaitFor("MOVE WITH THE STICK");
    game.WaitFor("/HudCanvas/Tutorial/Move/Text/Stick", 1);
    EXPECT_FALSE(game.Shows("/HudCanvas/Tutorial/Move/Text/Keys"));
    game.Play(0.5);
    game.Screenshot("move");
    pilot.Move({0, 1});
    game.WaitFor("Got it", 10);
    pilot.Move({});
    game.Screenshot("auto-shoot");
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    game.Screenshot("first-enemy");
    ShootDown(game, pilot, "WALK TO THE MARKED AREA");
    pilot.WalkTo({-20, 0, 13.5});
    pilot.Move({});
    game.WaitFor("Got it");
    game.Screenshot("tap-to-shoot");
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    game.Play(0.5);
    game.Screenshot("second-enemy");
}

// A newcomer who takes the intro slowly: an action every few seconds, popups read at length, the aim often off the
// enemy, and the second enemy shot at from the far corner of the first area rather than its middle. Every lesson
// still completes, the clock of the match does not run into overtime behind it, and the intro ends on its victory.
TEST(Journey, FirstRunSlowly) {
    TestBackend backend(1);
    DrivenGame game({.backend = backend.PublicFolder()});
    Pilot pilot(game);
    constexpr double Pause = 7;

    // The loading screen's tip speaks of the keys and the mouse too.
    game.WaitFor("DEPLOYING", 90);
    game.WaitFor("Aim with the mouse", 5);
    EXPECT_TRUE(game.Shows("Move with W A S D"));
    EXPECT_FALSE(game.Shows("Drag to aim"));
    game.WaitFor("WELCOME TO *", 90);
    // On a desktop the lessons speak of the keys and the mouse, and say each thing once.
    game.WaitFor("DRAG WITH THE MOUSE TO LOOK AROUND");
    game.Play(1);
    EXPECT_FALSE(game.Shows("Drag to aim"));
    EXPECT_TRUE(game.Shows("Hold the left button and move the mouse"));
    game.WaitFor("WALK WITH W A S D", 30);
    game.Play(Pause);
    game.Hold(Key::W, 0.8);
    game.WaitFor("Got it");
    ReadUnharmed(game, Pause);
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    game.Play(Pause);
    ShootDown(game, pilot, "WALK TO THE MARKED AREA");
    game.Play(Pause);
    // Into the area by its near edge, then on to its far corner, where the quay's crates stand between the start and
    // the second enemy.
    pilot.WalkAlong({{-21, 0, 11}, {-18.4, 0, 11.7}});
    pilot.Move({});
    game.WaitFor("Got it");
    ReadUnharmed(game, Pause);
    EXPECT_FALSE(game.Shows("Tap the screen*"));
    EXPECT_TRUE(game.Shows("Now you fire by hand: hold Space to shoot."));
    game.Click("Got it");
    game.WaitFor("AIM AT THE ENEMY AND HOLD SPACE TO SHOOT");
    game.Play(Pause);
    // Off target for a while, up at the sky, then on to the enemy.
    pilot.AimAt(pilot.Position() + Vector3{0, 8, -6});
    game.Play(Pause);
    game.KeyDown(Key::Space);
    ShootDown(game, pilot, "HOW DO YOU WANT TO SHOOT?");
    game.KeyUp(Key::Space);
    game.Screenshot("choose-mode");
    ReadUnharmed(game, Pause);
    game.Click("AUTOMATICALLY");
    game.Play(Pause);
    ShootDown(game, pilot, "Ultimate ready!");
    game.Play(Pause);
    pilot.AimAt(Enemy, {0, 1.2f, 0});
    game.Press(Key::X);
    game.WaitFor("WALK TO THE MARKED AREA", 30);
    game.Play(Pause);
    EXPECT_FALSE(game.Shows("OVERTIME"));
    pilot.WalkAlong({{-10, 0, 13}, {-4, 0, 12}, {-2, 0, 6}});
    pilot.Move({});
    game.WaitFor("Scope in");
    game.Play(Pause);
    game.Press(Key::LeftShift);
    game.WaitUntilGone("Scope in");
    ShootDown(game, pilot, [&] { return game.Count("/KillCam/Camera") == 1; });
    game.WaitFor("VICTORY", 30);
    game.Screenshot("victory");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
}

// A newcomer who stops at the lesson that shoots by hand: the intro ends by its own clock, on its victory, and the
// first battle fires automatically, as the intro's first lesson said it would.
TEST(Journey, FirstRunLeftIdle) {
    TestBackend backend(1);
    DrivenGame game({.backend = backend.PublicFolder(), .lookOver = true});
    Pilot pilot(game);

    game.WaitFor("WALK WITH W A S D", 90);
    game.Hold(Key::W, 0.8);
    game.WaitFor("Got it");
    game.Click("Got it");
    game.WaitFor("DEFEAT THE ENEMY");
    ShootDown(game, pilot, "WALK TO THE MARKED AREA");
    pilot.WalkTo({-20, 0, 13.5});
    pilot.Move({});
    game.WaitFor("Got it");
    game.Click("Got it");
    game.WaitFor("AIM AT THE ENEMY AND HOLD SPACE TO SHOOT");
    game.WaitFor("VICTORY", 700);
    EXPECT_FALSE(game.Shows("OVERTIME"));
    game.Screenshot("victory");
    WaitForHome(game);
    // A player who has no quests before the first battles cannot open them, to a popup that would wait for ever.
    game.Play(2);
    EXPECT_FALSE(game.CanClick("/Quests"));
    EXPECT_TRUE(game.Shows("/Quests > After two battles"));
    OpenTutorialChest(game, "chest", "Wooden Crate", 100);
    game.Click("BATTLE");
    pilot.WaitUntilInControl(60);
    EXPECT_TRUE(game.Read<bool>("InputManager.AutoShootSet"));
}

// The intro in Portuguese on a wide screen, with the keys and the mouse, up to the choice of how to shoot.
TEST(Journey, FirstRunInPortuguese) {
    TestBackend backend(1);
    DrivenGame game(
        {.backend = backend.PublicFolder(), .width = 2340, .height = 1080, .environment = {{"LC_ALL", "pt_BR.UTF-8"}}});
    Pilot pilot(game);

    game.WaitFor("ENTRANDO NA ARENA", 90);
    game.WaitFor("Mire com o mouse", 5);
    game.Screenshot("loading");
    game.WaitFor("BEM-VINDO AO *", 90);
    game.WaitFor("ARRASTE O MOUSE PARA OLHAR EM VOLTA");
    game.Play(1);
    EXPECT_TRUE(game.Shows("Segure o botão esquerdo e mova o mouse"));
    game.Screenshot("look");
    game.WaitFor("ANDE COM W A S D", 30);
    game.Hold(Key::W, 0.8);
    game.WaitFor("Entendi");
    game.Screenshot("auto-shoot");
    game.Click("Entendi");
    game.WaitFor("DERROTE O INIMIGO");
    ShootDown(game, pilot, "VÁ ATÉ A ÁREA MARCADA");
    pilot.WalkTo({-20, 0, 13.5});
    pilot.Move({});
    game.WaitFor("Entendi");
    EXPECT_TRUE(game.Shows("Agora você atira por conta própria: segure Espaço para atirar."));
    game.Screenshot("tap-to-shoot");
    game.Click("Entendi");
    game.WaitFor("MIRE NO INIMIGO E SEGURE ESPAÇO PARA ATIRAR");
    // The key cap on the shoot button names the key as the lesson does.
    EXPECT_EQ(game.TextOf("/LeftShoot/Key"), "ESPAÇO");
    game.KeyDown(Key::Space);
    ShootDown(game, pilot, "COMO VOCÊ QUER ATIRAR?");
    game.KeyUp(Key::Space);
    game.Play(0.5);
    game.Screenshot("choose-mode");
}
