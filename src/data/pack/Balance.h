#pragma once
#include "data/BotData.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/QuestData.h"
#include "data/ServerRules.h"
#include "data/items/CharacterData.h"
#include "data/items/ChestData.h"
#include "data/items/ConsumableData.h"
#include "data/items/WeaponInfo.h"
#include "data/pack/CalibrationSources.h"
#include "data/rewards/GameRewardData.h"
#include "data/store/StoreData.h"
#include "data/store/StorePackData.h"

/// The whole calibration in the records that the game will read, each beside the source to blame for it.
struct Balance {
    template <class Record> struct Entry {
        Record info;
        /// As written, with readable keys.
        Json source;
        /// The document of its definition; null for a file that is one record.
        Json definition;
    };
    template <class Record> using Table = OrderedMap<UniqueId, Entry<Record>>;

    Entry<GameInfo> game;
    Entry<StoreInfo> store;
    Entry<BotInfo> bots;
    Entry<ServerRules> server;
    Table<WeaponInfo> weapons;
    Table<ConsumableInfo> consumables;
    Table<CharacterInfo> characters;
    Table<PackInfo> packs;
    Table<ChestInfo> chests;
    Table<LeagueInfo> leagues;
    Table<GameRewardInfo> prizes;
    Table<QuestInfo> quests;
};

/// Reports every way in which the balance would make the game fail, stall or show nonsense.
void CheckGameTables(Engine::PackContext& context, const Balance& balance, const CalibrationSources& sources);
void CheckItems(Engine::PackContext& context, const Balance& balance);
void CheckStore(Engine::PackContext& context, const Balance& balance, const CalibrationSources& sources);

/// What the checks share.
class BalanceCheck {
protected:
    BalanceCheck(Engine::PackContext& context, const Balance& balance) : _balance(balance), _context(context) {}

    void Expect(bool holds, const Json& where, const std::string& rule) const {
        if (!holds) _context.Report(rule, where);
    }
    /// The field's own place; its record's when it is left out.
    static const Json& PlaceOf(const Json& record, std::string_view field) {
        return record.Contains(field) ? record[field] : record;
    }

    const Balance& _balance;

private:
    Engine::PackContext& _context;
};
