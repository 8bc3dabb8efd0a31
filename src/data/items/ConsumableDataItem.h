#pragma once
#include "data/items/ConsumableData.h"
#include "data/items/UpgradableItem.h"

/// A player's copy of a consumable. It counts the uses left, so two players never share one.
class ConsumableDataItem final : public UpgradableItem<ConsumablePart> {
public:
    explicit ConsumableDataItem(Ref<ConsumableData> data, const Levels& parts = {})
        : UpgradableItem(*data), _data(data) {
        Update(parts);
    }

    Ref<ConsumableData> Data() const { return _data; }
    const ConsumableParams& BaseAttributes() const override { return _data->Info().baseParams; }

    /// Uses left in this match, and in this life.
    int MatchAmount() const { return _matchAmount; }
    void SetMatchAmount(int amount) { _matchAmount = amount; }
    int SpawnAmount() const { return _spawnAmount; }
    void SetSpawnAmount(int amount) { _spawnAmount = amount; }

private:
    const PartUpgrades<ConsumablePart>& Tracks() const override { return _data->Info().partUpgrades; }
    int InitialLevel() const override { return _data->InitialLevel(); }

    Ref<ConsumableData> _data;
    int _matchAmount = 0;
    int _spawnAmount = 0;
};
