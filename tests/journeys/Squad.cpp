#include "support/ClanJourney.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

TEST(Journey, Squad) {
    const QuickMatches quick(2, 60);
    const TestBackend backend(1);
    DrivenGame ana({.name = "ana", .backend = backend.PublicFolder(), .realTime = true, .lookOver = true});
    ReachMenuRanked(ana, backend, "Anais");
    DrivenGame bia({.name = "bia", .backend = backend.PublicFolder(), .realTime = true, .lookOver = true});
    ReachMenuRanked(bia, backend, "Bianca");
    ana.Click("/MenuBar/Clan");
    FoundClan(ana, "Night Owls");
    bia.Click("/MenuBar/Clan");
    JoinClan(bia, "Night Owls");

    // One forms a squad before a battle, where the clan has none yet. She reads the game in Portuguese.
    ana.Click("/MenuBar/Home");
    WaitForHome(ana);
    ChooseLanguage(ana, "Português (Brasil)");
    ana.Click("/Home/Battle");
    ana.WaitFor("/PreBattle/Squad/Create/Empty");
    ana.Play(0.6);
    ana.Screenshot("no-squads");
    ana.Click("/PreBattle/Squad/Create/CreateSquad");
    ana.WaitFor("/PreBattle/Active");
    ana.Play(0.5);
    ana.Screenshot("own-squad");
    EXPECT_EQ(ana.TextOf("/PreBattle/Active/Head/Count"), "1/4");

    // The clanmate's screen before a battle lists it with a place to join.
    bia.Click("/MenuBar/Home");
    bia.Click("/HomeScreen > Battle");
    bia.WaitFor("/PreBattle/SquadItem > Anais's squad");
    bia.Play(0.5);
    bia.Screenshot("squad-list");
    EXPECT_TRUE(bia.Shows("/PreBattle/SquadItem/Join"));
    EXPECT_FALSE(bia.Shows("/PreBattle/SquadItem/Full"));
    // The clan room shows the squad among its messages; the clanmate joins it there.
    bia.Click("/TopBar/Chat");
    bia.Click("/InfoPopupBig/Ok");
    bia.Click("/ClanTab/Off");
    bia.WaitFor("A squad is forming for a *");
    bia.Screenshot("squad-in-chat");
    // Joining from the chat leads to the screen before the battle.
    bia.Click("/MessageRow > Join");
    bia.WaitForValue("AppStateManager.CurrentState", "PreBattle");
    bia.WaitFor("/MessageRow > Leave");
    bia.Screenshot("joined-in-chat");
    bia.Press(Engine::Key::Escape);
    bia.WaitUntilGone("/ChatPopup");
    bia.WaitFor("/PreBattle/Active");
    ana.WaitFor("/PreBattle/Active > Bianca");

    // The member readies up and the leader starts the battle.
    bia.WaitFor("/PreBattle/Battle > I'M READY");
    // The banner queued when the squad was made has no business asking a member to join it.
    EXPECT_FALSE(bia.Shows("Squad forming"));
    bia.Screenshot("member-not-ready");
    bia.Click("/PreBattle/Battle");
    bia.WaitFor("/PreBattle/Battle > WAITING FOR THE LEADER");
    bia.Screenshot("member-ready");
    ana.Play(1);
    ana.Screenshot("squad-ready");
    ana.Click("/PreBattle/Battle");
    for (DrivenGame* client : {&ana, &bia}) client->WaitForValue("MatchManager.State", "Running", 120);
    const std::string player = std::string(LocalPlayer) + ":PlayerController.GetTeam";
    EXPECT_EQ(ana.Read<std::string>(player), bia.Read<std::string>(player));
    ana.Screenshot("in-match");
}
