#pragma once
#include <string>

class PlayerController;
namespace Vexlo::Modules {
class LocalizationKey;
}

/// The name that the match's screens show for a player: the nick, or for one who has chosen none `you` on that
/// player's own device and `unnamed` on everyone else's.
std::string ShownNick(const PlayerController& player, const Vexlo::Modules::LocalizationKey& you,
                      const Vexlo::Modules::LocalizationKey& unnamed);
