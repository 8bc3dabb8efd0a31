/*
 * Reads the bot tables and hands a new player's `BotController` its settings for the match's row,
 * with one chance for each consumable.
 */
#include "bots/BotAIFactory.h"

#include "bots/BotController.h"
#include "match/manager/MatchBotSettings.h"
#include "player/controller/PlayerController.h"

void BotAIFactory::GenerateBot(PlayerController& player, const MatchBotSettings& botSettings, GameMode) {
    const BotInfo& tables = GameCatalog::Get().GetBotData().Info();
    const size_t row = botSettings.Row();

    BotController::Chances chances;
    for (const auto& [id, consumable] : GameCatalog::Get().Consumables()) {
        const std::vector<float>* byRow = tables.useConsumableChances.Find(id);
        // A consumable without a list, or with a list shorter than `row`, gets 0 percent.
        chances.Set(id, byRow && row < byRow->size() ? (*byRow)[row] : 0);
    }
    player.GetObject().AddComponent<BotController>()->Setup(tables.behaviour.at(row), std::move(chances));
}
