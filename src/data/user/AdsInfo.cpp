/*
 * Limits free-gem videos by a daily count and a cooldown.
 */
#include "data/user/AdsInfo.h"

#include "data/GameCatalog.h"
#include "data/GameInfo.h"

bool AdsInfo::CanWatch(DateTime now) {
    // A video at 23:50 no longer counts at 00:05, but its cooldown still applies.
    if (lastTimeGems < now.Date()) counter = 0;
    const GameInfo::AdData& limits = GameCatalog::Rules().ads;
    return counter < limits.dailyLimit && lastTimeGems.AddSeconds(limits.cooldownBetweenViews) <= now;
}

void AdsInfo::CountVideo(DateTime now) {
    ++counter;
    lastTimeGems = now;
}
