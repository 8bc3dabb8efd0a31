/*
 * Turns the compact, hand-written calibration into the full JSON records that the game reads.
 * Expand replaces each object that has `rows` with an array of row objects. Weapons, characters
 * and consumables share ItemRecord, which uses Gain and Steps to build an upgrade track for each
 * part; a weapon's result is then wrapped in a tier. ChestRecord computes one row for each league
 * or clan level. Built values carry the origin of their source, so that an error can point to the
 * place that was written by hand.
 */
#include "data/pack/BalanceTables.h"

#include "data/items/CharacterData.h"
#include "data/items/ChestData.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponInfo.h"

#include <cmath>

using Engine::PackContext;

namespace BalanceTables {

/// A column that begins at `start` and rises by `step`, each rise being `growth` times the one before.
struct Progression {
    DESCRIBED(Progression)
    double start = 0, step = 0, growth = 1;
    /// Values are multiples of this.
    double round = 0.001;

    // With start 100, step 10 and growth 2, row 3 is 100 + 10 + 20 + 40 = 170. Only the result is
    // rounded, so errors do not build up from row to row: a `round` of 50 makes it 150. `round`
    // divides, so it must not be 0.
    double At(int row) const {
        double value = start;
        for (int rise = 0; rise < row; ++rise) value += step * std::pow(growth, rise);
        return std::round(value / round) * round;
    }
};

// What one part costs and gives, shared by all items of a kind. An item's own `gain` can replace
// the one here for its master part.
struct PartSource {
    DESCRIBED(PartSource)
    int maxLevel = 0;
    /// One entry for each step that is bought.
    std::vector<int> coins, cards, xp;
    /// For each level, as a fraction of the base stat.
    OrderedMap<std::string, double> gain;
};

struct ChestSource {
    DESCRIBED(ChestSource)
    ChestType type = ChestType::Unknown;
    int unlockTime = 0, maxAccumulated = 0, unlockPoints = 0;
    /// What each row adds to the coins and cards, as a fraction of the first row's.
    float rise = 0.15f;
    // The lowest amount, then the highest.
    std::array<int, 2> coins{}, gems{};
    // The number of cards of each rarity in the first row.
    OrderedMap<Rarity, float> cards;
};

DESCRIBE(Progression, FIELDS(start, step, growth, round))
DESCRIBE(PartSource, FIELDS(maxLevel, coins, cards, xp, gain))
DESCRIBE(ChestSource, FIELDS(type, unlockTime, maxAccumulated, unlockPoints, rise, coins, gems, cards))

namespace {

/// Of a chest's cards; characters and consumables share the rest evenly.
constexpr float WeaponShare = 0.5f;

Json Placed(Json value, const Json& where) {
    value.SetOrigin(where.Origin());
    return value;
}

// Whole values become integers, so 3.0 is written as 3, while 2.5 stays a float.
Json Number(double value) {
    return value == std::floor(value) ? Json(static_cast<int64_t>(value)) : Json(static_cast<float>(value));
}

// An object is a progression, an array lists values by row, and anything else is the same in every
// row. The last value of an array repeats: [5, 8] over four rows gives 5, 8, 8, 8.
Json Cell(PackContext& context, const Json& column, int row) {
    if (column.IsObject()) return Placed(Number(context.Read<Progression>(column).At(row)), column);
    if (!column.IsArray()) return column;
    // Without this check, `Size() - 1` below would wrap around to a huge index.
    if (column.Size() == 0) throw JsonError("a column needs a value", column);
    return column.At(std::min(static_cast<size_t>(row), column.Size() - 1));
}

Json Rows(PackContext& context, Json table) {
    // Taking `rows` out of the copied table keeps it from becoming a column itself.
    const int count = context.Read<int>(table.Take("rows"));
    Json rows = Placed(Json::Array(), table);
    // A column may be shorter than the table, but values beyond the last row would be lost
    // unnoticed, so they are an error.
    for (const auto& [name, column] : table.Members())
        if (column.IsArray() && std::cmp_greater(column.Size(), count))
            throw JsonError("'" + name + "' has more values than the table has rows", column);
    for (int row = 0; row < count; ++row) {
        Json& record = rows.Add(Placed(Json::Object(), table));
        for (const auto& [name, column] : table.Members()) record.Set(name, Cell(context, column, row));
    }
    return rows;
}

/// How the steps of one kind of item are written.
struct ItemKind {
    // The type whose fields are the stats that an upgrade may change, and the key under which a
    // step stores its gain.
    const TypeInfo& params;
    const char* gainField;
};

// Turns fractions of the base stats into the amounts that each level adds. A stat without a number
// in `stats` counts as 0 and is left out.
Json Gain(const ItemKind& kind, const PartSource& part, const Json& stats, const Json& where) {
    Json gain = Json::Object();
    for (const auto& [stat, fraction] : part.gain) {
        const FieldInfo* field = kind.params.FindField(stat);
        if (!field) throw JsonError("unknown stat '" + stat + "'", where);
        const double exact = stats[stat].IsNumber() ? stats[stat].AsDouble() * fraction : 0;
        // Integer stats are rounded for each level, and the rounding adds up: 5% of a clip of 30
        // is 1.5, so each level adds 2 and ten levels add 20. For a clip of 6 it is 0.3, which
        // rounds to 0 and drops out.
        const double amount = field->type().kind == TypeInfo::Kind::Integer ? std::round(exact) : exact;
        if (amount != 0) gain.Set(stat, Number(amount));
    }
    if (gain.Size() == 0) throw JsonError("an upgrade of this item would change none of its stats", where);
    return gain;
}

/// Levels up to `firstLevel` come with the item: they cost nothing, but add their gain.
Json Steps(const ItemKind& kind, const std::string& partKey, const PartSource& part, const Json& gain, int firstLevel,
           const Json& where) {
    // Called only for bought levels, so `position` is never negative and a part whose levels all
    // come with the item needs no prices.
    const auto entryOf = [&](const std::vector<int>& table, int position) {
        if (position >= std::ssize(table)) throw JsonError("the part has more levels than prices or rewards", where);
        return table[static_cast<size_t>(position)];
    };
    Json steps = Json::Array();
    // Level 0 is included, so that entry i has level i, as UpgradeTrack expects.
    for (int level = 0; level <= part.maxLevel; ++level) {
        const bool bought = level > firstLevel;
        Json& step = steps.Add(Json::Object());
        // The id is made from the names of item and part and from the level, so it does not depend
        // on the order of entries in the files.
        step.Set("id", ContentKey::IdOf(partKey + "/" + std::to_string(level)).ToString());
        step.Set("level", level);
        // Coins are looked up by level, cards by the count of bought steps. With `firstLevel` 3,
        // level 5 costs `coins[4]` and `cards[1]`.
        step.Set("buyInfo",
                 Json::Object({{"softCurrencyCost", bought ? entryOf(part.coins, level - 1) : 0},
                               {"itemCurrencyCost", bought ? entryOf(part.cards, level - firstLevel - 1) : 0}}));
        // Level 0 has no gain, so an item at level 0 has its base stats.
        if (level > 0) step.Set(kind.gainField, gain);
        if (bought && !part.xp.empty()) step.Set("reward", Json::Object({{"xp", entryOf(part.xp, level - 1)}}));
    }
    return Json::Object({{"levels", std::move(steps)}});
}

/// The entry with its name, and with `baseParams` and `partUpgrades` in place of `stats`, `parts` and `gain`.
Json ItemRecord(PackContext& context, const ItemKind& kind, const std::string& key, Json entry, const Json& upgrades,
                int initialLevel) {
    // `entry` is a copy, and these three fields are taken out of it because the finished record
    // has others in their place.
    const Json stats = entry.Take("stats");
    const Json masterGain = entry.Take("gain");
    Json parts = entry.Take("parts");
    // Every item has a master part, so the entry does not have to list it.
    parts.Add(Placed("master", entry));

    Json tracks = Placed(Json::Object(), entry);
    for (const Json& partName : parts.Items()) {
        const auto name = context.Read<std::string>(partName);
        if (!upgrades.Contains(name))
            throw JsonError("upgrades.yaml has no part '" + name + "' for this kind of item", partName);
        const bool master = name == "master";
        auto part = context.Read<PartSource>(upgrades[name]);
        // The item's own gain replaces the shared one as a whole; the two are not merged.
        if (master && !masterGain.IsNull()) part.gain = context.Read<decltype(part.gain)>(masterGain);
        const Json gain = Gain(kind, part, stats, partName);
        // Only the master part starts with free levels. The others are bought from level 1 on.
        tracks.Set(name, Steps(kind, key + "/" + name, part, gain, master ? initialLevel : 0, upgrades[name]));
    }
    entry.Set("name", ContentKey(key).Name());
    entry.Set("baseParams", stats);
    entry.Set("partUpgrades", std::move(tracks));
    return entry;
}

// Stacks grow with the square root, so large amounts do not split into many: 100 cards make 5
// stacks, 20 make 3, and 0 make none.
int StacksOf(float cards) {
    return static_cast<int>(std::ceil(std::sqrt(cards) / 2));
}

ChestRewards ChestRow(const ChestSource& chest, int index) {
    // Row 0 has scale 1. With a rise of 0.15, row 2 has 1.3, so 100 coins become 130. Gems stay
    // the same in every row.
    const float scale = 1 + chest.rise * static_cast<float>(index);
    const auto coins = [&](size_t bound) {
        return static_cast<int>(std::lround(static_cast<float>(chest.coins[bound]) * scale));
    };
    ChestRewards row{.minSoft = coins(0),
                     .maxSoft = coins(1),
                     .softDropRate = 1,
                     .minHard = chest.gems[0],
                     .maxHard = chest.gems[1]};
    (chest.type == ChestType::Clan ? row.level : row.league) = index;
    row.hardDropRate = row.maxHard > 0 ? 1 : 0;

    const auto fill = [](float& quantity, int& stacks, float cards) {
        quantity = cards;
        stacks = StacksOf(cards);
    };
    fill(row.commonQuantity, row.commonStacks, chest.cards.ValueOr(Rarity::common) * scale);
    fill(row.rareQuantity, row.rareStacks, chest.cards.ValueOr(Rarity::rare) * scale);
    fill(row.epicQuantity, row.epicStacks, chest.cards.ValueOr(Rarity::epic) * scale);
    fill(row.legendaryQuantity, row.legendaryStacks, chest.cards.ValueOr(Rarity::legendary) * scale);
    // The same cards are counted twice, by rarity above and by kind of item below, so both groups
    // have the same total. Of 40 cards, 20 are for weapons and 10 each for characters and
    // consumables.
    const float cards = row.commonQuantity + row.rareQuantity + row.epicQuantity + row.legendaryQuantity;
    fill(row.weaponsQuantity, row.weaponsStacks, cards * WeaponShare);
    fill(row.charactersQuantity, row.charactersStacks, cards * (1 - WeaponShare) / 2);
    fill(row.consumablesQuantity, row.consumablesStacks, cards * (1 - WeaponShare) / 2);
    return row;
}

} // namespace

// Works down through the members of objects. An array is returned as written, and so is a plain
// value.
Json Expand(PackContext& context, const Json& value) {
    if (value.Contains("rows")) return Rows(context, value);
    Json result = value;
    if (result.IsObject())
        for (auto& [name, member] : result.Members()) member = Expand(context, member);
    return result;
}

Json WeaponRecord(PackContext& context, const std::string& key, const Json& entry, const Json& upgrades,
                  int initialLevel) {
    Json record = ItemRecord(context, {TypeOf<WeaponParams>(), "weaponParams"}, key, entry, upgrades, initialLevel);
    Json tier = Placed(Json::Object(), entry);
    // A weapon that names no tier gets tier 0.
    tier.Set("tier", record.Contains("tier") ? record.Take("tier") : Json(0));
    for (const char* field : {"baseParams", "partUpgrades"}) tier.Set(field, record.Take(field));
    // There is exactly one tier, so the initial tier is also the highest and MaxPrestige is 0.
    record.Set("tiers", Json::Array({std::move(tier)}));
    return record;
}

Json CharacterRecord(PackContext& context, const std::string& key, const Json& entry, const Json& upgrades,
                     int initialLevel) {
    return ItemRecord(context, {TypeOf<CharacterParams>(), "partParams"}, key, entry, upgrades, initialLevel);
}

Json ConsumableRecord(PackContext& context, const std::string& key, const Json& entry, const Json& upgrades,
                      int initialLevel) {
    return ItemRecord(context, {TypeOf<ConsumableParams>(), "partParams"}, key, entry, upgrades, initialLevel);
}

Json ChestRecord(PackContext& context, const std::string& key, const Json& entry, int leagues, int clanLevels) {
    const auto source = context.Read<ChestSource>(entry);
    // The values are matched by position, so their order must follow the fields of ChestInfo.
    ChestInfo chest{ContentKey(key).Name(), source.type, source.unlockTime, source.maxAccumulated, source.unlockPoints};
    // Clan chests have a row for each clan level, the others one for each league.
    for (int row = 0; row < (source.type == ChestType::Clan ? clanLevels : leagues); ++row)
        chest.items.push_back(ChestRow(source, row));
    return Placed(ToJson(chest), entry);
}

} // namespace BalanceTables
