/*
 * Follows a player without a clan from the pre-battle screen to the clan search, and checks the
 * member count on a search result. The first test moves through real app states and waits for each
 * before looking up its screen; the second fills a single row by hand and needs no scene.
 */
#include "app/App.h"
#include "core/AppStateManager.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "server/api/ClanRecords.h"
#include "server/api/Responses.h"
#include "social/clans/ClanChatWindow.h"
#include "support/OfflineMenu.h"
#include "ui/matchmaking/PreBattleScreen.h"

using namespace Engine;

using ClanSearch = OfflineMenu;
using Constants::AppState;

namespace {

// Looks through all descendants and needs the part's parents to be active too. A part that isn't
// found counts as not shown.
bool Shown(const Component& screen, std::string_view part) {
    const Ref<SceneObject> found = screen.GetObject().FindDescendant(part);
    return found && found->ActiveInHierarchy();
}

// A state change takes some frames, so this steps until it has happened; callers assert the result
// before they use the new scene.
bool Reached(AppState state) {
    return StepUntil([state] { return App::GetAppStateManager()->CurrentState() == state; });
}

} // namespace

// The pre-battle screen asks a newcomer without a clan to find one; the clan screen it leads to lets her search,
// rather than telling her that clans are still shut.
TEST_F(ClanSearch, ANewcomerSentToFindAClanMeetsTheSearch) {
    ASSERT_EQ(App::PrivateUser()->Rank(), 0);
    App::GetAppStateManager()->GoToState(AppState::PreBattle);
    ASSERT_TRUE(Reached(AppState::PreBattle));
    const Ref<PreBattleScreen> preBattle = Scenes::FindComponent<PreBattleScreen>();
    ASSERT_TRUE(Shown(*preBattle, "JoinClan"));

    preBattle->JoinClan();
    ASSERT_TRUE(Reached(AppState::Clan));
    const Ref<ClanChatWindow> clans = Scenes::FindComponent<ClanChatWindow>();
    EXPECT_TRUE(Shown(*clans, "SearchPanel"));
    EXPECT_FALSE(Shown(*clans, "Locked"));
    TakeFaults(); // offline, the search finds no server
}

TEST_F(ClanSearch, AFoundClanCountsItsMembersAgainstTheClanLimit) {
    const Ref<SceneObject> row = Instantiate(Resources::Load<SceneObject>("menu/clans/search-row"));
    HandlerResponses::SerachClansResponse::Clan clan;
    clan.name = "Night Owls";
    clan.id = UniqueId::Generate();
    clan.membershipCount = 12;
    clan.badge = std::make_shared<Clan::Icon>();
    row->GetComponent<SearchClanItem>()->Setup(clan);
    const int limit = GameCatalog::Rules().clan.maxMembers;
    // With a limit of 50 the text would be "12/50" whether the number came from the rules or not.
    ASSERT_NE(limit, 50) << "a limit that tells the two apart";
    EXPECT_EQ(row->Find("Members/Value")->GetComponent<Label>()->Text(), "12/" + std::to_string(limit));
}
