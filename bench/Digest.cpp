/*
 * Brings up a match that can be repeated and reduces its players to a digest, so that runs can be
 * compared. StartSeededMatch steps the engine through login and the start of the match, then seeds
 * the generator. From there the caller steps the frames and calls AddPlayers after each, which
 * depends on the players coming in the same order in every run.
 */
#include "bench/Digest.h"

#include "app/App.h"
#include "base/DateTime.h"
#include "bots/BotController.h"
#include "devtools/DeveloperLogin.h"
#include "engine/math/Random.h"
#include "engine/scene/Scenes.h"
#include "match/manager/CustomMatchConfig.h"
#include "match/manager/MatchManager.h"
#include "match/modes/GameModeController.h"
#include "player/controller/PlayerController.h"
#include "player/health/Health.h"
#include "support/EngineTest.h"

FrozenWallClock::FrozenWallClock() {
    Clock::Freeze(DateTime(2026, 6, 1, 12));
}

FrozenWallClock::~FrozenWallClock() {
    Clock::Release();
}

void AddPlayers(Digest& digest) {
    for (const Ref<PlayerController>& player : MatchManager::GetAllPlayers()) {
        if (!player) continue;
        const Ref<Engine::SceneObject> object = player->GetObject();
        digest.AddValue(object->Position());
        digest.AddValue(object->Rotation());
        if (player->AimAxis()) digest.AddValue(player->AimAxis()->Rotation());
        digest.AddValue(player->Velocity());
        // -1 stands for a player without a health component, to tell it from one at 0.
        digest.AddValue(player->GetHealth() ? player->GetHealth()->CurrentHealth() : -1.0f);
        const auto bot = object->GetComponent<BotController>();
        // The target's name is hashed and not its pointer, as an address can differ between runs.
        const std::string target = bot && bot->CurrentTarget() ? bot->CurrentTarget()->Name() : "";
        digest.Add(std::span(reinterpret_cast<const uint8_t*>(target.data()), target.size()));
    }
}

void StartSeededMatch(bool autoPlay) {
    using namespace Engine;
    Scenes::LoadNow("Sandbox");
    if (!StepUntil([] { return App::PrivateUser() != nullptr; })) throw Error(ErrorKind::InvalidOperation, "No login");
    const Ref<MatchManager> match = MatchManager::Instance();
    App::PlaySingleplayerMatch(match->GetMap(0), GameMode::Conquest, {.skipCountDown = true});
    if (!StepUntil([&] { return match->LocalPlayer() && MatchManager::MatchRunning(); }))
        throw Error(ErrorKind::InvalidOperation, "No match started");
    match->GetObjective()->SetDontEndMatch(true);
    if (autoPlay) Scenes::FindComponent<DeveloperLogin>()->AutoPlay();
    StepSeconds(1);
    // Seeded last, so that whatever was drawn during login, start and the settling second has no
    // effect on the numbers that follow.
    Random::Seed(1);
}
