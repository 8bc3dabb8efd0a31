#include "support/DrivenGame.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* Screen = "ClanChatWindow.";

void WaitForMenu(DrivenGame& game) {
    game.WaitForValue("AppStateManager.CurrentState", "Home", 60);
    game.WaitUntilGone("Connecting");
}

/// A new player with a name and a rank that allows clans, on the home screen.
void ReachMenuRanked(DrivenGame& game, const TestBackend& backend, const std::string& name) {
    game.WaitForLog("Profile Loaded");
    game.Quit();
    backend.Admin("skip-tutorial all");
    const std::string players = backend.Admin("players");
    const std::string id = players.substr(players.rfind('\n') + 1, 36);
    backend.Admin("grant " + id + " score 2000");
    game.Restart();
    WaitForMenu(game);
    game.Call(std::string(Screen) + "OpenOwnProfile");
    game.Click("/ProfilePage/EditName");
    game.Click("/SetNamePopup/NickInput");
    for (int erase = 0; erase < 20; ++erase) game.Press(Engine::Key::Backspace);
    game.Type(name);
    game.Click("/SetNamePopup > OK");
    // Past the tutorial a change of name is confirmed twice.
    game.WaitFor("/SetNamePopup/Warning");
    game.Click("/SetNamePopup > OK");
    game.WaitUntilGone("/SetNamePopup");
    game.WaitFor("/ProfilePage > " + name);
    game.Click("/ProfileAndClanPopUp/Close");
}

void TypeInto(DrivenGame& game, const std::string& field, const std::string& text) {
    game.Click(field);
    game.Type(text);
    game.Press(Engine::Key::Return);
}

} // namespace

TEST(Journey, Clan) {
    TestBackend backend;
    DrivenGame ana({.name = "ana", .backend = backend.PublicFolder()});
    ReachMenuRanked(ana, backend, "Anais");

    ana.Call(std::string(Screen) + "ShowScreen");
    ana.WaitFor("Found a clan");
    ana.Screenshot("no-clan");
    ana.Click("/ClanScreen > Found a clan");
    TypeInto(ana, "/CreateClan/NameInput", "Night Owls");
    TypeInto(ana, "/CreateClan/Description", "We play at night");
    ana.Click("/CreateClan/Type/Next");
    ana.Click("/CreateClan/Type/Previous");
    ana.Click("/CreateClan/Trophies/More");
    ana.Click("Edit badge");
    ana.Click("/CreateClan/Symbol3");
    ana.Click("/CreateClan/ColorCount/More");
    ana.Screenshot("badge-editor");
    ana.Click("Use badge");
    ana.Click("/CreateClan/Location/Browse");
    ana.ScrollTo("/CreateClan/Countries/List", "BRAZIL");
    ana.Screenshot("countries");
    ana.Click("BRAZIL");
    ana.WaitFor("/CreateClan/Location > BRAZIL");
    ana.Screenshot("create-clan");
    ana.Click("/CreateClan/Settings/Actions/Create");
    ana.WaitUntilGone("/CreateClan");
    ana.WaitFor("/ClanScreen/ClanPanel/Info > Night Owls");
    ana.WaitFor("/ClanScreen/ClanPanel/Info > Brazil");
    ana.Screenshot("own-clan");
}
