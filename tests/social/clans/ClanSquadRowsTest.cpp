/*
 * Checks how squads become chat rows: added once, rewritten in place, capped in number, removed by
 * id and dated. The class under test works directly on the fixture's row list and unread count, so
 * the tests read its results from those two.
 */
#include "social/clans/ClanSquadRows.h"

#include <gtest/gtest.h>

namespace {

/// What the chat's rows hold of a squad.
struct Row {
    UniqueId messageId;
    int type = 0;
    // The defaults for playerName and showDialog differ from what a squad row must hold, so the
    // test sees that both get written.
    std::string playerName = "someone", message;
    bool showDialog = true;
    std::shared_ptr<Clan::Squad> squad;
    DateTime timestamp;
};

// The id is derived from the name, so calling this twice with "b" gives two squads with the same
// id.
std::shared_ptr<Clan::Squad> SquadOf(const char* id, size_t members, std::optional<DateTime> formed = {}) {
    auto squad = std::make_shared<Clan::Squad>();
    squad->squadId = UniqueId::GenerateName(UniqueId::NamespaceOID, id);
    squad->members.resize(members);
    squad->timestamp = formed;
    return squad;
}

struct ClanChatSquads : testing::Test {
    void TearDown() override { Clock::Release(); }

    std::vector<std::shared_ptr<Row>> rows;
    int unread = 0;
    // Declared after rows and unread because it is built from both. At most 3 rows are kept.
    ClanSquadRows<Row> squads{rows, unread, 3, [](const Clan::Squad& squad) {
                                  return squad.matchType == GameType::Ranked ? "ranked" : "casual";
                              }};
};

} // namespace

TEST_F(ClanChatSquads, ASquadShownAlreadyIsRewrittenAndNotCountedAgain) {
    const auto squad = SquadOf("a", 1);
    squads.Add(squad);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->type, 15);
    EXPECT_EQ(rows[0]->playerName, "");
    EXPECT_FALSE(rows[0]->showDialog);
    const auto changed = SquadOf("a", 2);
    changed->matchType = GameType::Casual;
    squads.Add(changed);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(unread, 1);
    EXPECT_EQ(rows[0]->squad, changed);
    EXPECT_EQ(rows[0]->message, "casual");
}

TEST_F(ClanChatSquads, AnUpdateOfASquadNotShownAddsItAndTheCapDropsTheOldest) {
    for (const char* id : {"a", "b", "c", "d"}) squads.Update(SquadOf(id, 1));
    ASSERT_EQ(rows.size(), 3u);
    // Adding "d" as the fourth pushes out "a", so "b" is now in front and the unread count is 3,
    // not 4.
    EXPECT_EQ(rows.front()->messageId, SquadOf("b", 1)->squadId);
    EXPECT_EQ(unread, 3);
    EXPECT_TRUE(squads.Remove(SquadOf("c", 1)->squadId));
    EXPECT_FALSE(squads.Remove(SquadOf("c", 1)->squadId));
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(ClanChatSquads, ASquadWithoutATimeIsDatedNowInUtc) {
    const DateTime now(2026, 12, 28, 23, 30);
    Clock::Freeze(now);
    squads.Add(SquadOf("a", 1));
    EXPECT_EQ(rows[0]->timestamp, now);
    EXPECT_EQ(rows[0]->timestamp.Kind(), DateTimeKind::Utc);
    const DateTime formed(2026, 12, 28, 20, 0);
    squads.Add(SquadOf("b", 1, formed));
    EXPECT_EQ(rows[1]->timestamp, formed);
}
