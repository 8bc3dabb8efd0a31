/*
 * Maps the back end's rules from packaged JSON text to typed fields.
 */
#include "data/ServerRules.h"

#include "base/JsonMapping.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"

DESCRIBE(ServerRules::NewPlayer, FIELDS(level, reward))
DESCRIBE(ServerRules::Offers, FIELDS(periodSeconds, primary, secondary))
DESCRIBE(ServerRules, FIELDS(newPlayer, fixedChests, videoPrize, seasonDays, subscriptionDays, offers))

ServerRules ServerRules::Load() {
    // Each call parses the text again and returns a separate value.
    return FromJson<ServerRules>(Json::Parse(Engine::Resources::Load<Engine::TextAsset>("calibration/server")->text));
}
