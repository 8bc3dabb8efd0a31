#pragma once
#include "base/DateTime.h"
#include "core/GameMode.h"
#include "data/Seniority.h"
#include "server/api/Responses.h"

/// How the game server describes clans and squads. The clan manager and the screens share them through `shared_ptr`,
/// because a player's presence and a squad's status change in place.
namespace Clan {

enum class PlayerStatus { offline, online, ingame, none };
ENUM_NAMES(PlayerStatus, offline, online, ingame, none)

enum class ClanType { Open, Closed, InviteOnly };
ENUM_NAMES(ClanType, Open, Closed, InviteOnly)

/// A clan's badge.
struct Icon {
    DESCRIBED(Icon)
    /// In `GameData::ClanBadgeIconSprites`.
    int icon = 0;
    /// One to three positions on the badge gradient, each from 0 to 1.
    std::vector<float> colors;
    bool isHorizontal = false;
};

struct Metadata {
    DESCRIBED(Metadata)
    std::shared_ptr<Icon> badge;
    /// The trophies needed to join, and the clan's own.
    int requiredElo = 0, elo = 0;
    std::string description;
    /// A `FlagData::Code`.
    std::string country;
    bool closed = false;
};

struct Player {
    DESCRIBED(Player)
    UniqueId publicId;
    std::string name;
    int rank = 0, league = 0;
    /// Trophies.
    int elo = 0;
    PlayerStatus status = PlayerStatus::offline;
    DateTime lastLogin;
};

struct Membership {
    DESCRIBED(Membership)
    Seniority level = Seniority::undefined;
    std::shared_ptr<Player> player;
};

/// Those that are not, or not yet, active.
struct Memberships {
    DESCRIBED(Memberships)
    std::vector<Membership> pendingApplications, pendingInvites, denied, banned;
};

struct ClanChestMember {
    DESCRIBED(ClanChestMember)
    UniqueId publicId;
    std::string name;
    int kills = 0;
    bool canCollectReward = false;
};

/// The contributions of the current period.
struct ClanChest {
    DESCRIBED(ClanChest)
    int totalKills = 0;
    std::vector<ClanChestMember> members;
};

struct ClanProfile {
    DESCRIBED(ClanProfile)
    UniqueId publicId;
    std::string name;
    Metadata metadata;
    bool autoJoin = false, allowApplication = false;
    int membershipCount = 0;
    /// The commander, whom the roster may or may not list.
    std::shared_ptr<Player> owner;
    std::vector<Membership> roster;
    Memberships memberships;
    std::optional<ClanChest> clanChest;

    ClanType GetClanType() const;
    void SetClanType(ClanType type);
};

/// The push that tells of a member's presence.
struct PlayerStatusResponse {
    DESCRIBED(PlayerStatusResponse)
    UniqueId publicId;
    PlayerStatus status = PlayerStatus::offline;
};

struct MembersOnline : HandlerResponses::Response {
    DESCRIBED(MembersOnline)
    UniqueId clanId;
    int count = 0;
};

struct SquadMember {
    DESCRIBED(SquadMember)
    UniqueId publicId;
    std::string name;
    /// A `Seniority` as its number.
    int membershipLevel = 0;
    int elo = 0, rank = 0;
    /// "ready" or "idle".
    std::string status;
};

/// Clan members who queue for a match together. One without members has been dissolved.
struct Squad {
    DESCRIBED(Squad)
    UniqueId squadId;
    std::vector<SquadMember> members;
    GameType matchType = GameType::Ranked;
    /// When it was formed.
    std::optional<DateTime> timestamp;
    /// What the squad is doing, such as "ingame"; the server may leave it out, which differs from an empty one.
    std::optional<std::string> status;

    bool HasMember(UniqueId publicId) const;
};

struct Squads {
    DESCRIBED(Squads)
    std::vector<std::shared_ptr<Squad>> squads;
};

} // namespace Clan
