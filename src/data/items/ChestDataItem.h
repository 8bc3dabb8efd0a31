#pragma once
#include "base/DateTime.h"
#include "data/items/BaseItem.h"
#include "data/items/ChestData.h"
#include "engine/routines/Routine.h"

class PendingChest;
struct Reward;
namespace Purchasing {
class IBuyer;
}

/// One chest that a player has or is shown. It answers every question of time against the trusted clock.
class ChestDataItem final : public BaseItem {
public:
    explicit ChestDataItem(Ref<ChestData> data, int league = 0) : BaseItem(*data), league(league), _data(data) {}

    /// These select the reward row: `level` for a clan chest, `league` for any other.
    int league;
    int level = 0;
    /// When a slot chest opens, or when the first accumulated daily or free chest came. Nothing and the zero date both
    /// mean not started.
    std::optional<DateTime> lockedUntil;
    int currentUnlockPoints = 0;
    int avaiableAdAccelerations = 0;
    /// Whose VIP decides when a free chest opens. The chest inventory sets it.
    Ref<Purchasing::IBuyer> owner;

    // Kept here by the screens that offer and open the chest.
    bool isOpening = false;
    std::function<Routine(std::shared_ptr<ChestDataItem>)> openRoutine;
    std::shared_ptr<Reward> reward;
    std::shared_ptr<PendingChest> pending;

    Ref<ChestData> Data() const { return _data; }
    ChestType Type() const { return _data->Info().type; }
    /// Seconds.
    int UnlockTime() const { return _data->Info().unlockTime; }
    int MaxAccumulated() const { return _data->Info().maxAccumulated; }
    int UnlockPoints() const { return _data->Info().unlockPoints; }
    /// A clan chest's names its level.
    std::string Title() const;
    /// The reward row; the last one serves every league or level beyond it.
    const ChestRewards& Items() const;

    bool IsStarted() const { return lockedUntil && *lockedUntil != DateTime::MinValue(); }
    /// Daily or free chests that are there to open; 0 for other types.
    int CurrentAccumulated() const;
    bool IsUnlocking() const;
    TimeSpan RemainingTimeToUnlock() const;
    /// Always false for the types that have a route of their own: store and clan chests.
    bool CanOpen() const;
    /// The hard currency that opens a slot chest now. Waiting behind another chest costs nothing extra.
    int UnlockNowCost() const;

    void UpdateUnlockPoints(int pointsDelta);
    /// Takes one accumulated chest away, and the points that it took.
    void UpdateAfterOpen();
    void UnlockNow();
    /// Spends one acceleration, for a watched video, on the timer.
    void AccelerateWithAd();

private:
    bool Accumulates() const { return Type() == ChestType::Daily || Type() == ChestType::Free; }
    int AccumulationCap() const;
    int AccumulatedAt(DateTime now) const;
    TimeSpan TimeLockedAt(DateTime now) const;
    DateTime TimerAfterOpening(DateTime now) const;

    Ref<ChestData> _data;
};
