/*
 * Converts between a clan's one stated type and the three flags that hold it, and looks up squad
 * members by id. The flags are the only store of the type, so the getter and the setter must agree
 * on how the combinations read.
 */
#include "server/api/ClanRecords.h"

#include "base/Fields.h"
#include "data/FindRow.h"

namespace Clan {

DESCRIBE(Icon, FIELDS(icon, colors, isHorizontal))
DESCRIBE(Metadata, FIELDS(badge, requiredElo, elo, description, country, closed))
DESCRIBE(Player, FIELDS(publicId, name, rank, league, elo, status, lastLogin))
DESCRIBE(Membership, FIELDS(level, player))
DESCRIBE(Memberships, FIELDS(pendingApplications, pendingInvites, denied, banned))
DESCRIBE(ClanChestMember, FIELDS(publicId, name, kills, canCollectReward))
DESCRIBE(ClanChest, FIELDS(totalKills, members))
DESCRIBE(ClanProfile, FIELDS(publicId, name, metadata, autoJoin, allowApplication, membershipCount, owner, roster,
                             memberships, clanChest))
DESCRIBE(PlayerStatusResponse, FIELDS(publicId, status))
DESCRIBE(MembersOnline, FIELDS(clanId, count))
DESCRIBE(SquadMember, FIELDS(publicId, name, membershipLevel, elo, rank, status))
DESCRIBE(Squad, FIELDS(squadId, members, matchType, timestamp, status))
DESCRIBE(Squads, FIELDS(squads))

ClanType ClanProfile::GetClanType() const {
    // The closed flag wins, whatever the two joining flags say.
    if (metadata.closed) return ClanType::Closed;
    return autoJoin && allowApplication ? ClanType::Open : ClanType::InviteOnly;
}

// Writes all three flags. InviteOnly clears them all, so a clan that had only allowApplication set
// loses it when InviteOnly is set again.
void ClanProfile::SetClanType(ClanType type) {
    metadata.closed = type == ClanType::Closed;
    autoJoin = allowApplication = type == ClanType::Open;
}

bool Squad::HasMember(UniqueId publicId) const {
    return FindRow(members, &SquadMember::publicId, publicId) != nullptr;
}

} // namespace Clan
