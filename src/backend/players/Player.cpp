/*
 * Translates players between their live profile, the record that answers carry and their row in
 * the `players` table. `Load` parses the stored text into a record and builds the profile from it;
 * `ToRecord` goes the other way and serves both answers and `Save`. Notes stay as parsed JSON
 * until a service first asks for them, and from then on the object in memory is what gets saved.
 * `Save` compares whole texts, so the same state must always be written in the same order, or
 * unchanged players would be stored again.
 */
#include "backend/players/Player.h"

#include "backend/storage/Database.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ChestDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponDataItem.h"
#include "server/api/ClanRecords.h"
#include "server/api/UserProfileResponse.h"

namespace Backend {
namespace {

using namespace HandlerResponses;
using Record = UserProfileResponse;

// A null item gives a default entry, which is how an empty loadout slot is represented. Prestige
// and skins exist on weapons alone, so that branch is compiled only for them.
template <class Entry, class Item> Entry EntryOf(const std::shared_ptr<Item>& item) {
    Entry entry;
    if (!item) return entry;
    entry.itemId = item->GetUniqueId();
    entry.quantity = item->Amount();
    entry.metadata.isEquipped = item->Equipped();
    entry.metadata.isOwned = item->Owned();
    entry.metadata.isNew = item->IsNew();
    entry.metadata.parts = item->CurrentLevels();
    if constexpr (std::is_same_v<Item, WeaponDataItem>) {
        entry.metadata.prestige = item->CurrentPrestige();
        // Only owned skins are listed, so a skin's absence from the record means that the player
        // does not have it.
        for (const auto& skin : item->Skins())
            if (skin.owned) entry.metadata.skins.push_back({skin.data->GetUniqueId(), skin.equipped});
    }
    return entry;
}

// Gives one entry for each input, null ones included, so that in a loadout the position of an
// entry still tells its slot.
template <class Entry, class Item> std::vector<Entry> EntriesOf(const std::vector<std::shared_ptr<Item>>& items) {
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (const auto& item : items) entries.push_back(EntryOf<Entry>(item));
    return entries;
}

/// An item that the player has never had needs no entry.
template <class Entry, class Item> std::vector<Entry> HeldEntriesOf(const std::vector<std::shared_ptr<Item>>& items) {
    auto entries = EntriesOf<Entry>(items);
    // An unowned item with 3 cards stays, because its quantity is not 0. An unowned weapon with no
    // cards also stays if one of its skins is owned, since dropping it would lose the skin.
    std::erase_if(entries, [](const Entry& entry) {
        if constexpr (std::is_same_v<Item, WeaponDataItem>)
            if (!entry.metadata.skins.empty()) return false;
        return !entry.metadata.isOwned && entry.quantity == 0;
    });
    return entries;
}

Record::ChestResponse EntryOf(const std::shared_ptr<ChestDataItem>& chest) {
    if (!chest) return {};
    return {chest->GetUniqueId(), chest->league, chest->currentUnlockPoints, chest->lockedUntil,
            chest->avaiableAdAccelerations};
}

// Each slot gets an entry, empty or not, so the index in `chests` is the slot number. Pending
// chests have no slot and carry only their id.
Record::ChestsResponse ChestsOf(const User::ChestInventory& inventory) {
    Record::ChestsResponse chests{EntryOf(inventory.GetDailyChest()), EntryOf(inventory.GetFreeChest())};
    for (int slot = 0; slot < User::ChestInventory::MaxChestSlots(); ++slot)
        chests.chests.push_back(EntryOf(inventory.GetChestFromSlot(slot)));
    for (const auto& pending : inventory.GetPendingChests().Entries())
        chests.pendingChests.push_back({.id = pending->ItemId()});
    return chests;
}

// What is set here is also what is stored, since `Save` goes through the same conversion: a
// profile field that is left out is lost at the next load. The access token is not set, and a
// login adds it to its own copy.
Record::Profile InfoOf(const User::PrivateProfile& profile) {
    const User::BattleStatsProfile& stats = profile.BattleStats();
    Record::Profile info{
        .publicId = profile.PublicId(),
        .name = profile.Nickname(),
        .softCurrency = profile.SoftCurrency(),
        .hardCurrency = profile.HardCurrency(),
        .paying = profile.Paying(),
        .clanId = profile.ClanId(),
        .xp = profile.Xp(),
        .level = profile.Level(),
        .elo = profile.Trophies(),
        .trueElo = profile.TrueElo(),
        .score = profile.Score(),
        .rank = profile.Rank(),
        .league = profile.League(),
        // The client takes the day of the victory counter from this date.
        .updatedAt = profile.VictorySoftRewardDate(),
        .metadata = {profile.NumberOfReceivedChests(),
                     {profile.VictorySoftRewardDailyCount()},
                     profile.NameChangesUsed(),
                     profile.MatchesOnDevice()},
        .bannedFromChatUntil = profile.BannedFromChatUntil(),
        .vipExpiration = profile.VipEndingDate(),
        .stats = BattleStatsProfileResponse{stats.wins, stats.losses, stats.kills, stats.deaths, stats.Matches(),
                                            stats.MaxElo()},
        .seasonReset = profile.GetSeasonReset(),
    };
    // Only finished steps are set; the others are simply absent.
    for (const UniqueId step : profile.Tutorial().FinishedSteps()) info.tutorials.steps.Set(step, true);
    for (const auto& loadout : profile.GetLoadouts()) info.loadouts.push_back(Player::ToRecord(*loadout));
    return info;
}

} // namespace

// `Save` inserts by position, so the order of the columns here has to match the order of its
// values. `record` holds the full text and is the one column that `Load` reads.
void Player::DefineTable(Database& database) {
    database.Define("CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, name TEXT NOT NULL, region TEXT NOT NULL,"
                    " trophies INTEGER NOT NULL, clan TEXT NOT NULL, record TEXT NOT NULL);"
                    "CREATE INDEX IF NOT EXISTS players_by_trophies ON players (trophies);"
                    // In the order of the rankings, best first and the older account first among equals, so that a
                    // page reads only its own rows.
                    "CREATE INDEX IF NOT EXISTS players_ranked ON players (trophies DESC);"
                    "CREATE INDEX IF NOT EXISTS players_ranked_locally ON players (region, trophies DESC);"
                    "CREATE INDEX IF NOT EXISTS players_by_clan ON players (clan)");
}

Player::Player(const Record& record) : _profile(record.CreatePrivateProfile()) {}

// An unknown id gives an empty result rather than an error.
std::optional<Player> Player::Load(Database& database, UniqueId id) {
    const Json text = database.Scalar("SELECT record FROM players WHERE id = ?", id);
    if (text.IsNull()) return std::nullopt;
    Json stored = Json::Parse(text.AsText());
    Player player(FromJson<Record>(stored["profile"]));
    player.region = stored["region"].AsText();
    // The notes are set aside unread, so those that no service asks for are written back from this
    // JSON.
    player._storedNotes = stored.Take("notes");
    // Kept as the text that `Save` compares with to find out whether anything has changed.
    player._storedText = text.AsText();
    return player;
}

void Player::Save(Database& database) {
    // {"region", "notes", "profile"}, written straight from the records: most requests change nothing, and this is
    // most of what they cost.
    std::string text;
    // The last text is a close guess at the size of the next one, so the string seldom has to grow
    // while it is built.
    text.reserve(_storedText.size() + 64);
    text += R"({"region":)";
    Json::AppendQuoted(text, region);
    text += R"(,"notes":)";
    AppendNotes(text);
    text += R"(,"profile":)";
    AppendJsonText(text, ToRecord());
    text += '}';
    // A new player has no stored text, and the built text is never empty, so the first save always
    // goes through to the database.
    if (text == _storedText) return;
    // The numbered parameters let the update reuse the values of the insert. The id is what
    // conflicts, so it is not among the columns updated.
    database.Run("INSERT INTO players VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
                 " ON CONFLICT DO UPDATE SET name = ?2, region = ?3, trophies = ?4, clan = ?5, record = ?6",
                 Id(), _profile->Nickname(), region, _profile->Trophies(), _profile->ClanId(), text);
    // Set only after the statement has run: if that throws, the change still counts as unsaved.
    _storedText = text;
}

// Merges two sources under one set of keys. With A and B stored, and B and then C asked for, it
// writes A from the stored JSON, B from memory in its old place, and C at the end. A stable order
// matters because `Save` takes any difference in the text for a change.
void Player::AppendNotes(std::string& out) const {
    // Stored notes that are not an object are passed through as they are, as long as no service
    // has asked for any.
    if (!_storedNotes.IsObject() && _notes.empty()) return _storedNotes.AppendText(out);
    const auto loaded = [this](std::string_view name) {
        return std::ranges::find(_notes, name, [](const auto& notes) { return std::string_view(notes.first->name); });
    };
    out += '{';
    size_t written = 0;
    const auto key = [&](std::string_view name) {
        if (written++ > 0) out += ',';
        Json::AppendQuoted(out, name);
        out += ':';
    };
    if (_storedNotes.IsObject())
        for (const auto& [name, stored] : _storedNotes.Members()) {
            key(name);
            if (const auto notes = loaded(name); notes != _notes.end())
                AppendJsonText(out, *notes->first, notes->second.get());
            else
                stored.AppendText(out);
        }
    for (const auto& [type, notes] : _notes) {
        // The loop above has already written this one in its stored place; a second time would
        // repeat the key.
        if (_storedNotes.IsObject() && _storedNotes.Contains(type->name)) continue;
        key(type->name);
        AppendJsonText(out, *type, notes.get());
    }
    out += '}';
}

// Types are told apart by the address of their `TypeInfo`, and a short linear search finds those
// already loaded. The object is held through its own shared pointer, so a reference from `Notes`
// stays valid when the list grows.
void* Player::NotesOf(const TypeInfo& type) {
    for (const auto& [known, notes] : _notes)
        if (known == &type) return notes.get();
    void* notes = _notes.emplace_back(&type, type.MakeValue()).second.get();
    // Reads the stored values into a freshly made object, which from now on takes the place of the
    // stored JSON when the player is saved.
    JsonReader().Read(type, notes, _storedNotes[type.name]);
    return notes;
}

// Uses `EntriesOf` rather than the filtering variant, because dropping an empty slot would shift
// the ones after it.
LoadoutResponse Player::ToRecord(const User::Loadout& loadout) {
    return {EntryOf<CharacterResponse>(loadout.character), EntriesOf<WeaponResponse>(loadout.weapons),
            EntriesOf<ConsumableResponse>(loadout.consumables)};
}

// The profile part is newly allocated on each call, so callers may add a token or blank fields
// without changing the player. The inventory lists leave out items never held, which keeps the
// stored text shorter.
Record Player::ToRecord() const {
    const User::PlayerInventory& inventory = _profile->Inventory();
    return {
        .player = std::make_shared<Record::Profile>(InfoOf(*_profile)),
        .weapons = HeldEntriesOf<WeaponResponse>(inventory.GetAllWeapons()),
        .characters = HeldEntriesOf<CharacterResponse>(inventory.GetAllCharacters()),
        .consumables = HeldEntriesOf<ConsumableResponse>(inventory.GetAllConsumables()),
        .ads = {_profile->Ads().counter, _profile->Ads().lastTimeGems},
        .chestSlots = ChestsOf(_profile->GetChestInventory()),
    };
}

} // namespace Backend
