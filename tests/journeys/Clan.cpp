#include "base/DateTime.h"
#include "support/ClanJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

namespace {

/// Seconds from the back end's time to just past the next start of the collect days.
int SecondsToCollectDay(const TestBackend& backend) {
    constexpr int CollectDay = 6, Week = 7;
    const std::string said = backend.Admin("clock 1");
    const DateTime now = DateTime::TryParseIso(said.substr(said.rfind(' ') + 1)).value();
    const int days = (CollectDay + Week - now.DayOfWeek()) % Week;
    const DateTime next = now.Date().AddDays(days == 0 ? Week : days).AddMinutes(10);
    return static_cast<int>((next - now).TotalSeconds());
}

/// The own profile's second tab.
void OpenInbox(DrivenGame& game) {
    game.Click("/TopBar/Player");
    game.Click("/ProfilePage/Tabs/InboxOff");
}

/// The chat, once it is connected. Its rules come at the first opening.
void OpenChat(DrivenGame& game, bool first) {
    game.Click("/TopBar/Chat");
    if (first) game.Click("/InfoPopupBig/Ok");
    game.WaitForValue("ChatController.IsConnected", true, 60);
}

/// The back key closes the chat.
void CloseChat(DrivenGame& game) {
    game.Press(Engine::Key::Escape);
    game.WaitUntilGone("/ChatPopup");
}

void Say(DrivenGame& game, const std::string& text) {
    game.Click("/ChatPopup/Input");
    game.Type(text);
    game.Click("/ChatPopup/Send");
}

/// The chat's clan tab, read at once.
void OpenClanRoom(DrivenGame& game, bool first) {
    OpenChat(game, first);
    game.Click("/ClanTab/Off");
}

} // namespace

TEST(Journey, Clan) {
    TestBackend backend;
    DrivenGame ana({.name = "ana", .backend = backend.PublicFolder(), .realTime = true, .lookOver = true});
    ReachMenuRanked(ana, backend, "Anais");

    ana.Click("/MenuBar/Clan");
    // At rest, so that the pictures show the screen and not its fade over Home.
    ana.Locate("/ClanScreen > Found a clan");
    // The top bar names the player, and follows the clan that she founds.
    const std::string topBarNick = "/TopBar/Content/Player/Nick";
    EXPECT_EQ(ana.TextOf(topBarNick + "/Name"), "Anais");
    EXPECT_EQ(ana.TextOf(topBarNick + "/Clan"), "No clan");
    ana.Screenshot("no-clan");
    ana.Click("/ClanScreen > Found a clan");
    TypeInto(ana, "/CreateClan/NameInput", "Night Owls");
    TypeInto(ana, "/CreateClan/Description", "We play at night");
    ana.Click("/CreateClan/Type/Next");
    ana.Click("/CreateClan/Type/Previous");
    ana.Click("/CreateClan/Trophies/More");
    ana.Click("/CreateClan/Trophies/Less");
    ana.Click("Edit badge");
    ana.Click("/CreateClan/Symbol3");
    ana.Click("/CreateClan/ColorCount/More");
    ana.Screenshot("badge-editor");
    // The bands turned the other way, and back. A new badge has them either way, by chance.
    const bool stacked = ana.Shows("Stacked");
    const std::string shown = stacked ? "Stacked" : "Side by side", turned = stacked ? "Side by side" : "Stacked";
    ana.Click(shown);
    ana.WaitFor(turned);
    ana.Screenshot("badge-turned");
    ana.Click(turned);
    ana.WaitFor(shown);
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
    ana.WaitFor(topBarNick + "/Clan > Night Owls");
    ana.Screenshot("own-clan");

    // Another player finds the clan and joins it.
    DrivenGame bia({.name = "bia",
                    .backend = backend.PublicFolder(),
                    .realTime = true,
                    .lookOver = true,
                    .width = 2340,
                    .height = 1080});
    ReachMenuRanked(bia, backend, "Bianca");
    DrivenGame cy({.name = "cy", .backend = backend.PublicFolder(), .realTime = true, .lookOver = true});
    ReachMenuRanked(cy, backend, "Cyrus");
    bia.Click("/MenuBar/Clan");
    TypeInto(bia, "/ClanScreen/SearchPanel/Bar/Term", "Owls");
    bia.Click("/ClanScreen/SearchPanel/Bar/Search");
    bia.WaitFor("/ClanScreen/SearchPanel/Results > Night Owls");
    bia.Screenshot("search");
    bia.Click("/ClanScreen/SearchPanel/Results > Night Owls");
    bia.Locate("/ClanPage > Join");
    bia.Screenshot("clan-page");

    bia.Click("/ClanPage > Join");
    bia.WaitFor("/ClanScreen/ClanPanel/Info > Night Owls");
    bia.WaitFor("/ClanScreen/ClanPanel/Members > Anais");

    // The commander meets a third player in the chat and invites him from his profile; he answers from the inbox.
    OpenChat(cy, true);
    Say(cy, "Looking for a clan");
    OpenChat(ana, true);
    const std::string asking = "/ChatPopup/Messages > Looking for a clan";
    ana.WaitFor(asking, 60);
    ana.Click(asking);
    ana.Click("/MessageRow/Options/Row/Profile");
    ana.WaitFor("/ProfilePage > Cyrus");
    ana.Click("/ProfilePage > Invite");
    ana.WaitFor("Invitation sent");
    ana.Screenshot("invited");
    ana.Click("/ProfileAndClanPopUp/Close");
    CloseChat(ana);
    CloseChat(cy);
    OpenInbox(cy);
    cy.WaitFor("/InviteRow > Night Owls");
    cy.Screenshot("inbox");
    cy.Click("/InviteRow > Join");
    cy.WaitUntilGone("/ProfileAndClanPopUp");

    // The commander sees three members, promotes one and writes to the clan.
    ana.Click("/MenuBar/Clan");
    ana.Click("/ClanScreen/Tabs/SearchOff");
    ana.Click("/ClanScreen/Tabs/ClanOff");
    ana.WaitFor("/ClanScreen/ClanPanel/Members > Cyrus");
    ana.WaitFor("/ClanScreen/ClanPanel/Info > 3/25");
    ana.Screenshot("members");
    ana.Click("/ClanScreen/ClanPanel/Members > Bianca");
    // At rest, so that the picture shows the page and not its fade over the clan screen.
    ana.Locate("/ProfilePage > Promote");
    ana.Screenshot("member-profile");
    ana.Click("/ProfilePage > Promote");
    ana.WaitFor("Promoted");
    ana.WaitFor("/ProfilePage > Senior member");
    ana.Click("/ProfileAndClanPopUp/Close");
    ana.Click("/ClanScreen/ClanPanel/Actions/Message");
    TypeInto(ana, "/MessageClan/TitleInput", "Tonight");
    TypeInto(ana, "/MessageClan/MessageInput", "Chest run at nine");
    ana.Screenshot("message");
    ana.Click("/MessageClan > Send");
    ana.WaitUntilGone("/MessageClan");
    ana.WaitFor("/ClanScreen/ClanPanel/Actions/Cooldown");
    bia.Play(1);
    OpenInbox(bia);
    bia.WaitFor("/MessageRow > Chest run at nine");
    bia.Screenshot("clan-message");
    bia.Click("/ProfileAndClanPopUp/Close");

    // A member cannot remove the commander; the commander removes a member.
    bia.Click("/ClanScreen/ClanPanel/Members > Anais");
    bia.WaitFor("/ProfilePage > Anais");
    EXPECT_FALSE(bia.Shows("/ProfilePage > Remove"));
    bia.Click("/ProfileAndClanPopUp/Close");
    ana.Click("/ClanScreen/ClanPanel/Members > Cyrus");
    ana.Click("/ProfilePage > Remove");
    ana.Click("/ConfirmationPopup > Yes");
    ana.WaitFor("Removed from the clan");
    ana.Click("/ProfileAndClanPopUp/Close");
    cy.Click("/MenuBar/Clan");
    cy.WaitFor("/ClanScreen > Found a clan");

    // Members talk in the clan's room; the removed player hears nothing from it.
    OpenClanRoom(ana, false);
    OpenClanRoom(bia, true);
    OpenClanRoom(cy, false);
    cy.WaitFor("Join a clan to talk with its members here.");
    ana.Click("/ChatPopup/Input");
    ana.Type("Owls only tonight");
    ana.Click("/ChatPopup/Send");
    ana.WaitFor("/ChatPopup/Messages > Owls only tonight");
    bia.WaitFor("/ChatPopup/Messages > Owls only tonight", 60);
    // The room's history tells of the changes among the members.
    bia.WaitFor("/ChatPopup/Messages > Anais removed Cyrus from the clan");
    EXPECT_TRUE(bia.Shows("/ChatPopup/Messages > Anais promoted Bianca"));
    bia.Screenshot("clan-room");
    cy.Play(2);
    EXPECT_FALSE(cy.Shows("/ChatPopup/Messages > Owls only tonight"));
    cy.Screenshot("outsider-room");
    CloseChat(ana);

    // The week's kills fill the chest; on the collect day each contributor opens it once.
    backend.Admin("clan-kills " + backend.PlayerIds().front() + " 60");
    backend.Admin("clock " + std::to_string(SecondsToCollectDay(backend)));
    ana.Restart();
    WaitForHome(ana, ClanDeadline);
    ana.Click("/MenuBar/Clan");
    ana.Click("/ClanScreen/Tabs/ChestOff");
    ana.WaitFor("/ClanScreen/ChestPanel > Open");
    ana.Screenshot("chest");
    ana.Click("/ClanScreen/ChestPanel > Open");
    ana.WaitForValue("AppStateManager.CurrentState", "Chest");
    TapThroughTheCards(ana, "clan-chest");
    ana.WaitForValue("AppStateManager.CurrentState", "Clan");
    ana.Click("/ClanScreen/Tabs/ChestOff");
    ana.WaitFor("/ClanScreen/ChestPanel/Body/Status/Waiting");
    ana.Screenshot("chest-opened");
    EXPECT_FALSE(ana.Shows("/ClanScreen/ChestPanel > Open"));

    // A member who reads the game in Portuguese finds the clan's screens as tidy.
    CloseChat(bia);
    bia.Click("/MenuBar/Home");
    WaitForHome(bia, ClanDeadline);
    ChooseLanguage(bia, "Português (Brasil)");
    bia.Click("/MenuBar/Clan");
    bia.WaitFor("/ClanScreen/ClanPanel/Members > Anais");
    bia.Screenshot("members-pt");
    bia.Click("/ClanScreen/ClanPanel/Members > Anais");
    bia.WaitFor("/ProfilePage > Anais");
    // At rest, so that the picture shows the page and not its fade over the clan screen.
    bia.Locate("/ProfileAndClanPopUp/Close");
    bia.Screenshot("member-profile-pt");
    bia.Click("/ProfileAndClanPopUp/Close");
    bia.WaitUntilGone("/ProfileAndClanPopUp");
    bia.Click("/ClanScreen/Tabs/ChestOff");
    bia.WaitFor("/ClanScreen/ChestPanel/Body");
    bia.Screenshot("chest-pt");
    // The chat opens on the tab it was left at: the clan's.
    OpenChat(bia, false);
    bia.WaitFor("/ChatPopup/Messages > Owls only tonight");
    bia.Screenshot("clan-room-pt");
}
