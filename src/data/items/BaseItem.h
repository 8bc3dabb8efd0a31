#pragma once
#include "base/Event.h"
#include "core/UniqueId.h"

#include <memory>

class Definition;

/// What a player has of one item definition. Inventories, loadouts and screens share it through `shared_ptr`.
/// Each event is raised after its value has really changed.
class BaseItem : public Tracked, public std::enable_shared_from_this<BaseItem> {
public:
    explicit BaseItem(const Definition& definition);

    Event<BaseItem&> AmountChanged, EquippedChanged, OwnedChanged, IsNewChanged, ItemSkinChanged;

    /// The definition's.
    UniqueId GetUniqueId() const { return _uniqueId; }

    /// Cards, for a weapon, character or consumable.
    int Amount() const { return _amount; }
    void SetAmount(int amount) { Change(_amount, amount, AmountChanged); }
    bool Equipped() const { return _equipped; }
    void SetEquipped(bool equipped) { Change(_equipped, equipped, EquippedChanged); }
    bool Owned() const { return _owned; }
    void SetOwned(bool owned) { Change(_owned, owned, OwnedChanged); }
    /// Not yet seen in the menus.
    bool IsNew() const { return _isNew; }
    void SetIsNew(bool isNew) { Change(_isNew, isNew, IsNewChanged); }
    /// The last cards received were the ones that unlocked it.
    bool IsNewAndFirstTime() const { return _isNewAndFirstTime; }
    void SetIsNewAndFirstTime(bool value) { _isNewAndFirstTime = value; }

protected:
    void RaiseSkinChanged() { ItemSkinChanged.Raise(*this); }

private:
    template <class T> void Change(T& field, T value, const Event<BaseItem&>& changed) {
        if (field == value) return;
        field = value;
        changed.Raise(*this);
    }

    UniqueId _uniqueId;
    int _amount = 0;
    bool _equipped = false;
    bool _owned = false;
    bool _isNew = false;
    bool _isNewAndFirstTime = false;
};
