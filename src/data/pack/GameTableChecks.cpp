/*
 * Checks that the game's own tables fit together, from the global settings and the ladders of
 * levels and ranks to the leagues, chests and quests. Each group of checks stands alone, changes
 * nothing in the balance and reports a broken rule at the source entry concerned. Ids are followed
 * into the prize and chest tables, so these must be filled before CheckGameTables is called.
 */
#include "data/pack/Balance.h"

#include <algorithm>

namespace {

// The message of the check that uses this spells the number out, so the two must change together.
constexpr int SecondaryOfferPlaces = 5;

class GameTableCheck : BalanceCheck {
public:
    GameTableCheck(Engine::PackContext& context, const Balance& balance)
        : BalanceCheck(context, balance), _game(balance.game.info), _source(balance.game.source) {}

    void Globals() const {
        const Json& global = PlaceOf(_source, "global");
        Expect(_game.global.secondsPerHard > 0, PlaceOf(global, "secondsPerHard"), "secondsPerHard must be above 0");
        Expect(IsLeague(_game.global.seasonResetStartLeague), PlaceOf(global, "seasonResetStartLeague"),
               "there is no such league");
        // Equal counts mean that no rarity is missing, as the map holds each at most once.
        Expect(_game.rarity.size() == EnumValues<Rarity>().size(), PlaceOf(_source, "rarity"),
               "every rarity needs an entry");
        Expect(std::ranges::is_sorted(_game.clan.chest.requiredKills), PlaceOf(_source, "clan"),
               "the clan chest's levels must ascend");
        // One and the same map must meet both conditions. An open map that takes matches to unlock
        // does not help, nor does a closed one that takes none.
        Expect(
            std::ranges::any_of(_game.maps, [](const auto& map) { return map.avaiable && map.matchesToUnlock == 0; }),
            PlaceOf(_source, "maps"), "a newcomer needs a map that is available at once");
    }

    void Progress(const CalibrationSources& sources) const {
        using Level = GameInfo::PlayerLevelInfo;
        using Rank = GameInfo::PlayerRankInfo;
        const Json& player = PlaceOf(_source, "player");
        const Json& rankSource = PlaceOf(player, "ranks");
        const std::vector<Rank>& ranks = _game.player.ranks;
        Ladder(_game.player.levels, &Level::level, &Level::xp, _balance.server.info.newPlayer.level,
               PlaceOf(player, "levels"), "level", "xp");
        Ladder(ranks, &Rank::rank, &Rank::score, 0, rankSource, "rank", "score");

        for (const auto slots : {&Rank::unlockedQuests, &Rank::unlockedVipQuests}) {
            // `exchange` gives back the slots of the rank before and stores those of this one.
            // Slots of 0, 1, 1, 2 open 0, 1, 0, 1 and pass. A step from 0 to 2 opens two at once,
            // and one from 2 to 1 gives -1, so both fail. The count starts again at 0 for the VIP
            // slots.
            int open = 0;
            for (const Rank& rank : ranks) {
                const int opened = rank.*slots - std::exchange(open, rank.*slots);
                Expect(opened == 0 || opened == 1, rankSource, "ranks must open quest slots one at a time");
            }
        }
        // The test for emptiness comes first because back() needs an element.
        Expect(!ranks.empty() && ranks.back().unlockedOffers == SecondaryOfferPlaces, rankSource,
               "the last rank must open all five offers");
        for (const Rank& rank : ranks) {
            const auto* prize = _balance.prizes.Find(rank.reward);
            Expect(prize && prize->info.reward.currency, rankSource,
                   fmt::format("rank {} needs a prize with currency", rank.rank));
        }
        for (const auto* gameData : sources.DefinitionsOfType("GameData"))
            Expect(gameData->document["rankingSprites"].Size() == ranks.size(), gameData->document,
                   "rankingSprites needs one picture for each rank");
    }

    void Leagues() const {
        int number = 0;
        int previousElo = -1;
        for (const auto& [league, source, definition] : _balance.leagues.Values()) {
            // A league's number is its place in the table, which is why IsLeague can simply
            // compare with the size. Places are counted, so numbers 0, 2, 3 bring a report for
            // both the second and the third league.
            Expect(league.league == number, source,
                   fmt::format("leagues are numbered in order: this must be league {}", number));
            // The first league is held to 0 and never compared with previousElo. After it the rise
            // is strict: 0, 400, 400 fails at the third.
            Expect(number == 0 ? league.requiredElo == 0 : league.requiredElo > previousElo, source,
                   "requiredElo must begin at 0 and rise");
            Expect(league.demotedElo <= league.requiredElo, source, "demotedElo must not lie above requiredElo");
            Expect(!league.seasonResetChest.IsEmpty() && !league.visibleChests.empty(), source,
                   "a league needs seasonResetChest and visibleChests");
            previousElo = league.requiredElo;
            ++number;
        }
    }

    void Chests() const {
        const Json& chests = PlaceOf(_source, "chest");
        Expect(_game.chest.numberOfSlots > 0, chests, "numberOfSlots must be above 0");
        // ExpectChests has nothing to say about an empty list, so the two cycles are tested for
        // content here.
        Expect(!_game.chest.chestCycle.empty() && !_game.chest.questCycle.empty(), chests,
               "chestCycle and questCycle each need a chest");
        ExpectChests({_game.chest.dailyChest}, ChestType::Daily, PlaceOf(chests, "dailyChest"));
        ExpectChests({_game.chest.freeChest}, ChestType::Free, PlaceOf(chests, "freeChest"));
        ExpectChests(_game.chest.chestCycle, ChestType::Cycle, PlaceOf(chests, "chestCycle"));
        ExpectChests(_game.chest.questCycle, ChestType::Quest, PlaceOf(chests, "questCycle"));
        ExpectChests({_game.clan.chest.chestId}, ChestType::Clan, PlaceOf(_source, "clan"));
        for (const auto& step : _game.tutorial.steps)
            ExpectChests(step.possibleChests, ChestType::Tutorial, _source["tutorial"]);

        for (const auto& [chest, source, definition] : _balance.chests.Values()) {
            // A daily chest falls under both rules and needs a time, a limit and points. A free
            // chest needs the first two, a quest chest only the points.
            const bool accumulates = chest.type == ChestType::Daily || chest.type == ChestType::Free;
            const bool takesPoints = chest.type == ChestType::Daily || chest.type == ChestType::Quest;
            Expect(chest.type != ChestType::Unknown && !chest.items.empty(), source,
                   "a chest needs a type and a reward row");
            Expect(!accumulates || (chest.unlockTime > 0 && chest.maxAccumulated > 0), source,
                   "unlockTime and maxAccumulated must be above 0");
            Expect(!takesPoints || chest.unlockPoints > 0, source, "unlockPoints must be above 0");
        }
    }

    void Quests() const {
        for (const auto& [quest, source, definition] : _balance.quests.Values())
            Expect(quest.objective > 0 && quest.reward.currency, source,
                   "a quest needs an objective and a reward with currency");
    }

private:
    // cmp_less compares true values across signed and unsigned, so -1 counts as less than the
    // size. The test against 0 is what turns it away.
    bool IsLeague(int number) const { return number >= 0 && std::cmp_less(number, _balance.leagues.size()); }

    /// Numbers run on from `first` without a gap, and thresholds rise from 0.
    template <class Row>
    void Ladder(const std::vector<Row>& rows, int Row::* number, int Row::* threshold, int first, const Json& source,
                const char* numberName, const char* thresholdName) const {
        Expect(rows.size() >= 2, source, fmt::format("there must be at least two {}s", numberName));
        for (size_t i = 0; i < rows.size(); ++i) {
            // Each row is measured against the one before it, not against its place. Levels 1, 2,
            // 4, 5 therefore give one report, `level 3 is missing`, and 5 passes as 4 + 1.
            const int expected = i == 0 ? first : rows[i - 1].*number + 1;
            Expect(rows[i].*number == expected, PlaceOf(source.At(i), numberName),
                   fmt::format("{} {} is missing", numberName, expected));
            Expect(i == 0 ? rows[i].*threshold == 0 : rows[i].*threshold > rows[i - 1].*threshold,
                   PlaceOf(source.At(i), thresholdName), fmt::format("{} must begin at 0 and rise", thresholdName));
        }
    }

    void ExpectChests(const std::vector<UniqueId>& ids, ChestType type, const Json& where) const {
        for (const UniqueId id : ids) {
            const auto* chest = _balance.chests.Find(id);
            // An id that is not in the table fails just like a chest of the wrong type. Several
            // bad ids in one list are all reported at the same place.
            Expect(chest && chest->info.type == type, where, "this needs a chest of the type " + EnumName(type));
        }
    }

    // Both refer into the balance, which must outlive the check.
    const GameInfo& _game;
    const Json& _source;
};

} // namespace

void CheckGameTables(Engine::PackContext& context, const Balance& balance, const CalibrationSources& sources) {
    const GameTableCheck check(context, balance);
    check.Globals();
    check.Progress(sources);
    check.Leagues();
    check.Chests();
    check.Quests();
}
