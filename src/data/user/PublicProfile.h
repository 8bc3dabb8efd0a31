#pragma once
#include "data/Seniority.h"
#include "data/user/Loadout.h"
#include "data/user/ProfileRecords.h"

namespace User {

/// What one player may see of another: in the menus, and as the battle profile inside match messages.
struct PublicProfile {
    explicit PublicProfile(UniqueId publicId = {}) : publicId(publicId) {}

    UniqueId publicId;
    std::string nickname;
    std::string clanName;
    std::shared_ptr<Clan::Icon> clanBadge;
    int xp = 0, level = 0;
    int trophies = 0;
    float trueElo = 0;
    int score = 0, rank = 0;
    int league = 0;
    bool hasVip = false;
    HandlerResponses::BattleStatsProfileResponse battleStats;
    Loadouts loadouts;

    // These, and `battleStats.maxElo`, are not part of the battle profile.
    UniqueId clanId;
    Seniority clanLevel = Seniority::undefined;
    int softCurrency = 0, hardCurrency = 0;
    std::shared_ptr<HandlerResponses::SeasonReset> seasonReset;

    /// The number of part levels that follow an item's id is not sent, so both ends need the same calibration.
    static void SerializeBattleProfile(Engine::NetworkWriter& writer, const PublicProfile& profile);
    /// Throws `Engine::MalformedPacket` for an unknown item, or a count that the bytes left cannot hold.
    static std::shared_ptr<PublicProfile> DeserializeBattleProfile(Engine::NetworkReader& reader);

    /// In the order of loadouts and slots, with null for each empty slot.
    std::vector<std::shared_ptr<CharacterDataItem>> GetAllCharacctersInLoadouts() const;
    std::vector<std::shared_ptr<WeaponDataItem>> GetAllWeaponsInLoadouts() const;
    std::vector<std::shared_ptr<ConsumableDataItem>> GetAllConsumablesInLoadouts() const;
    /// The first with that definition, or null.
    std::shared_ptr<WeaponDataItem> GetWeaponInLoadouts(UniqueId id) const;
};

} // namespace User
