/*
 * Works out from one date, lockedUntil, and a points counter whether a chest can be opened, how
 * long it still has to wait and how many have accumulated. Nothing ticks: the count and the wait
 * are computed from the clock on each call. Opening a daily or free chest moves lockedUntil so
 * that the same formula yields one chest fewer, and then the points are paid. The VIP switch
 * raises the cap by one and changes how a free chest's wait is read.
 */
#include "data/items/ChestDataItem.h"

#include "base/Format.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/PlayerServices.h"
#include "data/store/Purchasing.h"

#include <algorithm>

namespace {

DateTime Now() {
    return PlayerServices::Current().UtcNow();
}

bool VipEnabled() {
    return GameCatalog::Rules().featureToggle.vipEnabled;
}

} // namespace

std::string ChestDataItem::Title() const {
    // Levels count from 0, so level 0 is shown as 1.
    return Type() == ChestType::Clan ? Format(_data->Title(), level + 1) : _data->Title();
}

const ChestRewards& ChestDataItem::Items() const {
    const std::vector<ChestRewards>& rows = _data->Info().items;
    // The clamp to 0 must precede the cast: a negative value would turn into a huge index and
    // select the last row instead of the first.
    const auto row = static_cast<size_t>(std::max(Type() == ChestType::Clan ? level : league, 0));
    // With no rows, size() - 1 wraps to the largest size_t, the index stays as it was and at()
    // throws.
    return rows.at(std::min(row, rows.size() - 1));
}

int ChestDataItem::AccumulationCap() const {
    return MaxAccumulated() + (VipEnabled() ? 1 : 0);
}

int ChestDataItem::CurrentAccumulated() const {
    return AccumulatedAt(Now());
}

int ChestDataItem::AccumulatedAt(DateTime now) const {
    if (!Accumulates()) return 0;
    if (!IsStarted()) return VipEnabled() ? 2 : 1;
    if (now < *lockedUntil) return 0;
    // The first chest comes at lockedUntil itself, hence the + 1 below: with a period of 100
    // seconds, 250 seconds later there are 3, if the cap allows. The lower bound of 1 prevents
    // division by zero.
    const auto periods = static_cast<int64_t>((now - *lockedUntil).TotalSeconds()) / std::max(UnlockTime(), 1);
    return static_cast<int>(std::min<int64_t>(periods + 1, AccumulationCap()));
}

TimeSpan ChestDataItem::TimeLockedAt(DateTime now) const {
    return IsStarted() && now < *lockedUntil ? *lockedUntil - now : TimeSpan();
}

bool ChestDataItem::IsUnlocking() const {
    const bool locked = TimeLockedAt(Now()) > TimeSpan();
    switch (Type()) {
    // A daily chest also counts as unlocking while its points are short, even when its timer has
    // run out.
    case ChestType::Daily: return locked || currentUnlockPoints < UnlockPoints();
    case ChestType::Free:
    case ChestType::Cycle:
    case ChestType::Tutorial: return locked;
    default: return false;
    }
}

TimeSpan ChestDataItem::RemainingTimeToUnlock() const {
    const DateTime now = Now();
    const TimeSpan unlockTime = TimeSpan::FromSeconds(UnlockTime());
    switch (Type()) {
    case ChestType::Daily: return TimeLockedAt(now);
    case ChestType::Free: {
        // With the VIP switch on, the first accumulated chest is the VIP's: everyone else waits for the second.
        const bool onlyVipChest = VipEnabled() && IsStarted() && AccumulatedAt(now) == 1;
        // The second chest comes one period after lockedUntil: 30 seconds into a period of 100, a
        // player without VIP still waits 70.
        if (onlyVipChest && !(owner && owner->HasVip())) return std::max(unlockTime - (now - *lockedUntil), TimeSpan());
        return TimeLockedAt(now);
    }
    case ChestType::Cycle:
    // Before the timer starts, the whole period is still to be waited.
    case ChestType::Tutorial: return IsStarted() ? TimeLockedAt(now) : unlockTime;
    default: return {};
    }
}

bool ChestDataItem::CanOpen() const {
    const bool hasPoints = currentUnlockPoints >= UnlockPoints();
    // Quest chests have no timer and get a zero wait, so points alone decide for them.
    const bool timeIsUp = RemainingTimeToUnlock() == TimeSpan();
    switch (Type()) {
    case ChestType::Daily: return hasPoints && timeIsUp;
    case ChestType::Free:
    case ChestType::Cycle:
    case ChestType::Tutorial: return timeIsUp;
    case ChestType::Quest: return hasPoints;
    default: return false;
    }
}

int ChestDataItem::UnlockNowCost() const {
    if (Type() == ChestType::Tutorial) return 0;
    // The wait can exceed the chest's own period; 5000 seconds left on a period of 3600 are priced
    // as 3600.
    return GameCatalog::Rules().global.SkipCost(std::min(RemainingTimeToUnlock(), TimeSpan::FromSeconds(UnlockTime())));
}

void ChestDataItem::UpdateUnlockPoints(int pointsDelta) {
    if (Type() == ChestType::Quest) currentUnlockPoints += pointsDelta;
    // Daily points cannot exceed what the accumulated chests take: 2 chests at 10 points hold at
    // most 20, and with no chest there the counter falls to 0.
    if (Type() == ChestType::Daily)
        currentUnlockPoints = std::clamp(currentUnlockPoints + pointsDelta, 0, CurrentAccumulated() * UnlockPoints());
}

// Below the cap, moving the date on by one period removes one chest and keeps the progress towards
// the next. At the cap, the date is set back from now: a cap of 3 and a period of 100 seconds give
// now - 100, which counts as 2 chests.
DateTime ChestDataItem::TimerAfterOpening(DateTime now) const {
    const int cap = AccumulationCap();
    if (!IsStarted() || cap < 2) return VipEnabled() ? now : now.AddSeconds(UnlockTime());
    if (AccumulatedAt(now) < cap) return lockedUntil->AddSeconds(UnlockTime());
    // Nothing accumulated beyond the cap, so the next chest is a full period away.
    return now.AddSeconds(-static_cast<double>(cap - 2) * UnlockTime());
}

void ChestDataItem::UpdateAfterOpen() {
    // The timer moves first, so that the points are clamped to the chests that remain.
    if (Accumulates()) lockedUntil = TimerAfterOpening(Now());
    UpdateUnlockPoints(-UnlockPoints());
}

void ChestDataItem::UnlockNow() {
    lockedUntil = Now();
}

void ChestDataItem::AccelerateWithAd() {
    --avaiableAdAccelerations;
    if (IsStarted()) lockedUntil = lockedUntil->AddSeconds(-GameCatalog::Rules().ads.chestTimeReduction);
}
