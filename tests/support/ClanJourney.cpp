/*
 * Drives the game's own screens by clicking targets, typing, and waiting for the screen to answer
 * before the next step. ReachMenuRanked ends on the home screen, while FoundClan and JoinClan
 * start on the clan screen, so the caller opens that in between. Both end once the clan panel
 * shows the clan's name.
 */
#include "support/ClanJourney.h"

#include "support/MenuJourney.h"
#include "support/TestBackend.h"

std::string ReachMenuRanked(DrivenGame& game, const TestBackend& backend, const std::string& name) {
    const std::string id = ReachHomeAlone(game, backend, {"score 2000"}, ClanDeadline);
    game.Click("/TopBar/Player");
    game.Click("/ProfilePage/EditName");
    game.Click("/SetNamePopup/NickInput");
    // Type adds to what the field holds, so the old name goes first. Twenty presses empty it if it
    // has at most twenty characters.
    for (int erase = 0; erase < 20; ++erase) game.Press(Engine::Key::Backspace);
    game.Type(name);
    game.Click("/SetNamePopup > OK");
    // Past the tutorial a change of name is confirmed twice.
    game.WaitFor("/SetNamePopup/Warning");
    game.Click("/SetNamePopup > OK");
    game.WaitUntilGone("/SetNamePopup");
    game.WaitFor("/ProfilePage > " + name);
    game.Click("/ProfileAndClanPopUp/Close");
    game.WaitUntilGone("/ProfileAndClanPopUp");
    return id;
}

void TypeInto(DrivenGame& game, const std::string& field, const std::string& text) {
    game.Click(field);
    game.Type(text);
    game.Press(Engine::Key::Return);
}

void FoundClan(DrivenGame& game, const std::string& name) {
    game.Click("/ClanScreen > Found a clan");
    TypeInto(game, "/CreateClan/NameInput", name);
    game.Click("/CreateClan/Settings/Actions/Create");
    game.WaitUntilGone("/CreateClan");
    game.WaitFor("/ClanScreen/ClanPanel/Info > " + name);
}

void JoinClan(DrivenGame& game, const std::string& name) {
    TypeInto(game, "/ClanScreen/SearchPanel/Bar/Term", name);
    game.Click("/ClanScreen/SearchPanel/Bar/Search");
    // Click waits for the result to appear and rest, so the search needs no wait of its own.
    game.Click("/ClanScreen/SearchPanel/Results > " + name);
    game.Click("/ClanPage > Join");
    game.WaitFor("/ClanScreen/ClanPanel/Info > " + name);
}
