/*
 * Settles a finished match in two halves. `ApplyAndSubmitMatchResult` runs where the match was
 * decided: it works out the rating changes, writes them into the players' profiles and sends the
 * report to the back end. `OnMatchEnded` runs on a device: it finds the local player's line in the
 * final ranking, applies it to the stored profile, notes in the message what was received, and
 * keeps a copy as the result. Offline both halves run on the same device, and the submission has
 * to come first, because `OnMatchEnded` clears the match id.
 */
#include "match/manager/MatchManager.h"

#include "app/App.h"
#include "base/Log.h"
#include "data/MapSceneData.h"
#include "data/rewards/ProfileChange.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "match/MatchEvents.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/modes/GameModeController.h"
#include "match/modes/GameModeData.h"
#include "progression/EloManager.h"
#include "progression/UIRewardAnimation.h"
#include "server/api/DedicatedServerHandlerClient.h"
#include "server/api/MetagameHandlerClient.h"

// The result of a match: reported by whoever decided it, and applied to the profile on each player's device.

namespace {

using Line = MatchEndInfoMessage::RankingElement;
using Profile = MatchManager::Profile;

// The menu's reward animations: their kinds, and how many icons fly.
constexpr int SoftCurrencyAnimation = 2, TrophyAnimation = 3;
constexpr int AnimatedIcons = 5;

// The rated team holds plain pointers, which are good for as long as the caller's list keeps the
// profiles.
EloManager::RatedTeam Rated(const std::vector<Profile>& team) {
    EloManager::RatedTeam rated;
    for (const Profile& profile : team) rated.push_back(profile.get());
    return rated;
}

// Reads the changes stored in the profile, so the ratings must be calculated before. `eloDelta`
// carries the trophies, `trueEloDelta` the separate rating.
MatchReport::Player ReportLine(const NetworkUserProfile& profile) {
    return {.playerPublicId = profile.publicProfile->publicId,
            .winner = profile.winner,
            .eloDelta = profile.trophyDelta,
            .trueEloDelta = profile.trueEloDelta,
            .scoreDelta = profile.score,
            .kills = profile.kills,
            .deaths = profile.deaths,
            .killFeed = profile.PlayerKillFeed(),
            .usedConsumables = profile.UsedConsumables(),
            .hasVip = profile.publicProfile->hasVip};
}

// For matches reported by a server. The changes are added to what the user has, so applying a line
// twice would count it twice. Kills also serve as points towards the daily chest: 7 kills give 7.
void ApplyLine(User::PrivateProfile& user, const Line& line) {
    user.SetTrueElo(user.TrueElo() + line.trueEloDelta);
    user.ApplyReward(EloReward(line.trophiesDelta));
    user.ApplyReward(ScoreReward(line.score));
    user.GetChestInventory().AddDailyChestUnlockPoints(line.kills);
    user.BattleStats().kills += line.kills;
    user.BattleStats().deaths += line.deaths;
}

void GrantVictory(User::PrivateProfile& user, const Line& line, bool offline, MatchEndPlayerInfo& info) {
    Analytics::SetupCurrencyVar("MatchWon");
    // The back end pays a match on the device by the player's own VIP, which the line cannot claim.
    const bool doubled = offline ? user.HasVip() : line.hasVip;
    const int soft = user.GetVictorySoftReward() * (doubled ? 2 : 1);
    // The coins are granted whole or refused. With a reward of 20 and VIP, 40 are asked for; if
    // they are refused, the info shows 0 and the daily limit as reached.
    const bool granted = user.ApplyVictorySoftReward(soft);
    info.receivedVictorySoft = granted ? soft : 0;
    info.reachedVictorySoftDailyLimit = !granted;

    User::ChestInventory& chests = user.GetChestInventory();
    // Offline the next chest is looked up for display, while online it is added to the inventory.
    info.receivedChest = offline ? chests.NextChestFromCycle() : chests.AddNextChestFromCycle();
    if (!offline) ++user.BattleStats().wins;

    if (line.trophiesDelta > 0) UIRewardAnimation::CacheAnimation({TrophyAnimation, AnimatedIcons});
    if (granted) UIRewardAnimation::CacheAnimation({SoftCurrencyAnimation, AnimatedIcons});
}

// The old trophies come as an argument because the user's count may have changed by now.
// `position` is the index in the ranking, counted from 0.
void ReportMatchEnd(const MatchManager& matches, const MatchEndInfoMessage& result, int position, int oldTrophies) {
    const Line& line = result.ranking.at(position);
    // False on a tie as well, when no team is victorious. After a 10 to 7 match the loser's device
    // reports 7 as its own score and 10 as the opponent's.
    const bool won = result.victoriousTeam == matches.LocalPlayerTeam();
    Analytics::MatchEnd({.matchId = matches.MatchId(),
                         .battleResult = result.victoriousTeam == Team::None ? "Tie"
                                         : won                               ? "Win"
                                                                             : "Lose",
                         .mapId = MatchManager::CurrentMap()->GetUniqueId(),
                         .matchTime = matches.GetObjective()->ElapsedMatchTime(),
                         .isTimeOut = matches.GetObjective()->CurrentMatchTime() == 0,
                         .position = position,
                         .score = line.score,
                         .kills = line.kills,
                         .deaths = line.deaths,
                         .gameMode = matches.CurrentGameMode(),
                         .team = matches.LocalPlayerTeam(),
                         .userTeamScore = won ? result.victoriousTeamScore : result.defeatedTeamScore,
                         .opponentTeamScore = won ? result.defeatedTeamScore : result.victoriousTeamScore,
                         .oldTrophies = oldTrophies,
                         .earnedTrophies = line.trophiesDelta});
}

/// A match on the device counts as played and earns a victory's coins, as the back end pays it, and no more: no one
/// else saw it, so its rating, score, other statistics and chest progress count only when a match server reports them.
/// Nor does it count at all past the day's matches on the device, or sooner after the last than a match can take,
/// which the back end would not count either.
void ApplyResult(const MatchManager& matches, MatchEndInfoMessage& result, int position) {
    User::PrivateProfile& user = Require(App::PrivateUser());
    const Line& line = result.ranking.at(position);
    const bool offline = MatchManager::IsSinglePlayer();
    const int oldTrophies = user.Trophies();
    if (!offline) ApplyLine(user, line);
    // Sent before the check below, so a match on the device is reported to the analytics even when
    // it does not count.
    ReportMatchEnd(matches, result, position, oldTrophies);
    MatchEndPlayerInfo& info = result.matchEndPlayerInfo;
    // Replaces the whole info, and does so before the early return, so the result names the winner
    // even for a match that does not count. `GrantVictory` adds the coins and the chest later.
    info = {.winner = result.victoriousTeam == matches.LocalPlayerTeam(),
            .receivedTrophies = offline ? 0 : line.trophiesDelta,
            .receivedScore = offline ? 0 : line.score};
    if (offline && !user.MatchesOnDevice().Allows(App::UtcNow())) {
        Log::Info("A match on the device that does not count: too soon after the last, or past the day's");
        return;
    }
    if (offline) user.MatchesOnDevice().Count();
    user.BattleStats().SetMatches(user.BattleStats().Matches() + 1);
    Log::Info("Matches played: {}", user.BattleStats().Matches());

    // A tie is neither a win nor a loss, though it has been counted as played. A defeat on the
    // device leaves the losses as they are.
    if (info.winner)
        GrantVictory(user, line, offline, info);
    else if (result.victoriousTeam != Team::None && !offline)
        ++user.BattleStats().losses;
}

} // namespace

// The ratings come first because the report lines copy the changes from the profiles. A tie or an
// offline match calculates none. The separate rating moves in whatever mode is played, trophies in
// the ranked mode.
void MatchManager::ApplyAndSubmitMatchResult(const std::vector<Profile>& victoriousPlayers,
                                             const std::vector<Profile>& defeatedPlayers, bool tie) {
    if (!_isSinglePlayer && !tie) {
        const EloManager& ratings = *App::GetEloManager();
        ratings.CalculateAndApplyTrueEloDelta(Rated(victoriousPlayers), Rated(defeatedPlayers));
        // A mode list without a ranked mode moves no trophies.
        const Ref<GameModeData> ranked = RankedMode();
        if (ranked && _currentGameMode == ranked->GetGameMode())
            ratings.CalculateAndApplyRegularEloDelta(Rated(victoriousPlayers), Rated(defeatedPlayers));
    }

    std::vector<MatchReport::Player> humans;
    std::vector<MatchReport::Bot> bots;
    for (const std::vector<Profile>* team : {&victoriousPlayers, &defeatedPlayers})
        for (const Profile& profile : *team) {
            // A bot is reported by its id and rating change alone, a human with the full line.
            // Offline the bots are collected but not sent.
            if (profile->IsBot())
                bots.push_back({profile->BotId(), profile->trueEloDelta});
            else
                humans.push_back(ReportLine(*profile));
        }

    if (_isSinglePlayer)
        App::MetagameClient()->SubmitMatchEnd(_matchId, humans, _currentGameMode, tie);
    else
        App::MetagameServer()->SubmitMatchEnd(_matchId, humans, bots, _currentGameMode, tie);
}

void MatchManager::OnMatchEnded(MatchEndInfoMessage& message) {
    // The end is applied once for each loaded match, so a repeated message gives no second reward;
    // `LoadMatchClient` clears the result. The state would not do for this test, as offline
    // `MatchEndedServer` may have set it to ended already.
    if (_result) return;
    MatchGlobalPlayerCounter = 0;
    _matchState = MatchState::Ended;

    // Without a local profile, or without a line for it, no rewards are applied, but the match
    // still ends and its result is kept.
    const auto line = _localProfile ? std::ranges::find(message.ranking, _localProfile->UserId(), &Line::userId)
                                    : message.ranking.end();
    if (line == message.ranking.end())
        Log::Warning("The final ranking has no line for this player");
    else
        ApplyResult(*this, message, static_cast<int>(line - message.ranking.begin()));

    // The id is cleared after `ApplyResult`, which reports it. The copy is made after it too, so
    // that it holds the player's info, and before the event, so that listeners find `Result` set.
    _matchId.clear();
    _result = std::make_shared<MatchEndInfoMessage>(message);
    AfterMatchEnded.Raise(message);
}
