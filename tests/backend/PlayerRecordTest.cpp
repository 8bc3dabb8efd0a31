/*
 * Saves a player with two kinds of notes to a database file, then checks the stored JSON both
 * straight from the table and through a loaded player. The note types are described for JSON
 * mapping, so the same structs also produce the expected JSON. A second load changes one kind of
 * note and checks that the other keeps its content and its place.
 */
#include "backend/players/Player.h"
#include "backend/storage/Database.h"
#include "data/Calibration.h"
#include "server/api/UserProfileResponse.h"
#include "support/TestScope.h"

#include <gmock/gmock.h>

namespace {

struct Visits {
    DESCRIBED(Visits)
    int count = 0;
    std::optional<DateTime> last;
};
DESCRIBE(Visits, FIELDS(count, last))

struct Badges {
    DESCRIBED(Badges)
    std::vector<std::string> names;
};
DESCRIBE(Badges, FIELDS(names))

Json StoredNotes(Backend::Database& database, UniqueId id) {
    // Reads the row by SQL, so that the check does not pass through the player's own loading.
    return Json::Parse(database.Scalar("SELECT record FROM players WHERE id = ?", id).AsText()).At("notes");
}

TEST(PlayerRecord, StoresNotesInTheirFirstOrderAndKeepsThoseNotRead) {
    TestScope scope;
    Calibration::InjectPackaged();
    Backend::Database database(scope.Folder() / "players.db");
    Backend::Player::DefineTable(database);

    HandlerResponses::UserProfileResponse record;
    record.player = std::make_shared<HandlerResponses::UserProfileResponse::Profile>();
    record.player->publicId = UniqueId::Generate();
    const UniqueId id = record.player->publicId;
    {
        Backend::Player player(record);
        player.Notes<Badges>().names = {"first \"quoted\""};
        player.Notes<Visits>() = {3, DateTime(2026, 12, 29)};
        player.Save(database);
    }
    // Badges come before Visits because the player was asked for them in that order, and the
    // comparison of texts below depends on it.
    const Json first = Json::Object(
        {{"Badges", ToJson(Badges{{"first \"quoted\""}})}, {"Visits", ToJson(Visits{3, DateTime(2026, 12, 29)})}});
    EXPECT_EQ(StoredNotes(database, id), first);
    EXPECT_EQ(StoredNotes(database, id).ToString(), first.ToString());

    // Only the visits are read and changed: the badges stay as they were stored, in their place.
    {
        auto player = Backend::Player::Load(database, id).value();
        EXPECT_EQ(player.Notes<Visits>().count, 3);
        ++player.Notes<Visits>().count;
        player.Save(database);
    }
    const Json second = StoredNotes(database, id);
    ASSERT_EQ(second.Members().size(), 2U);
    EXPECT_EQ(second.Members()[0].first, "Badges");
    EXPECT_EQ(second.At("Badges"), first.At("Badges"));
    // The 3 stored first and one increment after loading give 4.
    EXPECT_EQ(second.At("Visits").At("count").AsInt(), 4);
    EXPECT_EQ(Backend::Player::Load(database, id)->Notes<Badges>().names, Badges{{"first \"quoted\""}}.names);
}

} // namespace
