#include "support/ClanJourney.h"
#include "support/MatchJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

TEST(Journey, Squad) {
    const QuickMatches quick(2, 60);
    const TestBackend backend(1);
    DrivenGame ana({.name = "ana", .backend = backend.PublicFolder(), .realTime = true});
    ReachMenuRanked(ana, backend, "Anais");
    DrivenGame bia({.name = "bia", .backend = backend.PublicFolder(), .realTime = true});
    ReachMenuRanked(bia, backend, "Bianca");
    ana.Click("/MenuBar/Clan");
    FoundClan(ana, "Night Owls");
    bia.Click("/MenuBar/Clan");
    JoinClan(bia, "Night Owls");

    // One forms a squad before a battle; the clanmate sees it in the clan chat and joins it there.
    ana.Click("/MenuBar/Home");
    ana.Click("/HomeScreen > Battle");
    ana.Click("/PreBattle > Create squad");
    ana.WaitFor("/PreBattle/Active");
    // The clan room shows the squad among its messages.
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
    bia.Click("/PreBattle/Battle");
    ana.Play(1);
    ana.Screenshot("squad-ready");
    ana.Click("/PreBattle/Battle");
    for (DrivenGame* client : {&ana, &bia}) client->WaitForValue("MatchManager.State", "Running", 120);
    const std::string player = std::string(LocalPlayer) + ":PlayerController.GetTeam";
    EXPECT_EQ(ana.Read<std::string>(player), bia.Read<std::string>(player));
    ana.Screenshot("in-match");
}
