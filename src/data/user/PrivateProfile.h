#pragma once
#include "data/Seniority.h"
#include "data/store/OrderCollection.h"
#include "data/user/AdsInfo.h"
#include "data/user/BattleStatsProfile.h"
#include "data/user/ChestInventory.h"
#include "data/user/DeviceMatches.h"
#include "data/user/Loadout.h"
#include "data/user/PlayerInventory.h"
#include "data/user/ProfileRecords.h"
#include "data/user/QuestList.h"
#include "data/user/TutorialProfile.h"
#include "data/user/UserWallet.h"

#include <deque>

class GameRewardData;
class LeagueData;
namespace HandlerResponses {
struct LoadoutResponse;
}

namespace User {

struct PublicProfile;

/// The whole model of the signed-in player. Every login builds a new one from the game server's answer; what changes
/// afterwards is a local copy of what the server does too. Screens hear its events through the `EventHub`.
/// It needs the calibration data, and nothing of the application but `PlayerServices`.
class PrivateProfile final : public Tracked, public Purchasing::IBuyer {
public:
    using BattleStatsProfile = User::BattleStatsProfile;
    using TutorialProfile = User::TutorialProfile;
    using Chests = std::vector<std::shared_ptr<ChestDataItem>>;

    /// Both are null when there is no advice.
    struct WeaponAdvice {
        std::shared_ptr<WeaponDataItem> weakerWeapon, strongerWeapon;
    };

    PrivateProfile(UniqueId accessToken, UniqueId publicId);
    PrivateProfile(const PrivateProfile&) = delete;
    PrivateProfile& operator=(const PrivateProfile&) = delete;

    Event<std::string> NickNameChanged;
    /// The soft and the hard balance.
    Event<int, int> CurrencyChanged;
    /// Once for each level gained, after its prize (which may be empty) was applied.
    Event<int, Ref<GameRewardData>> LevelChanged;
    /// Likewise for each rank, and again from `ApplyNewRank`.
    Event<int, Ref<GameRewardData>> RankChanged;
    /// The previous total, the current one, and those at which this level or rank and the next begin.
    Event<int, int, int, int> XpChanged;
    Event<float, float, float, float> ScoreChanged;
    Event<int> TrophiesChanged;
    /// The new league, its title, its victory reward, and every kind of chest as it is in that league.
    Event<int, std::string, int, Chests> LeaguePromoted, LeagueDemoted;
    Event<> ClanChanged, InboxChanged;
    Event<int> LoadoutChanged;
    /// The item, the loadout, the slot, and the loadout that held the item before or -1.
    Event<BaseItem&, int, LoadoutSlots, int> EventItemEquippedInLoadout;
    Event<int, LoadoutSlots> EventLoadoutSlotChanged;
    Event<DateTime> VipEndingDateChanged;

    // ---- Identity ----

    UniqueId PublicId() const { return _publicId; }
    /// The login secret: never log or show it.
    UniqueId AccessToken() const { return _accessToken; }
    /// Empty until a valid name is set.
    const std::string& Nickname() const { return _nickname; }
    /// Ignores a name that is not valid.
    void SetNickname(const std::string& nickname);
    int NameChangesUsed() const { return _nameChangesUsed; }
    void SetNameChangesUsed(int amount) { _nameChangesUsed = amount; }
    void ConsumeNameChange() { ++_nameChangesUsed; }
    /// Has paid real money.
    bool Paying() const { return _paying; }
    void SetPaying(bool paying) { _paying = paying; }
    /// Is linked with a social platform.
    bool AccountSynced() const { return _accountSynced; }
    void SetAccountSynced(bool synced) { _accountSynced = synced; }
    const std::optional<DateTime>& BannedFromChatUntil() const { return _bannedFromChatUntil; }
    void SetBannedFromChatUntil(std::optional<DateTime> date) { _bannedFromChatUntil = date; }
    DateTime VipEndingDate() const { return _vipEndingDate; }
    void SetVipEndingDate(DateTime date);
    bool HasBeenVip() const { return _vipEndingDate != DateTime::MinValue(); }
    /// It shares the loadouts. Its VIP flag is left false.
    std::shared_ptr<PublicProfile> CreatePublicVersion() const;

    // ---- Parts ----

    PlayerInventory& Inventory() { return _inventory; }
    const PlayerInventory& Inventory() const { return _inventory; }
    ChestInventory& GetChestInventory() { return _chestInventory; }
    const ChestInventory& GetChestInventory() const { return _chestInventory; }
    QuestList& GetQuestList() { return _questList; }
    void UpdateProfileQuestList(QuestList::QuestlistContent content) { _questList.UpdateQuestList(std::move(content)); }
    void UpdateProfileQuestChest(std::shared_ptr<ChestDataItem> chest) {
        _questList.UpdateQuestChest(std::move(chest));
    }
    BattleStatsProfile& BattleStats() { return _battleStats; }
    const BattleStatsProfile& BattleStats() const { return _battleStats; }
    TutorialProfile& Tutorial() { return _tutorial; }
    const TutorialProfile& Tutorial() const { return _tutorial; }
    AdsInfo& Ads() { return _ads; }
    /// The matches on the player's own device that count.
    DeviceMatches& MatchesOnDevice() { return _deviceMatches; }
    const DeviceMatches& MatchesOnDevice() const { return _deviceMatches; }
    void SetAds(AdsInfo ads) { _ads = ads; }
    /// May be null.
    const std::shared_ptr<HandlerResponses::SeasonReset>& GetSeasonReset() const { return _seasonReset; }
    void SetSeasonReset(std::shared_ptr<HandlerResponses::SeasonReset> seasons) { _seasonReset = std::move(seasons); }
    /// The position in the chest cycle.
    int NumberOfReceivedChests() const { return _numberOfReceivedChests; }
    void SetNumberOfReceivedChests(int count) { _numberOfReceivedChests = count; }

    // ---- Currency and rewards ----

    int SoftCurrency() const { return _softCurrency; }
    int HardCurrency() const { return _hardCurrency; }
    /// Raises no event. Gains go through `ApplyReward`, and payments through `Wallet`.
    void SetTotalCurrency(int soft, int hard);
    void ApplyRewards(const ProfileChanges& changes);
    void ApplyReward(const ProfileChange& change);

    /// Victory rewards are counted for each UTC day.
    DateTime VictorySoftRewardDate() const { return _victorySoftRewardDate; }
    void SetVictorySoftRewardDate(DateTime date) { _victorySoftRewardDate = date; }
    int VictorySoftRewardDailyCount() const { return _victorySoftRewardDailyCount; }
    void SetVictorySoftRewardDailyCount(int count) { _victorySoftRewardDailyCount = count; }
    void UpdateVictorySoftDailyLimit();
    bool HasReachedVictorySoftLimit();
    int GetVictorySoftReward() const;
    /// False, granting nothing, once the day's limit is reached.
    bool ApplyVictorySoftReward(int soft);

    // ---- Progress. A setter does not run the check that follows a reward. ----

    int Xp() const { return _xp; }
    /// Raises its event before it stores the value; so does `SetScore`.
    void SetXp(int xp);
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    bool LevelIsMaxed() const;
    /// Moves to the level that the experience reaches, one at a time, each with its prize.
    void CheckLevelUp();

    int Score() const { return _score; }
    void SetScore(int score);
    int Rank() const { return _rank; }
    void SetRank(int rank) { _rank = rank; }
    bool RankIsMaxed() const;
    void CheckRankUp();
    /// Announces the oldest rank-up that has not been shown.
    void ApplyNewRank();

    int Trophies() const { return _trophies; }
    /// Never below 0.
    void SetTrophies(int trophies);
    /// The hidden matchmaking rating.
    float TrueElo() const { return _trueElo; }
    void SetTrueElo(float rating) { _trueElo = rating; }
    int League() const { return _league; }
    void SetLeague(int league) { _league = league; }
    /// Moves up or down by one league at most.
    void CheckLeagueUp();
    /// A promotion waits to be shown.
    bool PendingLeagueUpDisplay() const { return _pendingLeagueUpDisplay; }
    void SetPendingLeagueUpDisplay(bool pending) { _pendingLeagueUpDisplay = pending; }

    // ---- Clan. Whoever changes these calls `UpdateClan` or `UpdateInbox` afterwards. ----

    /// Empty without a clan.
    UniqueId ClanId() const { return _clanId; }
    void SetClanId(UniqueId id) { _clanId = id; }
    const std::string& ClanName() const { return _clanName; }
    void SetClanName(std::string name) { _clanName = std::move(name); }
    Seniority ClanLevel() const { return _clanLevel; }
    void SetClanLevel(Seniority level) { _clanLevel = level; }
    int ClanTrophies() const { return _clanTrophies; }
    void SetClanTrophies(int trophies) { _clanTrophies = trophies; }
    const std::shared_ptr<Clan::Icon>& ClanBadge() const { return _clanBadge; }
    void SetClanBadge(std::shared_ptr<Clan::Icon> badge) { _clanBadge = std::move(badge); }
    int MembersCount() const { return _membersCount; }
    void SetMembersCount(int count) { _membersCount = count; }
    std::vector<HandlerResponses::ClanMessage>& Messages() { return _messages; }
    std::vector<HandlerResponses::PendingInvite>& PendingInvites() { return _pendingInvites; }
    void UpdateClan() const;
    /// Forgets the clan that the player left or lost, and tells the listeners.
    void LeaveClan();
    void UpdateInbox() const { InboxChanged.Raise(); }

    // ---- Loadouts. An index beyond the list throws. ----

    Loadouts& GetLoadouts() { return _loadouts; }
    const Loadouts& GetLoadouts() const { return _loadouts; }
    /// Raises `LoadoutChanged`.
    void UpdateLoadout(int loadoutIndex) const;
    /// The first loadout that holds the item, or -1.
    int ItemEquippedInLoadout(UniqueId id) const;
    /// Whether any loadout holds the item.
    bool WillSwapItemWithOtherLoadout(const BaseItem& item) const {
        return ItemEquippedInLoadout(item.GetUniqueId()) != -1;
    }
    /// False only when the swap would leave no loadout valid.
    bool CanSetItemOnSlotInLoadout(const std::shared_ptr<BaseItem>& item, LoadoutSlots slot, int loadoutIndex) const;
    /// A loadout that held the item gets, in exchange, what was on the slot.
    void SetItemOnSlotInLoadout(std::shared_ptr<BaseItem> item, LoadoutSlots slot, int loadoutIndex);
    /// Takes the game server's suggestion, without swapping. An empty id leaves its slot. True when anything changed.
    bool AutoEquipLoadout(int loadoutIndex, const HandlerResponses::LoadoutResponse& loadout);
    /// Tells the game server that the item has been seen; `SetItemAsSeen` is the local half.
    void VisualizeItem(UniqueId itemId) const;
    void SetItemAsSeen(UniqueId itemId);

    /// Over all loadouts in order, without empty slots.
    PlayerInventory::List<WeaponDataItem> GetEquippedWeapons() const;
    PlayerInventory::List<CharacterDataItem> GetEquippedCharacters() const;
    PlayerInventory::List<ConsumableDataItem> GetEquippedConsumables() const;
    /// The first equipped item whose next level is affordable, or null.
    std::shared_ptr<WeaponDataItem> GetUpgradableWeaponAdvice() const;
    std::shared_ptr<CharacterDataItem> GetUpgradableCharAdvice() const;
    std::shared_ptr<ConsumableDataItem> GetUpgradableConsumableAdvice() const;
    /// An equipped weapon, and an owned one of its category and a higher level that is in no loadout.
    WeaponAdvice GetBetterWeaponAdvice() const;

    // ---- As the store's buyer ----

    UniqueId Id() const override { return _publicId; }
    Purchasing::IWallet& Wallet() override { return _wallet; }
    bool HasVip() const override;
    Purchasing::OrderCollection& Orders() override { return _orders; }
    int GetSkipDeliveryCost(TimeSpan remainingTime) const override;
    /// A subscription's rewards go only to a player who has never been VIP.
    void Buy(const Purchasing::IBuyable& buyable) override;
    float VipSpeedMultiplier() const override { return 1; }
    bool CanBuy(const Purchasing::IBuyable&, std::string&) const override { return true; }
    int MinTimeToClaim() const override { return 10; }
    int StateHash() const override { return _softCurrency ^ _hardCurrency; }

private:
    friend class ProfileRewardApplyer;
    friend class UserWallet;

    struct NewRank {
        int rank;
        Ref<GameRewardData> reward;
    };

    void AddCurrency(int soft, int hard);
    /// Empty, granting nothing, for an unknown id.
    Ref<GameRewardData> GrantPrize(UniqueId prizeId);
    void GainLevel();
    void GainRank();
    void RaiseScoreChanged(int previous, int current) const;
    void MoveToLeague(const LeagueData& league, const Event<int, std::string, int, Chests>& announcement);
    bool AutoEquipItem(int loadoutIndex, UniqueId itemId, LoadoutSlots slot);

    UniqueId _accessToken, _publicId;
    std::string _nickname;
    int _nameChangesUsed = 0;
    bool _paying = false;
    bool _accountSynced = false;
    std::optional<DateTime> _bannedFromChatUntil;
    DateTime _vipEndingDate;

    int _softCurrency = 0, _hardCurrency = 0;
    DateTime _victorySoftRewardDate;
    int _victorySoftRewardDailyCount = 0;
    DeviceMatches _deviceMatches;
    int _numberOfReceivedChests = 0;

    int _xp = 0, _level = 0;
    /// While levels are being gained, experience from a level's prize joins that climb rather than starting its own.
    bool _levellingUp = false;
    int _score = 0, _rank = 0;
    std::deque<NewRank> _newRanks;
    int _trophies = 0, _league = 0;
    float _trueElo = 0;
    bool _pendingLeagueUpDisplay = false;
    std::shared_ptr<HandlerResponses::SeasonReset> _seasonReset;

    UniqueId _clanId;
    std::string _clanName;
    Seniority _clanLevel = Seniority::undefined;
    int _clanTrophies = 0;
    std::shared_ptr<Clan::Icon> _clanBadge;
    int _membersCount = 0;
    std::vector<HandlerResponses::ClanMessage> _messages;
    std::vector<HandlerResponses::PendingInvite> _pendingInvites;

    PlayerInventory _inventory;
    Loadouts _loadouts;
    ChestInventory _chestInventory{*this};
    TutorialProfile _tutorial{_chestInventory};
    QuestList _questList;
    BattleStatsProfile _battleStats;
    AdsInfo _ads;
    UserWallet _wallet{*this};
    Purchasing::OrderCollection _orders;
};

} // namespace User
