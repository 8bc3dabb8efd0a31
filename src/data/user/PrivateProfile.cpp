/*
 * Keeps the player's identity, clan, currency and purchases, and tells listeners when they change.
 * Rewards from a purchase or a victory go through ApplyReward, where the change acts on the
 * profile by way of a ProfileRewardApplyer. LeaveClan and AddCurrency first store through silent
 * setters and then raise one event, so listeners find the whole new state. The count of victory
 * rewards belongs to one UTC day and is brought up to date before it is compared with the limit.
 */
#include "data/user/PrivateProfile.h"

#include "base/Log.h"
#include "core/utils/Names.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/LeagueData.h"
#include "data/user/ProfileRewardApplyer.h"
#include "data/user/PublicProfile.h"

namespace User {

PrivateProfile::PrivateProfile(UniqueId accessToken, UniqueId publicId)
    : _accessToken(accessToken), _publicId(publicId) {}

void PrivateProfile::SetNickname(const std::string& nickname) {
    if (nickname == _nickname || !Utils::IsValidNickName(nickname)) return;
    _nickname = nickname;
    NickNameChanged.Raise(nickname);
}

void PrivateProfile::SetVipEndingDate(DateTime date) {
    // The new date is stored before the event, and setting the same date again raises nothing.
    if (std::exchange(_vipEndingDate, date) != date) VipEndingDateChanged.Raise(date);
}

bool PrivateProfile::HasVip() const {
    return PlayerServices::Current().UtcNow() < _vipEndingDate;
}

void PrivateProfile::UpdateClan() const {
    Log::Debug("UpdateClan");
    if (ClanChanged.HasHandlers()) Log::Debug("ClanChanged");
    ClanChanged.Raise();
}

void PrivateProfile::LeaveClan() {
    SetClanBadge(nullptr);
    SetClanLevel(Seniority::member);
    SetClanName("");
    SetClanTrophies(0);
    SetClanId(UniqueId::Empty);
    // The setters above are silent, so listeners hear once, when the clan is cleared in full.
    UpdateClan();
}

std::shared_ptr<PublicProfile> PrivateProfile::CreatePublicVersion() const {
    auto copy = std::make_shared<PublicProfile>(_publicId);
    copy->nickname = _nickname;
    copy->clanId = _clanId;
    copy->clanName = _clanName;
    copy->clanLevel = _clanLevel;
    copy->clanBadge = _clanBadge;
    copy->xp = _xp;
    copy->level = _level;
    copy->trophies = _trophies;
    copy->trueElo = _trueElo;
    copy->score = _score;
    copy->rank = _rank;
    copy->league = _league;
    copy->softCurrency = _softCurrency;
    copy->hardCurrency = _hardCurrency;
    // This copies pointers, so a later change inside a loadout shows in the public version too,
    // while the nickname and the numbers stay as they were.
    copy->loadouts = _loadouts;
    copy->seasonReset = _seasonReset;
    copy->battleStats = {.wins = _battleStats.wins,
                         .losses = _battleStats.losses,
                         .kills = _battleStats.kills,
                         .deaths = _battleStats.deaths,
                         .matches = _battleStats.Matches(),
                         .maxElo = _battleStats.MaxElo()};
    return copy;
}

void PrivateProfile::SetTotalCurrency(int soft, int hard) {
    _softCurrency = soft;
    _hardCurrency = hard;
}

void PrivateProfile::AddCurrency(int soft, int hard) {
    SetTotalCurrency(_softCurrency + soft, _hardCurrency + hard);
    CurrencyChanged.Raise(_softCurrency, _hardCurrency);
}

void PrivateProfile::ApplyRewards(const ProfileChanges& changes) {
    for (const auto& change : changes) ApplyReward(*change);
}

void PrivateProfile::ApplyReward(const ProfileChange& change) {
    ProfileRewardApplyer applyer(*this);
    change.Apply(applyer);
}

void PrivateProfile::UpdateVictorySoftDailyLimit() {
    const DateTime today = PlayerServices::Current().UtcNow().Date();
    // Today is a midnight, so a stored time later on the same day also returns here. With a date
    // from yesterday and a count of 5, the count goes back to 0.
    if (today <= _victorySoftRewardDate) return;
    _victorySoftRewardDate = today;
    _victorySoftRewardDailyCount = 0;
}

bool PrivateProfile::HasReachedVictorySoftLimit() {
    UpdateVictorySoftDailyLimit();
    return _victorySoftRewardDailyCount >= GameCatalog::Rules().global.victoryRewardDailyLimit;
}

int PrivateProfile::GetVictorySoftReward() const {
    return GameCatalog::Get().FindLeague(_league)->Info().victoryRewardSoft;
}

bool PrivateProfile::ApplyVictorySoftReward(int soft) {
    if (HasReachedVictorySoftLimit()) return false;
    // With a limit of 3, the counts 0, 1 and 2 let a reward through and 3 stops it. An amount of 0
    // uses up a turn as well.
    ++_victorySoftRewardDailyCount;
    ApplyReward(CurrencyReward(soft, 0));
    return true;
}

int PrivateProfile::GetSkipDeliveryCost(TimeSpan remainingTime) const {
    return GameCatalog::Rules().global.SkipCost(remainingTime);
}

void PrivateProfile::Buy(const Purchasing::IBuyable& buyable) {
    const Purchasing::BuyableInfo& price = buyable.BuyInfo();
    // The product SKU is read only when the price is an IAP. No price is taken in this method.
    if (price.IsIap() && HasBeenVip() && GameCatalog::Get().IsSubscription(price.ProductSku())) return;
    ApplyRewards(buyable.Rewards());
}

} // namespace User
