#pragma once
#include "base/OrderedMap.h"
#include "server/api/Responses.h"

enum class WeaponPartIdentifier;
enum class CharacterPartIdentifier;
enum class ConsumablePartIdentifier;

namespace HandlerResponses {

struct OwnedItemMetadata {
    DESCRIBED(OwnedItemMetadata)
    bool isEquipped = false;
    bool isOwned = false;
    bool isNew = false;
};

struct WeaponMetadata : OwnedItemMetadata {
    DESCRIBED(WeaponMetadata)
    OrderedMap<WeaponPartIdentifier, int> parts;
    int prestige = 0;
    std::vector<Skin> skins;
};

struct CharacterMetadata : OwnedItemMetadata {
    DESCRIBED(CharacterMetadata)
    OrderedMap<CharacterPartIdentifier, int> parts;
};

struct ConsumableMetadata : OwnedItemMetadata {
    DESCRIBED(ConsumableMetadata)
    OrderedMap<ConsumablePartIdentifier, int> parts;
};

struct OwnedItem {
    DESCRIBED(OwnedItem)
    UniqueId itemId;
    /// The cards held.
    int quantity = 0;
};

struct WeaponResponse : OwnedItem {
    DESCRIBED(WeaponResponse)
    WeaponMetadata metadata;
};

struct CharacterResponse : OwnedItem {
    DESCRIBED(CharacterResponse)
    CharacterMetadata metadata;
};

struct ConsumableResponse : OwnedItem {
    DESCRIBED(ConsumableResponse)
    ConsumableMetadata metadata;
};

/// Of the player's own loadouts only the ids count. An entry that is absent or null reads as one with an empty id.
struct LoadoutResponse {
    DESCRIBED(LoadoutResponse)
    CharacterResponse character;
    /// Primary, then secondary.
    std::vector<WeaponResponse> weapons;
    std::vector<ConsumableResponse> consumables;
};

struct AutoEquipLoadoutResponse : Response {
    DESCRIBED(AutoEquipLoadoutResponse)
    LoadoutResponse loadout;
};

} // namespace HandlerResponses
