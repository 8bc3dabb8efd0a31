/*
 * Picks a player's display name, falling back from the profile's nick to one of two localized
 * texts.
 */
#include "hud/PlayerNames.h"

#include "core/localization/LocalizationKey.h"
#include "match/network/NetworkUserProfile.h"
#include "player/controller/PlayerController.h"

std::string ShownNick(const PlayerController& player, const Vexlo::Modules::LocalizationKey& you,
                      const Vexlo::Modules::LocalizationKey& unnamed) {
    const auto& profile = player.UserProfile();
    // A missing profile is treated like an empty nick.
    if (profile && !profile->UserNick().empty()) return profile->UserNick();
    return (player.IsLocalHuman() ? you : unnamed).GetLocalized();
}
