#pragma once
#include "data/user/DeviceMatches.h"
#include "server/api/ItemResponses.h"

enum class Team;

namespace User {
class PrivateProfile;
struct PublicProfile;
} // namespace User

namespace HandlerResponses {

struct AdsResponse {
    DESCRIBED(AdsResponse)
    /// Free-gems videos watched in the current period.
    int Counter = 0;
    DateTime LastTimeGems;
};

struct Chat {
    DESCRIBED(Chat)
    /// The broker, and the history service.
    std::string url;
    std::string historyUrl;
    bool ssl = false;

    bool IsValid() const { return !url.empty(); }
};

struct CurrentMatch {
    DESCRIBED(CurrentMatch)
    std::string ip;
    int port = 0;
    UniqueId map;
    Team team{};
    GameMode mode{};
    /// The seat's proof, as the search's answer gave it.
    std::string ticket;
};

/// The answer to a login, and to a request for another player's profile.
struct UserProfileResponse {
    DESCRIBED(UserProfileResponse)

    using BattleStatsProfileResponse = HandlerResponses::BattleStatsProfileResponse;
    using SeasonReset = HandlerResponses::SeasonReset;
    using LoadoutResponse = HandlerResponses::LoadoutResponse;
    using Item = OwnedItem;
    using Metadata = OwnedItemMetadata;
    using Chat = HandlerResponses::Chat;
    using CurrentMatch = HandlerResponses::CurrentMatch;

    struct ProfileMetadataVictoryReward {
        DESCRIBED(ProfileMetadataVictoryReward)
        /// Victories rewarded on the day of `Profile::updatedAt`.
        int count = 0;
    };

    struct ProfileMetadata {
        DESCRIBED(ProfileMetadata)
        /// From the chest cycle.
        int receivedChests = 0;
        ProfileMetadataVictoryReward victoryRewardCounter;
        int nameChangesUsed = 0;
        /// What the player's own device has reported today, by the server's clock.
        User::DeviceMatches deviceMatches;
    };

    struct TutorialResponse {
        DESCRIBED(TutorialResponse)
        /// Whether each step is finished.
        OrderedMap<UniqueId, bool> steps;
    };

    struct Profile {
        DESCRIBED(Profile)
        /// The login token: never log it.
        UniqueId accessToken;
        UniqueId publicId;
        std::string name;
        int softCurrency = 0;
        int hardCurrency = 0;
        bool paying = false;
        UniqueId clanId;
        int xp = 0;
        int level = 0;
        /// Trophies.
        int elo = 0;
        /// The hidden matchmaking rating.
        float trueElo = 0;
        int score = 0;
        int rank = 0;
        int league = 0;
        int battles = 0;
        int wins = 0;
        int loses = 0;
        int kills = 0;
        int deaths = 0;
        int distanceRun = 0;
        std::optional<DateTime> updatedAt;
        ProfileMetadata metadata;
        std::optional<DateTime> bannedFromChatUntil;
        DateTime vipExpiration;
        std::optional<BattleStatsProfileResponse> stats;
        TutorialResponse tutorials;
        std::shared_ptr<SeasonReset> seasonReset;
        std::vector<LoadoutResponse> loadouts;
    };

    struct ChestResponse {
        DESCRIBED(ChestResponse)
        UniqueId id;
        int league = 0;
        int unlockPoints = 0;
        /// The end of the running unlock timer.
        std::optional<DateTime> lockedUntil;
        int avaiableAdAccelerations = 0;
    };

    struct ChestsResponse {
        DESCRIBED(ChestsResponse)
        std::optional<ChestResponse> dailyChest;
        std::optional<ChestResponse> freeChest;
        /// By slot; an empty slot has an empty id.
        std::vector<ChestResponse> chests;
        std::vector<ChestResponse> pendingChests;
    };

    struct UserClan {
        DESCRIBED(UserClan)
        using PendingInvite = HandlerResponses::PendingInvite;
        using Message = ClanMessage;

        std::string name;
        /// The player's seniority.
        int level = 0;
        int elo = 0;
        std::shared_ptr<Clan::Icon> badge;
        int membershipCount = 0;
        std::vector<PendingInvite> pendingInvites;
        std::vector<Message> messages;
    };

    /// These need the calibration data. They throw when the answer has no player.
    std::shared_ptr<User::PrivateProfile> CreatePrivateProfile() const;
    std::shared_ptr<User::PublicProfile> CreatePublicProfile() const;
    const std::shared_ptr<Chat>& ChatHost() const { return chat; }

    std::shared_ptr<Profile> player;
    std::optional<UserClan> clan;
    std::vector<WeaponResponse> weapons;
    std::vector<CharacterResponse> characters;
    std::vector<ConsumableResponse> consumables;
    AdsResponse ads;
    ChestsResponse chestSlots;
    std::shared_ptr<Chat> chat;
    std::shared_ptr<CurrentMatch> currentMatch;
};

/// What the match server learns about a joining player.
struct UserMatchProfileResponse {
    DESCRIBED(UserMatchProfileResponse)

    struct Info {
        DESCRIBED(Info)
        /// The map's id.
        UniqueId mapName;
        GameMode mode{};
        /// The name of a `Team`, in any case.
        std::string team;
    };

    struct Clan {
        DESCRIBED(Clan)
        std::string name;
        std::shared_ptr<::Clan::Icon> badge;
    };

    struct BotResponse {
        DESCRIBED(BotResponse)
        UniqueId botId;
        float trueElo = 0;
    };

    UniqueId playerPrivateId;
    std::shared_ptr<UserProfileResponse> playerProfile;
    std::optional<Info> roomInfo;
    std::optional<Clan> clan;
    std::vector<BotResponse> bots;
};

} // namespace HandlerResponses
