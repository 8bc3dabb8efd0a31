#pragma once
#include "engine/pack/Pack.h"

/// The short forms of the calibration sources (see docs/balance.md), written out as the records that the game reads.
namespace BalanceTables {

/// Turns every mapping that has `rows` into a list of that many records, one column of values for each of its other
/// keys.
Json Expand(Engine::PackContext& context, const Json& value);

/// From an item's entry and its kind's section of upgrades.yaml.
Json WeaponRecord(Engine::PackContext& context, const std::string& key, const Json& entry, const Json& upgrades,
                  int initialLevel);
Json CharacterRecord(Engine::PackContext& context, const std::string& key, const Json& entry, const Json& upgrades,
                     int initialLevel);
Json ConsumableRecord(Engine::PackContext& context, const std::string& key, const Json& entry, const Json& upgrades,
                      int initialLevel);

/// With a reward row for each league, or for each level of a clan chest.
Json ChestRecord(Engine::PackContext& context, const std::string& key, const Json& entry, int leagues, int clanLevels);

} // namespace BalanceTables
