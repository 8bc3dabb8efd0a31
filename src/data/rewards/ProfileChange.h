#pragma once
#include "base/Described.h"
#include "core/UniqueId.h"
#include "data/items/ItemKinds.h"

#include <memory>
#include <vector>

// Everything that the game gives a player is a list of these records. Each applies itself through the one operation of
// `ChangeApplyer` that fits its kind, and never touches the profile itself.

class ChangeApplyer;

struct ProfileChange {
    virtual ~ProfileChange() = default;
    virtual void Apply(ChangeApplyer& changeApplyer) const = 0;
};

using ProfileChanges = std::vector<std::shared_ptr<const ProfileChange>>;

/// Gives `Kind` the `Apply` that calls its own operation.
template <class Kind> struct ProfileChangeOf : ProfileChange {
    void Apply(ChangeApplyer& changeApplyer) const final;
};

struct CurrencyReward : ProfileChangeOf<CurrencyReward> {
    DESCRIBED(CurrencyReward)
    explicit CurrencyReward(int soft = 0, int hard = 0) : soft(soft), hard(hard) {}
    int soft, hard;
};

/// Points for the quest chest.
struct QuestPointsReward : ProfileChangeOf<QuestPointsReward> {
    DESCRIBED(QuestPointsReward)
    explicit QuestPointsReward(int amount = 0) : amount(amount) {}
    int amount;
};

/// Gives back name changes that were used.
struct NameChangeReward : ProfileChangeOf<NameChangeReward> {
    DESCRIBED(NameChangeReward)
    explicit NameChangeReward(int amount = 0) : amount(amount) {}
    int amount;
};

struct XpReward : ProfileChangeOf<XpReward> {
    DESCRIBED(XpReward)
    explicit XpReward(int amount = 0) : amount(amount) {}
    int amount;
};

/// Score toward the next rank.
struct ScoreReward : ProfileChangeOf<ScoreReward> {
    explicit ScoreReward(int amount = 0) : amount(amount) {}
    int amount;
};

/// Trophies won, or lost when negative.
struct EloReward : ProfileChangeOf<EloReward> {
    explicit EloReward(int amount = 0) : amount(amount) {}
    int amount;
};

/// Cards of an item, which also unlock it.
struct InventoryReward : ProfileChangeOf<InventoryReward> {
    DESCRIBED(InventoryReward)
    InventoryReward() = default;
    InventoryReward(UniqueId itemId, int quantity) : quantity(quantity), itemId(itemId) {}
    int quantity = 0;
    UniqueId itemId;
};

struct WeaponReward : InventoryReward {
    DESCRIBED(WeaponReward)
    using InventoryReward::InventoryReward;
};

struct CharacterReward : InventoryReward {
    DESCRIBED(CharacterReward)
    using InventoryReward::InventoryReward;
};

struct ConsumableReward : InventoryReward {
    DESCRIBED(ConsumableReward)
    using InventoryReward::InventoryReward;
};

/// Sets one part of an owned item to a level.
template <class Part> struct PartUpgradeReward : ProfileChangeOf<PartUpgradeReward<Part>> {
    PartUpgradeReward(UniqueId itemId, Part part, int level) : itemId(itemId), part(part), level(level) {}
    UniqueId itemId;
    Part part;
    int level;
};
using WeaponUpgradeReward = PartUpgradeReward<WeaponPartIdentifier>;
using CharacterUpgradeReward = PartUpgradeReward<CharacterPartIdentifier>;
using ConsumableUpgradeReward = PartUpgradeReward<ConsumablePartIdentifier>;

/// A pending chest.
struct ChestReward : ProfileChangeOf<ChestReward> {
    DESCRIBED(ChestReward)
    explicit ChestReward(UniqueId itemId = {}) : itemId(itemId) {}
    UniqueId itemId;
};

/// One more loadout, for a player who has exactly `slot` of them.
struct LoadoutReward : ProfileChangeOf<LoadoutReward> {
    DESCRIBED(LoadoutReward)
    explicit LoadoutReward(int slot = 0) : slot(slot) {}
    int slot;
};

struct SkinReward : ProfileChangeOf<SkinReward> {
    DESCRIBED(SkinReward)
    explicit SkinReward(UniqueId skinId = {}) : skinId(skinId) {}
    UniqueId skinId;
};

class ChangeApplyer {
public:
    virtual void Apply(const CurrencyReward& change) = 0;
    virtual void Apply(const QuestPointsReward& change) = 0;
    virtual void Apply(const NameChangeReward& change) = 0;
    virtual void Apply(const XpReward& change) = 0;
    virtual void Apply(const ScoreReward& change) = 0;
    virtual void Apply(const EloReward& change) = 0;
    virtual void Apply(const InventoryReward& change) = 0;
    virtual void Apply(const WeaponUpgradeReward& change) = 0;
    virtual void Apply(const CharacterUpgradeReward& change) = 0;
    virtual void Apply(const ConsumableUpgradeReward& change) = 0;
    virtual void Apply(const ChestReward& change) = 0;
    virtual void Apply(const LoadoutReward& change) = 0;
    virtual void Apply(const SkinReward& change) = 0;

protected:
    ~ChangeApplyer() = default;
};

template <class Kind> void ProfileChangeOf<Kind>::Apply(ChangeApplyer& changeApplyer) const {
    changeApplyer.Apply(static_cast<const Kind&>(*this));
}
