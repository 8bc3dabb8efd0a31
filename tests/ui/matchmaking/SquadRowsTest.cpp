/*
 * Instantiates the two squad widgets of the matchmaking menu, feeds them hand-made clan records
 * and checks which of their child objects are switched on. The first test covers a clan squad's
 * row, the second a member's place in the player's own squad.
 */
#include "ui/matchmaking/SquadRows.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Label.h"
#include "server/api/ClanRecords.h"
#include "support/OfflineMenu.h"

using namespace Engine;

namespace {

// Members are named Ana0, Ana1 and so on. The row takes its title from the first of them, hence
// "Ana0's squad" for every case below.
Clan::Squad SquadOf(int members, const std::string& status) {
    Clan::Squad squad{.squadId = UniqueId::Generate(), .status = status};
    for (int member = 0; member < members; ++member)
        squad.members.push_back({.publicId = UniqueId::Generate(), .name = "Ana" + std::to_string(member)});
    return squad;
}

template <class T> Ref<T> Make(std::string_view asset) {
    return Instantiate(Resources::Load<SceneObject>(asset), Placement{.active = true})->GetComponent<T>();
}

// Reads the object's own switch and ignores its parents, so a child can count as shown under a
// hidden parent.
bool Shows(const Ref<Component>& row, std::string_view path) {
    return row->GetObject().Find(path)->ActiveSelf();
}

using SquadRows = OfflineMenu;

TEST_F(SquadRows, AClanSquadOffersToJoinUntilItIsFullOrInBattle) {
    const struct {
        int members;
        const char* status;
        bool join, full, inBattle;
    } cases[] = {
        {3, "offgame", true, false, false}, {4, "offgame", false, true, false}, {2, "ingame", false, false, true}};
    for (const auto& test : cases) {
        const auto row = Make<PreBattleSquadItem>("menu/matchmaking/squad-item");
        const Clan::Squad squad = SquadOf(test.members, test.status);
        row->Setup(squad);
        EXPECT_EQ(Shows(row, "Join"), test.join) << test.members << test.status;
        EXPECT_EQ(Shows(row, "Full"), test.full) << test.members << test.status;
        EXPECT_EQ(Shows(row, "InBattle"), test.inBattle) << test.members << test.status;
        EXPECT_EQ(row->SquadId(), squad.squadId);
        EXPECT_EQ(row->GetObject().Find("Title")->GetComponent<Label>()->Text(), "Ana0's squad");
    }
}

TEST_F(SquadRows, AMemberIsReadyUnlessIdleAndTheOwnNameStandsOut) {
    const auto place = Make<LoadoutSquadMember>("menu/matchmaking/squad-member");
    // An empty status counts as ready; of these three, "idle" alone does not. The first pair is
    // spelled out because the braced ones after it take their type from it.
    for (const auto& [status, ready] : {std::pair{"ready", true}, {"idle", false}, {"", true}}) {
        place->SetReadyStatus(status);
        EXPECT_EQ(Shows(place, "Member/Ready"), ready) << status;
        EXPECT_EQ(Shows(place, "Member/NotReady"), !ready) << status;
    }
    // Carries the signed-in player's public id, which is how the place can tell that this member
    // is the player.
    Clan::SquadMember own{.publicId = App::PrivateUser()->PublicId(), .name = "Me", .rank = 999};
    place->Setup(&own, true);
    const Ref<Label> name = place->GetObject().Find("Member/Name")->GetComponent<Label>();
    const Color ownColour = name->GetColor();
    Clan::SquadMember friendly{.publicId = UniqueId::Generate(), .name = "Bia"};
    // The same place is reused on purpose: the own colour and the leader mark from the previous
    // Setup must not linger.
    place->Setup(&friendly, false);
    EXPECT_NE(name->GetColor(), ownColour);
    EXPECT_FALSE(Shows(place, "Member/Leader"));
    // A null member means an open place, so the waiting part replaces the member shown before.
    place->Setup(nullptr, false);
    EXPECT_TRUE(Shows(place, "Waiting"));
    EXPECT_FALSE(Shows(place, "Member"));
}

} // namespace
