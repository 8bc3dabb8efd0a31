#pragma once
#include "base/DateTime.h"
#include "data/GameInfo.h"
#include "server/api/ClanRecords.h"

#include <string>

/// What several clan screens read alike: the rules of the game data, the country and type names and the clan message
/// cooldown, which the message popup starts on this device.
namespace ClanRules {

const GameInfo::GameClan& Rules();

/// The preference that holds when the player last wrote to the clan, in UTC.
inline constexpr const char* messageCooldowKey = "lastClanMessageSent";
/// The minimum date when none is stored or it cannot be read.
DateTime LastMessageSent();
void StoreMessageSent(DateTime utc);
/// Seconds left of the cooldown; not above zero once it has run out.
double CooldownLeft(DateTime lastSent, DateTime now);

/// The name of the country with exactly that code, or empty.
std::string CountryName(const std::string& code);
/// Such as "12/50".
std::string MemberCount(int count);
/// Whether the player is in a clan.
bool InClan();
/// Whether the player's rank allows clans at all.
bool RankAllowsClans();

} // namespace ClanRules
