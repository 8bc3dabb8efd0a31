#include "combat/weapons/Projectile.h"
#include "engine/scene/Scenes.h"
#include "player/health/Health.h"

#include "support/OfflineMatch.h"
#include <functional>

using namespace Engine;

namespace {

/// Shots fired at the human, who stands on open ground with its back to the shooter.
struct Weapons : OfflineMatch {
    static constexpr float ChestHeight = 1.1f;

    /// What the first shot that hits takes from the human.
    float ShotFrom(const std::string& hero, const std::string& weapon, float metres, bool scoped) {
        const Vector3 victim = Open + Vector3::Right * metres;
        Place(*human, victim, 90);
        const Vector3 chest = victim + Vector3::Up * ChestHeight;
        const Ref<PlayerController> shooter = AddDummy(Team::B, Open, {MakeLoadout(hero, weapon)});
        AimFrom(*shooter, chest, metres, Vector3::Left);
        StepFrames();
        const float before = human->GetHealth()->CurrentHealth();
        // A scope counts from the step after it goes up, and the weapon comes up first. It fires once a second.
        shooter->InjectInput(UserInput{.Scope = scoped});
        StepFrames();
        shooter->InjectInput(UserInput{.Fire = true, .Scope = scoped});
        EXPECT_TRUE(StepUntil([&] { return human->GetHealth()->CurrentHealth() < before; }, 3)) << "it missed";
        shooter->InjectInput(UserInput{});
        const float taken = before - human->GetHealth()->CurrentHealth();
        DestroyNow(shooter->GetObject());
        return taken;
    }
};

} // namespace

TEST_F(Weapons, ShotsLoseDamageWithDistanceAndGainItFromTheHerosSynergy) {
    // The pump shotgun: 232 in six pellets up to 7 m, falling to 48 at 24 m. The earthquake hero's synergy is with
    // shotguns, worth a tenth more; the rockets hero has none with them.
    const struct {
        const char* hero;
        float metres;
        bool scoped;
        float expected;
    } cases[] = {
        {"rockets", 2, false, 232},
        {"rockets", 15.5f, true, 140},
        {"earthquake", 2, false, 255.2f},
    };
    for (const auto& [hero, metres, scoped, expected] : cases) {
        SCOPED_TRACE(std::string(hero) + " at " + std::to_string(metres));
        // The chest is a little nearer than the body's centre.
        EXPECT_NEAR(ShotFrom(hero, "pump-shotgun", metres, scoped), expected, 6);
        human->GetHealth()->SetCurrentHealth(human->GetHealth()->MaxHealth());
    }
}

TEST_F(Weapons, ARocketInFlightGoesWithTheWeaponThatFiredIt) {
    // It would fly on for seconds. Respawning arms the player anew.
    const std::pair<const char*, std::function<void(PlayerController&)>> ends[] = {
        {"leaves", [](PlayerController& shooter) { DestroyNow(shooter.GetObject()); }},
        {"respawns",
         [](PlayerController& shooter) {
             shooter.Kill();
             StepFrames();
             shooter.RespawnNow();
         }},
    };
    for (const auto& [end, make] : ends) {
        SCOPED_TRACE(end);
        const Ref<PlayerController> shooter =
            AddDummy(Team::B, Open + Vector3::Right * 6, {MakeLoadout("rockets", "rocket-launcher")});
        Place(*shooter, Open + Vector3::Right * 6, 90, -70);
        shooter->InjectInput(UserInput{.Fire = true});
        ASSERT_TRUE(StepUntil([] { return !Scenes::FindComponents<Projectile>().empty(); }, 3)) << "it never fired";
        shooter->InjectInput(UserInput{});
        make(*shooter);
        StepFrames(2);
        EXPECT_TRUE(Scenes::FindComponents<Projectile>().empty()) << "its rocket flies on";
        if (shooter) DestroyNow(shooter->GetObject());
    }
}
