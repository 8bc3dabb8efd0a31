#pragma once
#include "core/GameMode.h"

class PlayerController;
struct MatchBotSettings;

namespace BotAIFactory {

/// Gives a new bot player its brain, tuned by the match's row of the bot tables. It plays every mode alike.
void GenerateBot(PlayerController& player, const MatchBotSettings& botSettings, GameMode mode);

} // namespace BotAIFactory
