/*
 * Turns experience, score and trophies into levels, ranks and leagues, using the tables of the
 * game catalogue. Levels and ranks climb one step at a time, and each step grants its prize before
 * it is announced. Gained ranks are also queued, so that ApplyNewRank can announce them again
 * later. Leagues move by a single step for each check and grant nothing. The setters only store
 * and announce, so a caller that wants the climb runs the matching check afterwards.
 */
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/items/ChestDataItem.h"
#include "data/rewards/GameRewardData.h"
#include "data/user/PrivateProfile.h"

namespace User {
namespace {

const GameInfo::PlayerInfo& Tables() {
    return GameCatalog::Rules().player;
}

int XpOfLevel(int level) {
    return Require(Tables().FindLevel(level)).xp;
}

float ScoreOfRank(int rank) {
    return static_cast<float>(Require(Tables().FindRank(rank)).score);
}

} // namespace

// For an unknown id the result is empty, and the callers still announce the level or rank with it.
Ref<GameRewardData> PrivateProfile::GrantPrize(UniqueId prizeId) {
    const Ref<GameRewardData> prize = GameCatalog::Get().Rewards().ValueOr(prizeId);
    if (prize) ApplyRewards(prize->Info().reward.Rewards());
    return prize;
}

void PrivateProfile::SetXp(int xp) {
    // The tables are read only when somebody listens. The top level has no next one, so its own
    // start is passed for both limits.
    if (XpChanged.HasHandlers())
        XpChanged.Raise(_xp, xp, XpOfLevel(_level), XpOfLevel(LevelIsMaxed() ? _level : _level + 1));
    _xp = xp;
}

bool PrivateProfile::LevelIsMaxed() const {
    return !Tables().FindLevel(_level + 1);
}

void PrivateProfile::CheckLevelUp() {
    // A prize with experience may lead back here while the loop below is running; that loop then
    // picks up the new total.
    if (_levellingUp) return;
    // Clears the flag on leaving, also when a prize or a listener throws; otherwise later checks
    // would return at once.
    const ScopeExit done{[this] { _levellingUp = false; }};
    _levellingUp = true;
    // A level above what the experience reaches is lowered without an event: level 7 with
    // experience for 5 becomes 5, and the loop does not run.
    _level = std::min(_level, Tables().LevelFor(_xp));
    // The target is read again after each prize, which may hold experience, so every level is announced once and in
    // order.
    while (_level < Tables().LevelFor(_xp)) GainLevel();
}

void PrivateProfile::GainLevel() {
    PlayerServices::Current().SetupCurrencyVar("LevelUp", "");
    // The copy keeps the prize, the event and the log on the same level, even if a listener sets
    // another one.
    const int level = ++_level;
    const Ref<GameRewardData> prize = GrantPrize(Require(Tables().FindLevel(level)).reward);
    LevelChanged.Raise(level, prize);
    // Both totals are the same because only the limits have moved with the level.
    XpChanged.Raise(_xp, _xp, XpOfLevel(_level), LevelIsMaxed() ? 0 : XpOfLevel(_level + 1));
    PlayerServices::Current().ClearCurrencyVar();
    Log::Info("Player advanced to level {}!", level);
}

void PrivateProfile::SetScore(int score) {
    RaiseScoreChanged(_score, score);
    _score = score;
}

void PrivateProfile::RaiseScoreChanged(int previous, int current) const {
    if (!ScoreChanged.HasHandlers()) return;
    ScoreChanged.Raise(static_cast<float>(previous), static_cast<float>(current), ScoreOfRank(_rank),
                       ScoreOfRank(RankIsMaxed() ? _rank : _rank + 1));
}

bool PrivateProfile::RankIsMaxed() const {
    return !Tables().FindRank(_rank + 1);
}

void PrivateProfile::CheckRankUp() {
    // The target is read once. Rank 2 with a score for 5 gains 3, 4 and 5 in turn, while a rank
    // above the target drops to it silently.
    const int target = Tables().RankFor(_score);
    _rank = std::min(_rank, target);
    while (_rank < target) GainRank();
}

void PrivateProfile::GainRank() {
    PlayerServices::Current().SetupCurrencyVar("RankUp", "");
    const int rank = ++_rank;
    const Ref<GameRewardData> prize = GrantPrize(Require(Tables().FindRank(rank)).reward);
    // Queued before the event, so a listener that calls ApplyNewRank already finds this rank.
    _newRanks.push_back({rank, prize});
    RankChanged.Raise(rank, prize);
    if (RankChanged.HasHandlers()) Log::Debug("RankChanged");
    RaiseScoreChanged(_score, _score);
    PlayerServices::Current().ClearCurrencyVar();
    Log::Info("Player advanced to rank {}!", rank);
}

void PrivateProfile::ApplyNewRank() {
    if (_newRanks.empty()) return;
    const NewRank oldest = _newRanks.front();
    // Removed before the event, so a listener that calls this method again gets the next rank. The
    // prize was granted earlier and is only shown here.
    _newRanks.pop_front();
    Log::Debug("Rank level up ({})", oldest.rank);
    RankChanged.Raise(oldest.rank, oldest.reward);
}

void PrivateProfile::SetTrophies(int trophies) {
    _trophies = std::max(trophies, 0);
    TrophiesChanged.Raise(_trophies);
    // The record only rises here: after 150 trophies, a fall to 90 leaves it at 150.
    if (_battleStats.MaxElo() < _trophies) _battleStats.SetMaxElo(_trophies);
}

void PrivateProfile::CheckLeagueUp() {
    const GameCatalog& catalog = GameCatalog::Get();
    const Ref<LeagueData> higher = catalog.FindLeague(_league + 1);
    const Ref<LeagueData> lower = catalog.FindLeague(_league - 1);
    // Both limits are strict: if 1000 is required, 1001 promotes and 1000 does not; if demotion is
    // at 900, 899 demotes and 900 does not. A missing neighbour means no move in that direction.
    if (higher && _trophies > higher->Info().requiredElo) {
        // Set before the announcement, so listeners already see it. A demotion leaves the flag as
        // it was.
        _pendingLeagueUpDisplay = true;
        MoveToLeague(*higher, LeaguePromoted);
        Log::Info("Player was promoted to {}({})!", higher->Title(), _league);
    } else if (lower && _trophies < catalog.FindLeague(_league)->Info().demotedElo) {
        MoveToLeague(*lower, LeagueDemoted);
        Log::Info("Player was demoted to {}({})!", lower->Title(), _league);
    }
}

void PrivateProfile::MoveToLeague(const LeagueData& league, const Event<int, std::string, int, Chests>& announcement) {
    // Stored first, because the chests below are built for the new league. They only describe it
    // and are not added to the player's chests.
    _league = league.Info().league;
    Chests chests;
    for (const auto& definition : GameCatalog::Get().ChestsData())
        chests.push_back(std::make_shared<ChestDataItem>(definition, _league));
    announcement.Raise(_league, league.Title(), league.Info().victoryRewardSoft, chests);
}

} // namespace User
