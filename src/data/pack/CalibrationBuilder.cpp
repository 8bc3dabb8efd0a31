/*
 * Turns the calibration sources into typed records and writes them out as assets with ids in place
 * of content keys. One pass fills `_balance` step by step, and later steps read what earlier ones
 * put there. Along the way `List` gathers the paths of the definitions in `_catalog`, which is
 * written once the tables are done. The checks come last, because they look across tables and need
 * the whole balance.
 */
#include "data/GameCatalog.h"
#include "data/pack/Balance.h"
#include "data/pack/BalanceTables.h"
#include "data/store/IapId.h"
#include "platform/plugins/BillingStandIn.h"

// Turns the sources that say `asset: Calibration` into the calibration files, the back end's own rules, the
// billing stand-in's price list, and the catalogue of the definitions that they name.

using namespace Engine;

namespace {

class CalibrationBuilder {
public:
    CalibrationBuilder(PackContext& context, const std::vector<PackSource>& sources)
        : _context(context), _sources(context, sources) {}

    // The order matters. `game` goes first, because AddItems looks up a rarity's initial level in
    // it and AddChests the clan chest's levels. `leagues` goes before the chests, whose row count
    // it sets, and `server` before the billing list, which takes the subscription days from it.
    void Build() {
        AddSingle("game", _balance.game);
        AddSingle("store", _balance.store);
        AddSingle("bots", _balance.bots);
        AddSingle("server", _balance.server);
        AddItems("weapons", "WeaponData", _balance.weapons, BalanceTables::WeaponRecord);
        AddItems("characters", "CharacterData", _balance.characters, BalanceTables::CharacterRecord);
        AddItems("consumables", "ConsumableData", _balance.consumables, BalanceTables::ConsumableRecord);
        AddTable("packs", "StorePackData", "packs", _balance.packs, AsWritten);
        AddTable("leagues", "LeagueData", "leagueData", _balance.leagues, AsWritten);
        AddTable("prizes", "GameRewardData", "rewardsData", _balance.prizes, AsWritten);
        AddTable("quests", "QuestData", "questData", _balance.quests, Named);
        AddChests();
        AddCatalog();
        AddBillingCatalog();

        CheckGameTables(_context, _balance, _sources);
        CheckItems(_context, _balance);
        CheckStore(_context, _balance, _sources);
    }

private:
    using Writer = std::function<Json(const std::string& key, const Json& entry)>;

    static Json AsWritten(const std::string&, const Json& entry) { return entry; }
    // Takes the entry by value, so the name goes into a copy and the source stays as written.
    static Json Named(const std::string& key, Json entry) {
        entry.Set("name", ContentKey(key).Name());
        return entry;
    }

    void AddFile(const std::string& name, const Json& contents) {
        _context.AddAsset("calibration/" + name, "TextAsset", Json::Object({{"text", contents.ToString()}}));
    }

    // Keeps two forms of one file: `source` with readable keys, where the checks point, and
    // `info`, read from the same contents with ids that are written out.
    template <class Record> void AddSingle(const std::string& name, Balance::Entry<Record>& entry) {
        entry.source = _sources.File(name);
        const Json contents = _sources.WithIds(entry.source);
        entry.info = _context.Read<Record>(contents);
        AddFile(name, contents);
    }

    /// A file with one record for each definition of a type. Its order is that of their list in the catalogue.
    template <class Record>
    void AddTable(const std::string& name, std::string_view type, const char* catalogList,
                  Balance::Table<Record>& table, const Writer& write) {
        const Json& file = _sources.File(name);
        Json contents = Json::Object();
        for (const auto& [key, entry] : file.Members()) {
            const auto* definition = _sources.FindDefinition(key);
            // A weapon's key among the characters fails here as an unknown key does. The entry is
            // left out of file, table and catalogue, and the loop goes on, so one run can show
            // several mistakes.
            if (!definition || definition->document["asset"] != type) {
                _context.Report(fmt::format("unknown id '{}': no {} has it", key, type), entry);
                continue;
            }
            const UniqueId id = ContentKey::IdOf(key);
            // The writer runs before WithIds, so it works on readable keys, and keys in what it
            // adds become ids as well.
            const Json& record = contents.Set(id.ToString(), _sources.WithIds(write(key, entry)));
            table.Set(id, {_context.Read<Record>(record), entry, definition->document});
            List(catalogList, *definition);
        }
        // The loop above starts from the file, this one from the definitions, to find those
        // without an entry. The test is true when both sides agree: no entry and no prefix gives
        // `needs`, an entry and the prefix gives `must not have`.
        for (const auto* definition : _sources.DefinitionsOfType(type)) {
            const auto key = _context.Read<std::string>(definition->document["id"]);
            // The stand-ins for waiting quest slots must stay out of the table, or they would pass for quests.
            if (file.Contains(key) == key.starts_with("waiting/"))
                _context.Report(fmt::format("'{}' {} an entry in {}.yaml", key,
                                            file.Contains(key) ? "must not have" : "needs", name),
                                definition->document);
        }
        AddFile(name, contents);
    }

    template <class Record>
    void AddItems(const std::string& name, std::string_view type, Balance::Table<Record>& table,
                  decltype(BalanceTables::WeaponRecord) write) {
        // `name` is both the file's name and the section of upgrades.yaml. The three kinds of item
        // share one catalogue list, in the order of the calls in Build.
        AddTable(name, type, "collectibleItems", table, [&](const std::string& key, const Json& entry) {
            const int initialLevel =
                _balance.game.info.rarity.ValueOr(_context.Read<Rarity>(entry["rarity"])).initialLevel;
            return write(_context, key, entry, _sources.File("upgrades")[name], initialLevel);
        });
    }

    void AddChests() {
        const auto leagues = static_cast<int>(_balance.leagues.size());
        const auto clanLevels = static_cast<int>(_balance.game.info.clan.chest.requiredKills.size());
        AddTable("chests", "ChestData", "chestsData", _balance.chests, [&](const std::string& key, const Json& entry) {
            return BalanceTables::ChestRecord(_context, key, entry, leagues, clanLevels);
        });
    }

    void List(const char* catalogList, const CalibrationSources::Definition& definition) {
        // The list is made on its first use, so one to which nothing is added is absent from the
        // catalogue, not empty.
        if (!_catalog.Contains(catalogList)) _catalog.Set(catalogList, Json::Array());
        _catalog.Find(catalogList)->Add(definition.path);
    }

    void AddCatalog() {
        for (const auto* product : _sources.DefinitionsOfType("IapId")) List("products", *product);
        for (const auto* gameData : _sources.DefinitionsOfType("GameData")) _catalog.Set("gameData", gameData->path);
        _catalog.Set("storeData", Json::Object());
        _catalog.Set("botData", Json::Object());
        _context.AddAsset(GameCatalog::ResourceName, "GameCatalog", _catalog);
    }

    void AddBillingCatalog() {
        OrderedMap<std::string, Platform::BillingStandIn::Listing> listings;
        for (const auto* product : _sources.DefinitionsOfType("IapId")) {
            const auto sku = _context.Read<std::string>(product->document["defaultId"]);
            // 499 cents give 499 / 100 = 4 and 499 % 100 = 99, hence `$4.99`. The width of two
            // writes a remainder of 5 as `05`.
            const int cents = IapId::TierToCents(_context.Read<int>(product->document["expectedPriceTier"]));
            listings.Set(sku, {fmt::format("${}.{:02}", cents / 100, cents % 100),
                               _balance.server.info.subscriptionDays.ValueOr(sku)});
        }
        AddFile("billing", ToJson(listings));
    }

    PackContext& _context;
    CalibrationSources _sources;
    Balance _balance;
    Json _catalog = Json::Object();
};

void BuildCalibration(PackContext& context, const std::vector<PackSource>& sources) {
    if (!sources.empty()) CalibrationBuilder(context, sources).Build();
}

} // namespace

PACK_GROUP_BUILDER("Calibration", BuildCalibration);
