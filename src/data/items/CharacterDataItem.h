#pragma once
#include "data/items/CharacterData.h"
#include "data/items/UpgradableItem.h"

/// A player's copy of a character.
class CharacterDataItem final : public UpgradableItem<CharacterPart> {
public:
    explicit CharacterDataItem(Ref<CharacterData> data, const Levels& parts = {});

    Ref<CharacterData> Data() const { return _data; }
    const CharacterParams& BaseAttributes() const override { return _data->Info().baseParams; }
    /// The master level that the signed-in player's cards and soft currency would reach, spent on nothing else.
    int MaxReachableLevelWithSoftAndItems() const;

private:
    const PartUpgrades<CharacterPart>& Tracks() const override { return _data->Info().partUpgrades; }
    int InitialLevel() const override { return _data->InitialLevel(); }

    Ref<CharacterData> _data;
};
