#pragma once
#include "base/OrderedMap.h"
#include "data/rewards/Reward.h"

/// The part of the balance that only the back end reads.
struct ServerRules {
    DESCRIBED(ServerRules)

    struct NewPlayer {
        DESCRIBED(NewPlayer)
        int level = 0;
        /// Its character, two weapons and two consumables, in this order, are also the first loadout.
        Reward reward;
    };

    /// Packs that take turns, one turn for each period.
    struct Offers {
        DESCRIBED(Offers)
        int periodSeconds = 0;
        std::vector<UniqueId> primary;
        /// By place.
        std::vector<std::vector<UniqueId>> secondary;
    };

    NewPlayer newPlayer;
    /// Chests whose contents are not rolled.
    OrderedMap<UniqueId, Reward> fixedChests;
    /// The `GameRewardData` for a free-gems video.
    UniqueId videoPrize;
    int seasonDays = 0;
    /// By product id.
    OrderedMap<std::string, int> subscriptionDays;
    Offers offers;

    /// From the packaged content.
    static ServerRules Load();
};
