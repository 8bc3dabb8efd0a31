#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Label.h"
#include "server/api/ClanRecords.h"
#include "server/api/Responses.h"
#include "social/clans/ClanChatWindow.h"
#include "support/OfflineMenu.h"

using namespace Engine;

using ClanSearch = OfflineMenu;

TEST_F(ClanSearch, AFoundClanCountsItsMembersAgainstTheClanLimit) {
    const Ref<SceneObject> row = Instantiate(Resources::Load<SceneObject>("menu/clans/search-row"));
    HandlerResponses::SerachClansResponse::Clan clan;
    clan.name = "Night Owls";
    clan.id = UniqueId::Generate();
    clan.membershipCount = 12;
    clan.badge = std::make_shared<Clan::Icon>();
    row->GetComponent<SearchClanItem>()->Setup(clan);
    const int limit = GameCatalog::Rules().clan.maxMembers;
    ASSERT_NE(limit, 50) << "a limit that tells the two apart";
    EXPECT_EQ(row->Find("Members/Value")->GetComponent<Label>()->Text(), "12/" + std::to_string(limit));
}
