#pragma once
#include "data/items/BaseItem.h"
#include "data/items/UpgradeStep.h"

#include <algorithm>

/// An owned weapon, character or consumable: the level of each part, and the stats that follow from them.
/// Asking for the level of a part that the item lacks throws `KeyNotFound`.
template <class Track> class UpgradableItem : public BaseItem {
public:
    using Step = typename Track::Step;
    using Part = typename Step::Part;
    using Params = typename Step::Params;
    using Levels = PartLevels<Part>;

    /// Takes the server's levels. No part exceeds its maximum, the master part starts at the rarity's initial level,
    /// and a part that is not given is at 0.
    void Update(const Levels& parts) {
        _levels.clear();
        _maxLevels.clear();
        for (const auto& [part, track] : Tracks()) {
            const int given = parts.ValueOr(part, 0);
            _levels.Set(part,
                        std::min(part == Part::master ? std::max(given, InitialLevel()) : given, track.GetMaxLevel()));
            _maxLevels.Set(part, track.GetMaxLevel());
        }
        DropAttributes();
    }

    const Levels& CurrentLevels() const { return _levels; }
    int GetCurrentLevel(Part part = Part::master) const {
        if (part != Part::master) return _levels.At(part);
        if (!_masterLevel) throw Error(ErrorKind::KeyNotFound, "The given key was not present in the dictionary.");
        return *_masterLevel;
    }
    /// 0 for a part that the item lacks.
    int GetMaxLevel(Part part = Part::master) const {
        const Track* track = Tracks().Find(part);
        return track ? track->GetMaxLevel() : 0;
    }
    /// Clamps to the part's levels, and ignores a part that the item lacks.
    virtual void SetCurrentLevel(Part part, int level) {
        if (_levels.Contains(part)) StoreLevel(part, std::clamp(level, 0, GetMaxLevel(part)));
    }

    virtual bool CanUpgrade(Part part) const { return GetCurrentLevel(part) < GetMaxLevel(part); }
    bool CanUpgrade() const { return CanUpgrade(Part::master); }
    /// Null at the part's maximum.
    std::shared_ptr<Step> GetNextPartUpgrade(Part part = Part::master) const {
        return CanUpgrade(part) ? Tracks().At(part).GetLevel(GetCurrentLevel(part) + 1) : nullptr;
    }
    /// The step last reached.
    std::shared_ptr<Step> GetCurrentUpgrade(Part part = Part::master) const {
        return Tracks().At(part).levels.at(static_cast<size_t>(GetCurrentLevel(part)));
    }
    std::shared_ptr<Step> GetPreviousUpgradeLevel() const { return GetCurrentUpgrade(); }

    bool CanUpgradeWithItems(Part part = Part::master) const {
        const auto next = GetNextPartUpgrade(part);
        return next && Amount() >= next->buyInfo.ItemCurrency().Value();
    }
    /// Whether the signed-in player has the cards and the soft currency for the next master level.
    virtual bool CanUpgradeWithItemsAndSoft() const {
        return CanUpgradeWithItems() &&
               Upgrades::PlayerHasSoftCurrency(GetNextPartUpgrade()->buyInfo.SoftCurrency().Value());
    }

    virtual const Params& BaseAttributes() const = 0;
    /// Kept until a level changes, because a match reads it at every step.
    const Params& CurrentAttributes() const {
        if (!_currentAttributes) _currentAttributes = Compute(_levels);
        return *_currentAttributes;
    }
    Params MaxedAttributes() const { return Compute(_maxLevels); }
    Params SimulateAttributesAfterNextUpgrade(Part part = Part::master) const {
        Levels levels = _levels;
        if (int* level = levels.Find(part)) *level = std::clamp(*level + 1, 0, GetMaxLevel(part));
        return Compute(levels);
    }

protected:
    using BaseItem::BaseItem;

    virtual const PartUpgrades<Track>& Tracks() const = 0;
    virtual int InitialLevel() const = 0;

    void StoreLevel(Part part, int level) {
        _levels.Set(part, level);
        DropAttributes();
    }

private:
    Params Compute(const Levels& levels) const { return Upgrades::Sum(BaseAttributes(), Tracks(), levels); }
    /// After every change of a level.
    void DropAttributes() {
        _currentAttributes.reset();
        const int* master = _levels.Find(Part::master);
        _masterLevel = master ? std::optional(*master) : std::nullopt;
    }

    Levels _levels, _maxLevels;
    mutable std::optional<Params> _currentAttributes;
    /// The level shown with the item, which the HUD asks for every frame: kept beside the table.
    std::optional<int> _masterLevel;
};
