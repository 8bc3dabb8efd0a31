/*
 * Checks the binary form of the public profile that is exchanged for a battle. Written and Read
 * wrap the two directions, and the tests chain them: a full profile goes out and back, a nearly
 * empty one shows the defaults, and shortened or altered bytes must end in MalformedPacket.
 */
#include "data/SignedInPlayer.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PublicProfile.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "server/api/ClanRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;
using User::PublicProfile;

/// A profile without names or loadouts; its last four bytes are the loadout count.
constexpr size_t EmptyProfileSize = 72;

Bytes Written(const PublicProfile& profile) {
    Engine::NetworkWriter writer;
    PublicProfile::SerializeBattleProfile(writer, profile);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// The bytes are only borrowed, so they must live until this returns. A temporary passed as the
// argument does.
std::shared_ptr<PublicProfile> Read(std::span<const uint8_t> bytes) {
    Engine::NetworkReader reader(bytes);
    return PublicProfile::DeserializeBattleProfile(reader);
}

struct BattleProfile : PlayerTest {};

TEST_F(BattleProfile, SurvivesARoundTrip) {
    const auto carbine = Owned<WeaponDataItem>("weapon/carbine");
    carbine->SetCurrentLevel(WeaponPartIdentifier::magazine, 2);
    carbine->EquipSkin(Id("skin/carbine-tiger"));
    Owned<CharacterDataItem>("hero/rockets")->SetCurrentLevel(CharacterPartIdentifier::master, 4);
    player->ApplyReward(LoadoutReward(1));
    player->SetItemOnSlotInLoadout(Owned<WeaponDataItem>("weapon/revolver"), User::LoadoutSlots::SecondaryWeapon, 1);
    player->SetClanName("Névoa");
    player->SetClanBadge(std::make_shared<Clan::Icon>(Clan::Icon{3, {0.25f, 0.5f}, true}));
    player->SetTrophies(321);
    player->BattleStats().kills = 12;

    const Bytes bytes = Written(*player->CreatePublicVersion());
    const auto read = Read(bytes);
    // Writing the result again compares all the written fields at once. The checks below are still
    // needed, as a field left out by both directions would pass this one.
    EXPECT_EQ(Written(*read), bytes);
    EXPECT_EQ(read->nickname, "Ana");
    EXPECT_EQ(read->clanBadge->colors, std::vector({0.25f, 0.5f}));
    EXPECT_EQ(read->trophies, 321);
    EXPECT_EQ(read->battleStats.kills, 12);
    EXPECT_EQ(read->softCurrency, 0);
    EXPECT_EQ(read->loadouts[0]->character->GetCurrentLevel(), 4);
    // The second loadout was given a secondary weapon alone, so its empty primary slot has to come
    // back as null.
    EXPECT_EQ(read->loadouts[1]->weapons[0], nullptr);
    const auto readCarbine = read->GetWeaponInLoadouts(carbine->GetUniqueId());
    EXPECT_EQ(readCarbine->CurrentAttributes().clipSize, carbine->CurrentAttributes().clipSize);
    EXPECT_EQ(readCarbine->SelectedSkinId(), Id("skin/carbine-tiger"));

    // Each proper prefix is tried, from no bytes up to one byte short, so a cut in the middle of
    // any field must throw.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(Read(std::span(bytes).first(length)), Engine::MalformedPacket) << length;
}

TEST_F(BattleProfile, AClanWithoutABadgeGetsThePlainOne) {
    PublicProfile profile;
    EXPECT_EQ(Written(profile).size(), EmptyProfileSize);
    // With a name but no badge set, the reader still has to supply a badge object, here one
    // without colours.
    profile.clanName = "Foghorns";
    EXPECT_TRUE(Read(Written(profile))->clanBadge->colors.empty());
}

TEST_F(BattleProfile, UnknownItemsAndImpossibleCountsFailTheRead) {
    PublicProfile profile;
    profile.loadouts = player->GetLoadouts();
    // These offsets hold because the profile has no names: the count fills bytes 68 to 71, lowest
    // byte first, and the first loadout starts at 72. Flipping 0x80 in byte 71 sets the sign;
    // flipping 0x7f makes the count at least 2130706432.
    const Bytes sound = Written(profile);
    // The loadout count made negative, then huge; a byte of the character's id.
    const std::pair<size_t, uint8_t> damage[] = {
        {EmptyProfileSize - 1, 0x80}, {EmptyProfileSize - 1, 0x7f}, {EmptyProfileSize, 1}};
    for (const auto [place, bits] : damage) {
        Bytes bytes = sound;
        bytes[place] ^= bits;
        EXPECT_THROW(Read(bytes), Engine::MalformedPacket) << place;
    }
}

} // namespace
