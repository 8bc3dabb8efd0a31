#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

namespace {

/// The screen as it is now, looked over and pictured at the window's size and at a phone's.
void PictureAtBothSizes(DrivenGame& game, const std::string& shot) {
    game.Play(0.6);
    game.Screenshot(shot);
    game.ScreenshotOnAPhone(shot + "-phone");
    game.Play(0.3);
}

/// Opens what a control of the home screen leads to, looks it over, and goes back with the back key.
void VisitFromHome(DrivenGame& game, const std::string& control, const std::string& shot) {
    game.Click(control);
    game.Play(1);
    PictureAtBothSizes(game, shot);
    game.Press(Engine::Key::Escape);
    SettleAtHome(game);
}

/// Opens a popup, looks it over, and closes it with the back key.
void VisitPopup(DrivenGame& game, const std::string& control, const std::string& popup) {
    game.Click(control);
    game.WaitFor(popup);
    PictureAtBothSizes(game, popup.substr(1));
    game.Press(Engine::Key::Escape);
    game.WaitUntilGone(popup);
}

void Open(DrivenGame& game, const std::string& button, const std::string& state) {
    game.Click("/MenuBar/" + button);
    game.WaitForValue("AppStateManager.CurrentState", state);
}

} // namespace

// A player finds the menus in the language of the desktop, with nothing cut, overlapping, off the screen, too small
// to press or left untranslated, in a window and on a phone's wide screen.
TEST(Journey, Layout) {
    const struct {
        const char* language;
        const char* locale;
        const char* battle;
        const char* inbox;
    } languages[] = {{"en", "en_US.UTF-8", "Battle", "Inbox"}, {"pt", "pt_BR.UTF-8", "Batalha", "Caixa de entrada"}};
    for (const auto& each : languages) {
        SCOPED_TRACE(each.language);
        const TestBackend backend;
        DrivenGame game({.name = each.language,
                         .backend = backend.PublicFolder(),
                         .lookOver = true,
                         .environment = {{"LC_ALL", each.locale}}});
        ReachHome(game, backend, {"soft 20000", "hard 500", "trophies 1000", "score 1600"});
        CloseOffers(game);
        game.Locate(each.battle);
        PictureAtBothSizes(game, "home");

        game.Click("/TopBar/Menu");
        game.Locate(each.inbox);
        PictureAtBothSizes(game, "menu");
        game.Press(Engine::Key::Escape);
        game.WaitUntilGone(each.inbox);

        VisitFromHome(game, "/TopBar/Player", "profile");
        VisitFromHome(game, "/TopBar/LevelRoad", "level-road");
        // The chat's rules come first, the first time; its text field has the keys, so its own button closes it.
        VisitPopup(game, "/TopBar/Chat", "/InfoPopupBig");
        PictureAtBothSizes(game, "chat");
        game.Click("/ChatPopup/Close");
        SettleAtHome(game);
        VisitFromHome(game, "/Quests", "quests");

        game.Click("/Home/Battle");
        game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
        PictureAtBothSizes(game, "pre-battle");
        VisitPopup(game, "/PreBattle/Change", "/SelectGameModePopup");
        game.Click("/PreBattle/LoadoutCard[0]/Primary");
        game.WaitForValue("AppStateManager.CurrentState", "LoadoutInventory");
        game.Click("/Items/CharacterListItem");
        game.WaitFor("/Picked/Card");
        PictureAtBothSizes(game, "loadout");
        game.Click("/TopBar/Back");
        game.WaitForValue("AppStateManager.CurrentState", "PreBattle");
        game.Click("/TopBar/Back");
        SettleAtHome(game);

        for (const auto& [button, state] : MenuBarScreens) {
            Open(game, button, state);
            CloseOffers(game);
            PictureAtBothSizes(game, state);
            if (std::string_view(state) == "League") {
                game.ScrollTo("/LeagueRoad/Road", "/LeagueItem[0]/Card/Info");
                game.Scroll("/LeagueRoad/Road", 10);
                PictureAtBothSizes(game, "first-league");
                VisitPopup(game, "/LeagueItem[0]/Card/Info", "/LeagueInfoPopup");
            }
            game.Click("/TopBar/Back");
            SettleAtHome(game);
        }

        game.Click("/MenuBar/Settings");
        game.Locate("/SettingsPopup/Quality/Name");
        PictureAtBothSizes(game, "settings");
    }
}

// The same in a match: the field with the allies' names over them at the start, where they stand close, the
// scoreboard, and the screen that chooses a loadout to come back with.
TEST(Journey, LayoutInAMatch) {
    for (const char* locale : {"en_US.UTF-8", "pt_BR.UTF-8"}) {
        SCOPED_TRACE(locale);
        DrivenGame game({.name = std::string(locale).substr(0, 2),
                         .scene = "Sandbox",
                         .lookOver = true,
                         .environment = {{"LC_ALL", locale}}});
        StartOfflineMatch(game);
        game.WaitForValue(std::string(LocalPlayer) + ":PlayerController.IsInitialized", true);
        PictureAtBothSizes(game, "field");
        game.KeyDown(Engine::Key::Tab);
        PictureAtBothSizes(game, "scoreboard");
        game.KeyUp(Engine::Key::Tab);

        // Out of the fight: the spawn screen, with its price to come back at once, and back in from it.
        const std::string me = std::string(LocalPlayer) + ":PlayerController.";
        AutoPlay(game);
        game.WaitUntil("death", [&] { return !game.Read<bool>(me + "IsAlive"); }, 240);
        // It deploys by itself soon after its wait, so it is looked over at the window's size only, once the markers
        // over players have stepped out of its way (they measure what to keep clear of a few times a second).
        game.WaitFor("/SpawnCard[0]/Card", 30);
        game.Play(0.3);
        game.Screenshot("spawn");
        game.Click("/SpawnCard[0]");
        game.WaitForValue(me + "IsAlive", true, 30);
    }
}
