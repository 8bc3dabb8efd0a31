// Builds the player model from the profile answer.
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "server/api/UserProfileResponse.h"

namespace HandlerResponses {
namespace {

using Profile = UserProfileResponse::Profile;
using User::PrivateProfile;
using User::PublicProfile;

// Reads the clock of the current player services and not the device's own, so every time
// comparison in this build uses one source.
DateTime UtcNow() {
    return PlayerServices::Current().UtcNow();
}

// ---- Items ----

template <class Item, class Entry> std::shared_ptr<Item> WithState(std::shared_ptr<Item> item, const Entry& entry) {
    // The common last step of the CreateItem overloads: they differ in what the constructor takes,
    // while these four values come from fields that all the entry types share.
    item->SetAmount(entry.quantity);
    item->SetEquipped(entry.metadata.isEquipped);
    item->SetOwned(entry.metadata.isOwned);
    item->SetIsNew(entry.metadata.isNew);
    return item;
}

// Overloads are picked by the definition's type, which lets the templates below call CreateItem
// for any kind of item. Weapons alone also carry prestige and skins.
auto CreateItem(Ref<WeaponData> data, const WeaponResponse& entry) {
    const WeaponMetadata& metadata = entry.metadata;
    return WithState(std::make_shared<WeaponDataItem>(data, metadata.parts, metadata.prestige, metadata.skins), entry);
}

auto CreateItem(Ref<CharacterData> data, const CharacterResponse& entry) {
    return WithState(std::make_shared<CharacterDataItem>(data, entry.metadata.parts), entry);
}

auto CreateItem(Ref<ConsumableData> data, const ConsumableResponse& entry) {
    return WithState(std::make_shared<ConsumableDataItem>(data, entry.metadata.parts), entry);
}

/// Null when the entry names no definition.
template <class Data, class Entry> auto CreateKnownItem(const GameCatalog::Table<Data>& definitions,
                                                        const Entry& entry) {
    // An id outside the table gives a null reference here, and the check keeps it from reaching an
    // item's constructor.
    const Ref<Data> data = definitions.ValueOr(entry.itemId);
    return data ? CreateItem(data, entry) : nullptr;
}

/// Every definition gets an item, whether or not the answer has an entry for it.
template <class Data, class Entry>
void RegisterAll(User::PlayerInventory& inventory, const GameCatalog::Table<Data>& definitions,
                 const std::vector<Entry>& entries) {
    // Walks the definitions, not the entries, so an entry whose id the catalog lacks is dropped.
    // With definitions A and B and entries B and C, A gets a default state, B its entry's, and C
    // nothing. For a repeated id the first entry wins.
    for (const auto& [id, data] : definitions) {
        const auto entry = std::ranges::find(entries, id, &Entry::itemId);
        // The default entry has no useful id, which does no harm: the item takes its identity from
        // the definition.
        inventory.Register(CreateItem(data, entry == entries.end() ? Entry() : *entry));
    }
}

/// Fills the places, as far as the entries go, with what `itemOf` gives for them.
void FillSlots(auto& places, const auto& entries, auto itemOf) {
    // Places never grow. With two places and three entries the third entry is ignored; with three
    // places and one entry the last two keep what they held.
    for (size_t slot = 0; slot < std::min(places.size(), entries.size()); ++slot) places[slot] = itemOf(entries[slot]);
}

// ---- The private profile ----

void DeserializePrivateClan(const UserProfileResponse& answer, PrivateProfile& profile) {
    // Set before the early returns, since the check below reads it back from the profile.
    profile.SetClanId(answer.player->clanId);
    if (!answer.clan) return;
    const UserProfileResponse::UserClan& clan = *answer.clan;
    // Copied before the membership check, because a player without a clan can still have
    // invitations.
    profile.PendingInvites() = clan.pendingInvites;
    if (profile.ClanId().IsEmpty()) return;

    profile.SetClanName(clan.name);
    // The level in this record is the player's standing in the clan, not a level of the clan.
    profile.SetClanLevel(static_cast<Seniority>(clan.level));
    profile.SetClanTrophies(clan.elo);
    profile.SetClanBadge(clan.badge);
    profile.SetMembersCount(clan.membershipCount);
    profile.Messages() = clan.messages;
}

void DeserializeBattleStats(const BattleStatsProfileResponse& answer, User::BattleStatsProfile& stats) {
    stats.wins = answer.wins;
    stats.losses = answer.losses;
    stats.kills = answer.kills;
    stats.deaths = answer.deaths;
    stats.SetMatches(answer.matches);
    stats.SetMaxElo(answer.maxElo);
}

// Dereferences the player unchecked: CreatePrivateProfile has already required it.
void DeserializePrivateInfo(const UserProfileResponse& answer, PrivateProfile& profile) {
    const Profile& player = *answer.player;
    profile.SetNickname(player.name);
    DeserializePrivateClan(answer, profile);

    profile.SetXp(player.xp);
    profile.SetLevel(player.level);
    profile.SetTrophies(player.elo);
    profile.SetTrueElo(player.trueElo);
    profile.SetScore(player.score);
    profile.SetRank(player.rank);
    // Must be set before the chests are built, because the daily and free chests take their league
    // from the profile.
    profile.SetLeague(player.league);
    profile.SetBannedFromChatUntil(player.bannedFromChatUntil);
    profile.SetVipEndingDate(player.vipExpiration);
    if (player.stats) DeserializeBattleStats(*player.stats, profile.BattleStats());

    profile.SetTotalCurrency(player.softCurrency, player.hardCurrency);
    profile.SetPaying(player.paying);
    profile.SetNameChangesUsed(player.metadata.nameChangesUsed);
    profile.SetNumberOfReceivedChests(player.metadata.receivedChests);
    // The day that the count below belongs to; the time of day is cut off. Without an update time,
    // today stands in.
    profile.SetVictorySoftRewardDate(player.updatedAt.value_or(UtcNow()).Date());
    profile.SetVictorySoftRewardDailyCount(player.metadata.victoryRewardCounter.count);
    profile.MatchesOnDevice() = player.metadata.deviceMatches;
    profile.Tutorial().SetFinishedSteps(player.tutorials.steps);
    profile.SetSeasonReset(player.seasonReset);
}

void DeserializePrivateInventory(const UserProfileResponse& answer, PrivateProfile& profile) {
    const GameCatalog& catalog = GameCatalog::Get();
    User::PlayerInventory& inventory = profile.Inventory();
    // Registration comes first because the loadouts below look their items up in the inventory,
    // and so refer to registered items instead of making their own.
    RegisterAll(inventory, catalog.Weapons(), answer.weapons);
    RegisterAll(inventory, catalog.Characters(), answer.characters);
    RegisterAll(inventory, catalog.Consumables(), answer.consumables);

    for (const LoadoutResponse& entry : answer.player->loadouts) {
        const auto loadout = User::Loadout::CreateEmpty();
        loadout->character = inventory.GetItem<CharacterDataItem>(entry.character.itemId);
        FillSlots(loadout->weapons, entry.weapons,
                  [&](const OwnedItem& item) { return inventory.GetItem<WeaponDataItem>(item.itemId); });
        FillSlots(loadout->consumables, entry.consumables,
                  [&](const OwnedItem& item) { return inventory.GetItem<ConsumableDataItem>(item.itemId); });
        profile.GetLoadouts().push_back(loadout);
    }
}

/// Null when the id names no chest.
std::shared_ptr<ChestDataItem> CreateChest(UniqueId id, int league, std::optional<DateTime> lockedUntil) {
    // The table is asked even for empty slots: their empty id finds no chest, which gives the null
    // that callers skip.
    const Ref<ChestData> data = GameCatalog::Get().Chests().ValueOr(id);
    if (!data) return nullptr;
    const auto chest = std::make_shared<ChestDataItem>(data, league);
    chest->SetAmount(1);
    chest->lockedUntil = lockedUntil;
    return chest;
}

void DeserializePrivateChests(const UserProfileResponse::ChestsResponse& answer, PrivateProfile& profile) {
    User::ChestInventory& chests = profile.GetChestInventory();
    for (const auto& entry : answer.pendingChests) {
        // A pending chest is built from its id alone and doesn't pass through CreateChest, so
        // unknown ids have to be filtered here.
        if (!GameCatalog::Get().Chests().Contains(entry.id)) continue;
        chests.GetPendingChests().Add(std::make_shared<PendingChest>(entry.id));
    }
    // The index is the slot number, so skipped entries must not shift the rest: a chest, an empty
    // slot and a chest fill slots 0 and 2.
    for (int slot = 0; slot < std::ssize(answer.chests); ++slot) {
        const auto& entry = answer.chests[slot];
        const auto chest = CreateChest(entry.id, entry.league, entry.lockedUntil);
        if (!chest) continue;
        chest->avaiableAdAccelerations = entry.avaiableAdAccelerations;
        chests.AddChestToSlot(chest, slot);
    }

    // Which chests these two are is the calibration's word, not the answer's.
    const auto special = [&](UniqueId id, const auto& entry) {
        // Uses the profile's league and ignores the entry's, unlike the slots above.
        return entry ? CreateChest(id, profile.League(), entry->lockedUntil) : nullptr;
    };
    // A chest here implies that the answer has the entry, so the next line may dereference it. The
    // points are set before the chest is handed over.
    if (const auto daily = special(GameCatalog::Rules().chest.dailyChest, answer.dailyChest)) {
        daily->currentUnlockPoints = answer.dailyChest->unlockPoints;
        chests.SetupDailyChest(daily);
    }
    if (const auto free = special(GameCatalog::Rules().chest.freeChest, answer.freeChest)) chests.SetupFreeChest(free);
}

// ---- The public profile ----

void DeserializePrivateAds(const AdsResponse& ads, PrivateProfile& profile) {
    profile.SetAds({.counter = ads.Counter, .lastTimeGems = ads.LastTimeGems});
}

void DeserializePublicInfo(const UserProfileResponse& answer, PublicProfile& profile) {
    const Profile& player = *answer.player;
    profile.nickname = player.name;
    profile.clanId = player.clanId;
    // The clan's details need both a clan id and a clan record; the id itself is kept either way.
    if (!player.clanId.IsEmpty() && answer.clan) {
        profile.clanName = answer.clan->name;
        profile.clanLevel = static_cast<Seniority>(answer.clan->level);
        profile.clanBadge = answer.clan->badge;
    }
    profile.xp = player.xp;
    profile.level = player.level;
    profile.trophies = player.elo;
    profile.trueElo = player.trueElo;
    profile.score = player.score;
    profile.rank = player.rank;
    profile.league = player.league;
    // Fixed when the profile is built, and it doesn't change when the VIP time runs out later. An
    // end exactly now already counts as expired.
    profile.hasVip = player.vipExpiration > UtcNow();
    profile.hardCurrency = player.hardCurrency;
    profile.softCurrency = player.softCurrency;
    // Missing statistics become a default record, so readers need no check for absence.
    profile.battleStats = player.stats.value_or(BattleStatsProfileResponse());
    profile.seasonReset = player.seasonReset;
}

// There is no inventory to look in, so items are made from the loadout's own entries. A weapon in
// two loadouts becomes two objects, and an unknown id leaves a null in its place.
void DeserializePublicInventory(const Profile& player, PublicProfile& profile) {
    const GameCatalog& catalog = GameCatalog::Get();
    for (const LoadoutResponse& entry : player.loadouts) {
        const auto loadout = User::Loadout::CreateEmpty();
        FillSlots(loadout->weapons, entry.weapons,
                  [&](const WeaponResponse& item) { return CreateKnownItem(catalog.Weapons(), item); });
        loadout->character = CreateKnownItem(catalog.Characters(), entry.character);
        FillSlots(loadout->consumables, entry.consumables,
                  [&](const ConsumableResponse& item) { return CreateKnownItem(catalog.Consumables(), item); });
        profile.loadouts.push_back(loadout);
    }
}

} // namespace

std::shared_ptr<PrivateProfile> UserProfileResponse::CreatePrivateProfile() const {
    // Require throws before anything is built, which lets the helpers below use the player freely.
    // The info step has to precede the chests, which read the league it sets.
    const auto profile = std::make_shared<PrivateProfile>(Require(player).accessToken, Require(player).publicId);
    DeserializePrivateInfo(*this, *profile);
    DeserializePrivateInventory(*this, *profile);
    DeserializePrivateChests(chestSlots, *profile);
    DeserializePrivateAds(ads, *profile);
    return profile;
}

std::shared_ptr<PublicProfile> UserProfileResponse::CreatePublicProfile() const {
    const auto profile = std::make_shared<PublicProfile>(Require(player).publicId);
    DeserializePublicInfo(*this, *profile);
    // The player was required two lines up, so the plain dereference holds.
    DeserializePublicInventory(*player, *profile);
    return profile;
}

} // namespace HandlerResponses
