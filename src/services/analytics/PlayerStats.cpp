/*
 * Adds the signed-in player's match count as "PlayCount", or 0 with nobody signed in.
 */
#include "data/user/PrivateProfile.h"
#include "services/analytics/Analytics.h"

void Analytics::AddPlayerStats(Parameters& parameters) {
    const auto player = PlayerServices::Current().SignedInPlayer();
    parameters.Set("PlayCount", player ? player->BattleStats().Matches() : 0);
}
