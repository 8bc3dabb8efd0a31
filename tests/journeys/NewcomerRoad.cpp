#include "base/Text.h"
#include "support/DesktopPlayer.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/Pilot.h"
#include "support/TestBackend.h"
#include "support/VirtualDesktop.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

/// What a newcomer reads on the way, in the two languages the game speaks.
struct Words {
    std::string locale, deploying, welcome, lookAround, move, gotIt, defeat, toArea, holdSpace, howToShoot,
        automatically, scopeIn, victory, startUnlock, yes, leave, player, deathmatch;
};

const Words English{"en_US.UTF-8",
                    "DEPLOYING",
                    "WELCOME TO *",
                    "DRAG WITH THE MOUSE TO LOOK AROUND",
                    "WALK WITH W A S D",
                    "Got it",
                    "DEFEAT THE ENEMY",
                    "WALK TO THE MARKED AREA",
                    "AIM AT THE ENEMY AND HOLD SPACE TO SHOOT",
                    "HOW DO YOU WANT TO SHOOT?",
                    "AUTOMATICALLY",
                    "Scope in",
                    "VICTORY",
                    "Start unlock",
                    "Yes",
                    "Leave the match",
                    "Player",
                    "TDM"};
const Words Portuguese{"pt_BR.UTF-8",
                       "ENTRANDO NA ARENA",
                       "BEM-VINDO AO *",
                       "ARRASTE O MOUSE PARA OLHAR EM VOLTA",
                       "ANDE COM W A S D",
                       "Entendi",
                       "DERROTE O INIMIGO",
                       "VÁ ATÉ A ÁREA MARCADA",
                       "MIRE NO INIMIGO E SEGURE ESPAÇO PARA ATIRAR",
                       "COMO VOCÊ QUER ATIRAR?",
                       "AUTOMÁTICO",
                       "Use a mira",
                       "VITÓRIA",
                       "Começar",
                       "Sim",
                       "Sair da partida",
                       "Jogador",
                       "MME"};

/// The road's size, language and pace: 1280x720 in English with a short pause by default, and the others by
/// GRAVIK_ROAD_SIZE=2340x1080, GRAVIK_ROAD_LANGUAGE=pt and GRAVIK_ROAD_PAUSE=7 (seconds between a newcomer's actions).
struct Road {
    Vector2 size{1280, 720};
    const Words* words = &English;
    double pause = 2;

    static Road FromEnvironment() {
        Road road;
        if (const char* size = std::getenv("GRAVIK_ROAD_SIZE")) {
            int width = 0, height = 0;
            if (std::sscanf(size, "%dx%d", &width, &height) == 2) road.size = {float(width), float(height)};
        }
        if (const char* language = std::getenv("GRAVIK_ROAD_LANGUAGE"); language && std::string_view(language) == "pt")
            road.words = &Portuguese;
        if (const char* pause = std::getenv("GRAVIK_ROAD_PAUSE")) road.pause = std::atof(pause);
        return road;
    }
};

constexpr double StartDeadline = 120;
constexpr int MatchSeconds = 60;
const std::string Me = std::string(LocalPlayer) + ":PlayerController.";
/// Hangs over the enemy that the lesson wants shot.
const std::string Arrow = "/EnemyArrow";
constexpr float ArrowOverChest = 2.8f;

/// A newcomer on the desktop: clicks and keys through the desktop, the aim and the walk through the game's own
/// controls, a pause between actions, and a picture at every screen.
class Newcomer {
public:
    Newcomer(DrivenGame& game, VirtualDesktop& desktop, const Road& road)
        : game(game),
          desktop(desktop),
          player(game, desktop, road.size),
          pilot(game),
          words(*road.words),
          _pause(road.pause) {}

    void Pause() { game.Play(_pause); }

    /// Looks at the screen after a pause, as a newcomer reads it: nothing on it may be cut, run into another text or
    /// stand off the window.
    void Look(std::string_view name) {
        Pause();
        game.ExpectTidyLayout(name);
        player.Picture(name);
    }

    void Click(std::string_view target) {
        Pause();
        player.Click(target);
    }

    /// Walks the corners into a lesson's marked area. The lesson moves on, and holds the player still, as soon as she
    /// steps in, which may be short of the last corner: that walk ends when `next` shows.
    void WalkInto(std::vector<Vector3> corners, std::string_view next) {
        const Vector3 last = corners.back();
        corners.pop_back();
        pilot.WalkAlong(corners);
        game.WaitUntil("the player has walked into the area",
                       [&] { return game.Shows(next) || pilot.StepTowards(last); });
        // The walk turns with the mouse held: let go of it, or the lesson's button takes no click.
        pilot.Move({});
        pilot.LetGoOfAim();
        game.WaitFor(next);
    }

    /// Keeps the crosshair on the chest of the enemy under the lesson's arrow until `done`; for a while first it
    /// points at the sky, as a newcomer's aim does.
    void ShootDown(const std::function<bool()>& done) {
        game.WaitUntil("the arrow points at an enemy", [&] { return done() || game.Count(Arrow) == 1; }, 60);
        if (done()) return;
        // The lesson may move on meanwhile, and its popup then holds the view still.
        const Vector3 sky = pilot.Position() + Vector3{4, 6, 6};
        int steady = 0;
        game.WaitUntil("the aim is in the sky", [&] {
            steady = pilot.TurnTowards(sky) < 1 ? steady + 1 : 0;
            return done() || steady == 3;
        });
        pilot.LetGoOfAim();
        if (done()) return;
        Pause();
        if (done()) return;
        // The arrow goes with its enemy: the last place it was is aimed at until the lesson moves on. It is read in
        // one look, since it may go with its enemy between two.
        Vector3 chest = pilot.Position();
        const auto follow = [&] {
            if (const auto arrows = game.FindAll(Arrow); arrows.size() == 1)
                chest = arrows.front().position - Vector3{0, ArrowOverChest, 0};
            return chest;
        };
        follow();
        pilot.Track("an enemy is down", follow, done, 90);
        pilot.LetGoOfAim();
    }

    /// Goes for the nearest living enemy, and deploys again after each death by the spawn screen's card, until the
    /// match is over; then from its ranking back to Home.
    void PlayToTheEnd(const std::string& shot, double deadline = 600) {
        constexpr float CloseEnough = 10;
        bool pictured = false;
        game.WaitUntil(
            "the match is over",
            [&] {
                if (game.Read<std::string>("MatchManager.State") == "Ended") return true;
                if (game.CanClick("/SpawnCard[0]/Card")) {
                    pilot.Move({});
                    // The spawn screen also deploys by itself when its time is up, perhaps in between.
                    player.TryClick("/SpawnCard[0]/Card", 1);
                    return false;
                }
                std::optional<Vector3> nearest;
                for (const DrivenGame::Found& foe : game.FindAll("/PlayerController[GetTeam=B]"))
                    if (!nearest || Vector3::Distance(foe.position, pilot.Position()) <
                                        Vector3::Distance(*nearest, pilot.Position()))
                        nearest = foe.position;
                if (!nearest) return false;
                if (!pictured && Vector3::Distance(*nearest, pilot.Position()) < 2 * CloseEnough) {
                    pictured = true;
                    player.Picture(shot + "-fight");
                }
                pilot.TurnTowards(*nearest + Vector3{0, 1.2f, 0});
                pilot.Move({0, Vector3::Distance(*nearest, pilot.Position()) > CloseEnough ? 1.0f : 0.0f});
                if (game.Read<bool>(std::string(LocalPlayer) + ":UltimateManager.CanActivate")) desktop.PressKey("x");
                return false;
            },
            deadline);
        pilot.Move({});
        pilot.LetGoOfAim();
        game.WaitUntil("the final ranking", [&] { return game.Shows("/HudCanvas/Hud/FinalRanking"); }, 30);
        Look(shot + "-ranking");
        player.Click("/HudCanvas/Hud/FinalRanking/Menu");
        WaitForHome(game, 60);
    }

    DrivenGame& game;
    VirtualDesktop& desktop;
    DesktopPlayer player;
    Pilot pilot;
    const Words& words;

private:
    double _pause;
};

/// How many of the texts on the screen read so, in any case.
int TimesShown(DrivenGame& game, std::string_view text) {
    return static_cast<int>(std::ranges::count_if(
        game.Texts(), [&](const std::string& shown) { return Text::ToUpper(shown) == Text::ToUpper(text); }));
}

/// The side menu marks the screen on show, and only it: what waits behind another button is a dot in its corner,
/// not a light over the whole button.
void ExpectMenuMarks(DrivenGame& game, std::string_view current) {
    for (const char* button : {"Home", "Heroes", "Armoury", "Store", "League", "Ranking", "Clan"}) {
        const std::string path = std::string("/MenuBar/") + button;
        EXPECT_EQ(game.Shows(path + "/Current"), button == current) << button << " on " << current;
        if (game.Shows(path + "/Highlight"))
            EXPECT_LT(game.Read<Vector2>(path + "/Highlight:LayoutRect.Size").x,
                      game.Read<Vector2>(path + ":LayoutRect.Size").x / 4)
                << button << " is lit on " << current;
    }
}

DrivenGame::Options OnTheDesktop(const TestBackend& backend, const VirtualDesktop& desktop, const Road& road) {
    std::map<std::string, std::string> environment = desktop.Environment();
    environment["LC_ALL"] = road.words->locale;
    return {.name = "newcomer",
            .backend = backend.PublicFolder(),
            .realTime = true,
            .picture = DrivenGame::Picture::Window,
            .width = int(road.size.x),
            .height = int(road.size.y),
            .environment = environment};
}

/// From the first start to the intro's victory.
void PlayTheIntro(Newcomer& me) {
    DrivenGame& game = me.game;
    const Words& words = me.words;
    me.player.FindWindow(StartDeadline);
    me.player.Picture("first-start");
    game.WaitFor(words.deploying, StartDeadline);
    me.player.Picture("loading");
    // The radar's read-out goes with the radar, which only a search shows.
    game.Play(0.5);
    EXPECT_FALSE(game.Shows("/LoadingScreen/Coordinates"));
    game.WaitFor(words.welcome, StartDeadline);
    me.Look("welcome");
    game.WaitFor(words.lookAround);
    me.Look("look-around");
    // A drag through the desktop's mouse turns the view.
    const Vector2 field = me.player.WindowSize() * Vector2{0.4f, 0.5f};
    me.desktop.MoveTo(field);
    me.desktop.SetButton(DesktopPlayer::LeftButton, true);
    for (int step = 0; step < 10; ++step) {
        me.desktop.MoveBy({20, 0});
        game.Play(0.05);
    }
    me.desktop.SetButton(DesktopPlayer::LeftButton, false);
    game.WaitFor(words.move, 30);
    me.Look("move");
    // The hint beside the lesson shows the keyboard and says what each key does, rather than repeating the lesson.
    EXPECT_TRUE(game.Shows("/HudCanvas/Tutorial/Move/Icon/Keys"));
    EXPECT_EQ(TimesShown(game, words.move), 1);
    me.player.Hold("w", 0.8);
    game.WaitFor(words.gotIt);
    me.Look("auto-shoot");
    me.Click(words.gotIt);
    game.WaitFor(words.defeat);
    me.Look("first-enemy");
    me.ShootDown([&] { return game.Shows(words.toArea); });
    me.Look("to-the-area");
    me.WalkInto({{-21, 0, 11}, {-18.4, 0, 11.7}}, words.gotIt);
    me.Look("shoot-by-hand");
    me.Click(words.gotIt);
    game.WaitFor(words.holdSpace);
    me.Look("second-enemy");
    me.desktop.SetKey("space", true);
    me.ShootDown([&] { return game.Shows(words.howToShoot); });
    me.desktop.SetKey("space", false);
    me.Look("choose-mode");
    me.Click(words.automatically);
    me.Look("container-enemy");
    me.ShootDown([&] { return game.Read<bool>(std::string(LocalPlayer) + ":UltimateManager.CanActivate"); });
    me.pilot.AimAt("/PlayerController[IsBot=true]", {0, 1.2f, 0});
    me.Look("ultimate");
    me.desktop.PressKey("x");
    game.WaitFor(words.toArea, 30);
    me.Look("second-area");
    EXPECT_FALSE(game.Shows("OVERTIME"));
    me.WalkInto({{-10, 0, 13}, {-4, 0, 12}, {-2, 0, 6}}, words.scopeIn);
    me.Look("rifle");
    me.desktop.PressKey("Shift_L");
    game.WaitUntilGone(words.scopeIn);
    me.ShootDown([&] { return game.Count("/KillCam/Camera") == 1; });
    me.player.Picture("kill-cam");
    game.WaitFor(words.victory, 30);
    // The player alone stands on the podium, in the arena, for the moments before the menu.
    game.WaitUntil("the podium", [&] { return game.Shows("/Podium/PodiumCanvas/Plates/Place1"); }, 2);
    EXPECT_EQ(game.Count("/Podium/Stage/Steps/First/Hero/Body"), 1);
    me.player.Picture("victory");
    game.WaitForValue("AppStateManager.CurrentState", "Home", 90);
    game.WaitUntilGone("Connecting");
}

/// The chest that the tutorial left in the first slot: unlocked, then opened at once for nothing, its cards tapped
/// through.
void OpenTheTutorialChest(Newcomer& me, const std::string& shot) {
    DrivenGame& game = me.game;
    game.WaitForValue("/Slot0:BoxSlot.Look", "Idle", 30);
    me.Look(shot);
    // The slot speaks of the mouse on a desktop.
    EXPECT_TRUE(game.Shows("/Slot0/TapToUnlock/Mouse"));
    EXPECT_FALSE(game.Shows("/Slot0/TapToUnlock/Touch"));
    me.Click("/Slot0");
    game.WaitFor(me.words.startUnlock);
    me.Look(shot + "-info");
    me.Click(me.words.startUnlock);
    game.WaitForValue("/Slot0:BoxSlot.Look", "Unlocking");
    me.Look(shot + "-unlocking");
    // The crate still unlocks when the newcomer comes back to it, so its popup stays open to be read, and offers to
    // open it at once for nothing.
    me.Click("/Slot0");
    game.WaitFor("/BoxInfoPopup/OpenNow", 5);
    me.Look(shot + "-open-now");
    me.Click("/BoxInfoPopup/OpenNow");
    game.WaitForValue("BoxResult.CurrentAnimationState", "Looping", 20);
    me.Look(shot + "-card");
    for (int tap = 0; tap < 100 && game.Read<std::string>("BoxResult.CurrentAnimationState") == "Looping"; ++tap) {
        me.player.Click("/ChestOpening/Content/Tap");
        game.Play(0.4);
    }
    game.WaitForValue("BoxResult.CurrentAnimationState", "Idle");
    me.Look(shot + "-report");
    EXPECT_TRUE(game.Shows("/ChestOpening/Hint/Mouse"));
    me.player.Click("/ChestOpening/Content/Tap");
    WaitForHome(game);
}

/// The two tutorial battles, the name and the first upgrade.
void PlayTheTutorials(Newcomer& me) {
    DrivenGame& game = me.game;
    me.Look("home");
    OpenTheTutorialChest(me, "first-chest");
    me.Click("/Home/Battle");
    me.pilot.WaitUntilInControl(90);
    me.Look("first-battle");
    me.PlayToTheEnd("first-battle");

    OpenTheTutorialChest(me, "second-chest");
    me.Click("/Home/Battle");
    game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    me.Look("pre-battle");
    // The tutorial's battle is a deathmatch, and the mode line says so.
    EXPECT_EQ(game.TextOf("/PreBattle/Content/Side/Mode/Title"), me.words.deathmatch);
    me.Click("/LoadoutCard/Offer/Buy");
    game.Play(0.5);
    if (game.Shows(me.words.yes)) {
        me.Look("buy-loadout");
        me.Click(me.words.yes);
    }
    game.WaitFor("/LoadoutCard[1]/Character/Entry", 30);
    me.Look("second-loadout");
    me.Click("/TutorialBattle");
    game.WaitFor("/SpawnCard[1]/Card", 90);
    me.Look("ultimate-battle-spawn");
    me.player.TryClick("/SpawnCard[1]/Card", 5);
    me.pilot.WaitUntilInControl(60);
    me.PlayToTheEnd("ultimate-battle");

    game.WaitFor("/SetNamePopup/NickInput", 30);
    me.Look("name");
    // The name proposed starts with the game's word for a player, in the player's language.
    EXPECT_TRUE(game.Read<std::string>("/SetNamePopup/NickInput:InputField.Text").starts_with(me.words.player));
    me.Click("/SetNamePopup/NickInput");
    for (int erase = 0; erase < 20; ++erase) me.desktop.PressKey("BackSpace");
    me.player.Type("Newcomer");
    me.Click("/SetNamePopup/Confirm");
    game.Play(0.5);
    if (game.Shows("/SetNamePopup/Warning")) {
        me.Look("name-warning");
        me.Click("/SetNamePopup/Confirm");
    }
    game.WaitUntilGone("/SetNamePopup/NickInput");
    me.Look("weapon-tutorial");
    me.Click("/MenuBar/Armoury");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons");
    game.WaitFor("/Armoury/Content/Upgrade/Buy");
    me.Look("armoury");
    // The upgrade's experience fills the level's bar, which the top bar shows beside the rank's.
    const std::string level = "/TopBar/Content/Level/Caption/Number";
    EXPECT_EQ(game.TextOf(level), "1");
    me.Click("/Armoury/Content/Upgrade/Buy");
    game.WaitForValue("AppStateManager.CurrentState", "WeaponUpgrades");
    me.Look("upgrading");
    game.WaitForValue("AppStateManager.CurrentState", "Weapons", 20);
    me.Look("upgraded");
    EXPECT_EQ(game.TextOf(level), "2");
    me.Click("/TopBar/Content/Buttons/Back");
    WaitForHome(game);
    me.Look("home-after-tutorials");
}

/// Each screen of the menu bar, the quests, the settings and their quality.
void WalkTheMenus(Newcomer& me) {
    DrivenGame& game = me.game;
    me.Click("/Quests");
    game.WaitForValue("QuestPopup.SlotCount", 1);
    me.Look("quests");
    me.Click("/QuestPopup/Close");
    game.WaitUntilGone("/QuestPopup/Close");
    ExpectMenuMarks(game, "Home");
    for (const auto& [button, state] : MenuBarScreens) {
        me.Click(std::string("/MenuBar/") + button);
        game.WaitForValue("AppStateManager.CurrentState", state);
        me.player.CloseOffers();
        me.Look(state);
        ExpectMenuMarks(game, button);
        me.desktop.PressKey("Escape");
        WaitForHome(game);
        me.player.CloseOffers();
    }
    me.Click("/MenuBar/Settings");
    game.WaitFor("/SettingsPopup/Game/Picture/Quality/Name");
    me.Look("settings");
    // A mouse switches weapons by a double click.
    EXPECT_TRUE(game.Shows("/SettingsPopup/DoubleTap/Words/Mouse"));
    EXPECT_FALSE(game.Shows("/SettingsPopup/DoubleTap/Words/Touch"));
    // The arrows go as far as the graphics device allows, and the screen says where that ends.
    const std::string higher = "/SettingsPopup/Game/Picture/Quality/Higher";
    if (game.CanClick(higher)) {
        const std::string quality = game.TextOf("/SettingsPopup/Game/Picture/Quality/Name");
        me.Click(higher);
        game.Play(0.5);
        me.Look("settings-quality");
        EXPECT_NE(game.TextOf("/SettingsPopup/Game/Picture/Quality/Name"), quality);
    } else {
        EXPECT_TRUE(game.Shows("/SettingsPopup/Game/Picture/QualityLimit"));
    }
    me.desktop.PressKey("Escape");
    game.WaitUntilGone("/SettingsPopup/Game");
}

/// An online match in each mode, the operator choosing which; the last one the player leaves half way.
void PlayEveryMode(Newcomer& me, const TestBackend& backend) {
    DrivenGame& game = me.game;
    const std::pair<const char*, const char*> matches[] = {{"TeamDeathMatch", "harbour"},
                                                           {"Conquest", "refinery"},
                                                           {"CaptureTheFlag", "harbour"},
                                                           {"Domination", "refinery"}};
    for (const auto& [mode, map] : matches) {
        const std::string name = fmt::format("{}-{}", mode, map);
        backend.Admin(fmt::format("fix-matches {} {}", mode, map));
        me.Click("/Home/Battle");
        game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
        me.Look(name + "-pre-battle");
        me.Click("/PreBattle/Content/Battle");
        game.Play(0.5);
        if (game.Shows("/AdvicePopup")) {
            me.Look(name + "-advice");
            me.Click("/AdvicePopup/BattleAnyway");
        }
        game.WaitFor("/LoadingScreen", 30);
        game.WaitFor("/LoadingScreen/Radar/Coordinates", 30);
        me.player.Picture(name + "-loading");
        game.WaitForValue("MatchManager.State", "Running", StartDeadline);
        EXPECT_EQ(game.Read<std::string>("MatchManager.CurrentGameMode"), mode);
        game.WaitFor("/SpawnCard[0]/Card", 60);
        me.Look(name + "-spawn");
        me.player.TryClick("/SpawnCard[0]/Card", 10);
        me.pilot.WaitUntilInControl(60);
        if (std::string_view(mode) != "Domination") {
            me.PlayToTheEnd(name, MatchSeconds + StartDeadline);
            continue;
        }
        me.Look(name + "-field");
        me.desktop.PressKey("Escape");
        game.WaitFor(me.words.leave, 5);
        me.Look(name + "-settings");
        EXPECT_TRUE(game.Shows("/InGameSettings/DoubleTap/Text/Mouse"));
        me.Click(me.words.leave);
        game.WaitFor("/ConfirmationPopup", 5);
        me.Look(name + "-leave");
        me.Click(me.words.yes);
        WaitForHome(game, 60);
    }
    me.Look("home-at-the-end");
}

} // namespace

// A newcomer's road in the real window, from the first start through the intro and the tutorial battles to the
// first upgrade, at the pace of a person and with a picture at every screen. See docs/testing.md for its sizes,
// languages and pace.
TEST(Journey, NewcomerRoad) {
    const Road road = Road::FromEnvironment();
    const TestBackend backend(1);
    VirtualDesktop desktop(int(road.size.x) + 64, int(road.size.y) + 64);
    DrivenGame game(OnTheDesktop(backend, desktop, road));
    Newcomer me(game, desktop, road);
    PlayTheIntro(me);
    PlayTheTutorials(me);
    desktop.CloseWindow();
    game.WaitForExit();
}

// The road on from there: the menus, then an online match in every mode, the last one left half way.
TEST(Journey, NewcomerRoadOnward) {
    const Road road = Road::FromEnvironment();
    const QuickMatches quick(1, MatchSeconds);
    const TestBackend backend(1);
    VirtualDesktop desktop(int(road.size.x) + 64, int(road.size.y) + 64);
    DrivenGame game(OnTheDesktop(backend, desktop, road));
    Newcomer me(game, desktop, road);
    ReachHome(game, backend);
    me.player.FindWindow(StartDeadline);
    WaitForHome(game);
    me.player.CloseOffers();
    me.Look("home");
    WalkTheMenus(me);
    PlayEveryMode(me, backend);
    desktop.CloseWindow();
    game.WaitForExit();
}
