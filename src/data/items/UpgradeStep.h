#pragma once
#include "base/OrderedMap.h"
#include "data/store/Purchasing.h"

/// One level of one part of a weapon, character or consumable, which the store sells for currency and the item's cards.
struct UpgradeStep : Purchasing::IBuyable {
    DESCRIBED(UpgradeStep)

    UniqueId id;
    int level = 0;
    Purchasing::BuyableInfo buyInfo;
    /// The item whose step this is. Its definition sets this, and `part`, when it receives its record.
    UniqueId itemId;

    UniqueId GetUniqueId() const final { return id; }
    const Purchasing::BuyableInfo& BuyInfo() const final { return buyInfo; }
    virtual std::string PartName() const = 0;
};

template <class PartType, class ParamsType> struct UpgradeStepOf : UpgradeStep {
    using Part = PartType;
    using Params = ParamsType;

    Part part{};
    /// What reaching this level adds to the item's stats.
    Params gain;

    std::string PartName() const final { return EnumName(part); }
    ProfileChanges Rewards() const override { return {std::make_shared<PartUpgradeReward<Part>>(itemId, part, level)}; }
};

/// The steps of one part: entry i has level i. They are shared, because orders tell steps apart by identity.
template <class StepType> struct UpgradeTrack {
    using Step = StepType;

    std::vector<std::shared_ptr<Step>> levels;

    /// Null when no step has that level.
    std::shared_ptr<Step> GetLevel(int level) const {
        for (const auto& step : levels)
            if (step->level == level) return step;
        return nullptr;
    }
    int GetMaxLevel() const { return levels.empty() ? 0 : levels.back()->level; }
};

/// The order of parts is that of the calibration file. It fixes the order of sums and of levels on the wire.
template <class Part> using PartLevels = OrderedMap<Part, int>;
template <class Track> using PartUpgrades = OrderedMap<typename Track::Step::Part, Track>;

namespace Upgrades {

/// `params` plus the gain of every step up to the given level of each part. A part without a track adds nothing.
template <class Part, class Track, class Params>
Params Sum(Params params, const OrderedMap<Part, Track>& tracks, const PartLevels<Part>& levels) {
    for (const auto& [part, level] : levels) {
        const Track* track = tracks.Find(part);
        if (!track) continue;
        for (const auto& step : track->levels) {
            if (step->level > level) break;
            params = params + step->gain;
        }
    }
    return params;
}

template <class Part, class Track> std::vector<Part> PartsOf(const OrderedMap<Part, Track>& tracks) {
    return {tracks.Keys().begin(), tracks.Keys().end()};
}

/// Tells each step its item and part.
template <class Part, class Track> void Link(const OrderedMap<Part, Track>& tracks, UniqueId itemId) {
    for (const auto& [part, track] : tracks)
        for (const auto& step : track.levels) {
            Require(step).itemId = itemId;
            step->part = part;
        }
}

/// False when nobody is signed in.
bool PlayerHasSoftCurrency(int amount);

} // namespace Upgrades
