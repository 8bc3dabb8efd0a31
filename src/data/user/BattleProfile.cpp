/*
 * Writes a profile into a battle packet and builds it again on the other side. The fields carry no
 * names, so each write function and its read counterpart must handle the same fields in the same
 * order, or everything after the difference is misread. Items travel as ids with levels, and the
 * reader finds their definitions in `GameCatalog`. Both sides therefore need definitions that
 * agree on the supported parts.
 */
#include "core/utils/NetworkLists.h"
#include "data/GameCatalog.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PublicProfile.h"
#include "server/api/ClanRecords.h"

// The wire form of a `PublicProfile`. An empty slot is the empty id and nothing more.

namespace User {
namespace {

using Engine::MalformedPacket;
using Engine::NetworkReader;
using Engine::NetworkWriter;
using ExtensionMethods::ReadList;
using ExtensionMethods::WriteList;

// Neither the parts nor their number is written. An item with three supported parts is its id and
// three integers, in the order of its definition. `ValueOr` supplies a number for a part without a
// level, so the count stays the same.
template <class Item> void WriteIdAndLevels(NetworkWriter& writer, const std::shared_ptr<Item>& item) {
    writer.Write(item ? item->GetUniqueId() : UniqueId::Empty);
    if (!item) return;
    for (const auto part : item->Data()->GetSupportedParts()) writer.WriteInt32(item->CurrentLevels().ValueOr(part));
}

void WriteLoadout(NetworkWriter& writer, const Loadout& loadout) {
    WriteIdAndLevels(writer, loadout.character);
    WriteList(writer, loadout.weapons, [&](const auto& weapon) {
        WriteIdAndLevels(writer, weapon);
        // Left out for an empty slot, where `ReadWeapon` returns before it reads them.
        if (weapon) writer.Write(weapon->CurrentPrestige(), weapon->SelectedSkinId());
    });
    WriteList(writer, loadout.consumables, [&](const auto& consumable) { WriteIdAndLevels(writer, consumable); });
}

void WriteClan(NetworkWriter& writer, const PublicProfile& profile) {
    // The flag tells the reader whether any clan fields follow. The name decides it: a badge
    // without a name is not sent.
    writer.WriteBool(!profile.clanName.empty());
    if (profile.clanName.empty()) return;
    // A clan without a badge is sent with a default one, so the reader ends up with a badge where
    // the sender had null.
    const Clan::Icon badge = profile.clanBadge ? *profile.clanBadge : Clan::Icon{};
    writer.WriteText(profile.clanName);
    WriteList(writer, badge.colors);
    writer.Write(badge.isHorizontal, badge.icon);
}

/// Empty for an empty slot. Nothing after an unknown id can be read, because its definition says how much follows it.
template <class Data> Ref<Data> ReadDefinition(NetworkReader& reader, const GameCatalog::Table<Data>& definitions) {
    const auto id = reader.Read<UniqueId>();
    if (!id.IsEmpty() && !definitions.Contains(id)) throw MalformedPacket("A battle profile names an unknown item");
    return definitions.ValueOr(id);
}

template <class Data> typename Data::Item::Levels ReadLevels(NetworkReader& reader, const Data& data) {
    typename Data::Item::Levels levels;
    // Has to walk the parts in the same order as `WriteIdAndLevels`, since a level arrives without
    // its part.
    for (const auto part : data.GetSupportedParts()) levels.Set(part, reader.ReadInt32());
    return levels;
}

template <class Data>
std::shared_ptr<typename Data::Item> ReadItem(NetworkReader& reader, const GameCatalog::Table<Data>& definitions) {
    const Ref<Data> data = ReadDefinition(reader, definitions);
    // The levels are read only for a filled slot; an empty one has none in the packet.
    return data ? std::make_shared<typename Data::Item>(data, ReadLevels(reader, *data)) : nullptr;
}

std::shared_ptr<WeaponDataItem> ReadWeapon(NetworkReader& reader) {
    const Ref<WeaponData> data = ReadDefinition(reader, GameCatalog::Get().Weapons());
    if (!data) return nullptr;
    // Each value is read in a statement of its own. As arguments of one call the reads could run
    // in any order, and the values would be mixed up.
    const auto levels = ReadLevels(reader, *data);
    // Kept within what the definition allows: with a maximum of 3, a 7 becomes 3 and a -1 becomes
    // 0.
    const int prestige = std::clamp(reader.ReadInt32(), 0, data->Info().MaxPrestige());
    // Only the selected skin's id is sent, so the weapon gets a list of that single skin, marked
    // as equipped. Other skins of the player are not known here.
    const HandlerResponses::Skin worn{.skinId = reader.Read<UniqueId>(), .equipped = true};
    return std::make_shared<WeaponDataItem>(data, levels, prestige, std::vector{worn});
}

std::shared_ptr<Loadout> ReadLoadout(NetworkReader& reader) {
    const GameCatalog& catalog = GameCatalog::Get();
    auto loadout = std::make_shared<Loadout>();
    loadout->character = ReadItem(reader, catalog.Characters());
    // Ownership is not in the packet, so it is set here. The character slot may be empty.
    if (loadout->character) loadout->character->SetOwned(true);
    ReadList(reader, loadout->weapons, [&](int) { return ReadWeapon(reader); });
    ReadList(reader, loadout->consumables, [&](int) { return ReadItem(reader, catalog.Consumables()); });
    return loadout;
}

void ReadClan(NetworkReader& reader, PublicProfile& profile) {
    // Without a clan nothing more is read, and the profile keeps the clan fields it was
    // constructed with.
    if (!reader.ReadBool()) return;
    profile.clanName = reader.ReadText();
    profile.clanBadge = std::make_shared<Clan::Icon>();
    ReadList(reader, profile.clanBadge->colors);
    reader.Read(profile.clanBadge->isHorizontal, profile.clanBadge->icon);
}

} // namespace

void PublicProfile::SerializeBattleProfile(NetworkWriter& writer, const PublicProfile& profile) {
    const auto& stats = profile.battleStats;
    writer.Write(profile.publicId, profile.nickname);
    WriteClan(writer, profile);
    writer.Write(profile.xp, profile.level, profile.trophies, profile.trueElo, profile.score, profile.rank,
                 profile.league, profile.hasVip);
    writer.Write(stats.matches, stats.wins, stats.losses, stats.kills, stats.deaths);
    // Unlike the slots inside it, a loadout has no empty form in the packet, so the list must not
    // hold a null.
    WriteList(writer, profile.loadouts, [&](const auto& loadout) { WriteLoadout(writer, *loadout); });
}

std::shared_ptr<PublicProfile> PublicProfile::DeserializeBattleProfile(NetworkReader& reader) {
    auto profile = std::make_shared<PublicProfile>();
    auto& stats = profile->battleStats;
    reader.Read(profile->publicId, profile->nickname);
    ReadClan(reader, *profile);
    // This group and the next mirror the writer's; a field added to one side must go in the same
    // place on the other.
    reader.Read(profile->xp, profile->level, profile->trophies, profile->trueElo, profile->score, profile->rank,
                profile->league, profile->hasVip);
    reader.Read(stats.matches, stats.wins, stats.losses, stats.kills, stats.deaths);
    ReadList(reader, profile->loadouts, [&](int) { return ReadLoadout(reader); });
    return profile;
}

} // namespace User
