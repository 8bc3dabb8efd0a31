#include "bench/Digest.h"

#include "bots/BotController.h"
#include "match/manager/MatchManager.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"

void AddPlayers(Digest& digest) {
    for (const Ref<PlayerController>& player : MatchManager::GetAllPlayers()) {
        if (!player) continue;
        const Ref<Engine::SceneObject> object = player->GetObject();
        digest.AddValue(object->Position());
        digest.AddValue(object->Rotation());
        if (player->AimAxis()) digest.AddValue(player->AimAxis()->Rotation());
        digest.AddValue(player->Velocity());
        digest.AddValue(player->GetHealth() ? player->GetHealth()->CurrentHealth() : -1.0f);
        const auto bot = object->GetComponent<BotController>();
        const std::string target = bot && bot->CurrentTarget() ? bot->CurrentTarget()->Name() : "";
        digest.Add(std::span(reinterpret_cast<const uint8_t*>(target.data()), target.size()));
    }
}
