/*
 * Plays an offline match for each hero and checks that the ultimate hurts or kills an enemy,
 * spares teammates and gives the weapon back. Values are read from and written to the running game
 * through component paths. One helper waits for an enemy in range, records everyone's health,
 * silences the ordinary weapon and only then presses the key, because damage is judged against
 * that record. The same sampling then runs until the ultimate ends and for a few seconds beyond.
 */
#include "support/MatchJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Engine::Key;

namespace {

// The constants that end in a dot are prefixes, completed with a member name at each use.
const std::string Me = std::string(LocalPlayer) + ":PlayerController.";
const std::string Players = "/PlayerController";
const std::string MyUltimate = std::string(LocalPlayer) + ":UltimateManager.";
const std::string AutoPlayer = std::string(LocalPlayer) + ":DebugAutoPlayController.";
const std::string Input = "InputManager.";
const std::string MyWeapons = std::string(LocalPlayer) + ":WeaponManager.";
const char* const Heroes[] = {"rockets", "cards",  "chain",    "earthquake", "explosion",
                              "laser",   "poison", "shuriken", "spiders"};

struct Standing {
    uint32_t id = 0;
    std::string team;
    float health = 0;
    std::vector<uint32_t> contributors;
    DrivenGame::Found found;
};

// Joins five separate reads by index, which relies on them listing the players in the same order.
// The game may gain or lose a player between reads, so the shortest list sets the length: with 10
// ids and 9 health values, 9 players come back.
std::vector<Standing> Everyone(DrivenGame& game) {
    const auto ids = game.ReadAll<uint32_t>(Players + ":PlayerController.NetworkObjectId");
    const auto teams = game.ReadAll<std::string>(Players + ":PlayerController.GetTeam");
    const auto health = game.ReadAll<float>(Players + ":Health.CurrentHealth");
    const auto contributors = game.ReadAll<std::vector<uint32_t>>(Players + ":Health.Contributors");
    const auto found = game.FindAll(Players);
    std::vector<Standing> all;
    for (size_t index = 0; index < ids.size() && index < teams.size() && index < health.size() &&
                           index < contributors.size() && index < found.size();
         ++index)
        all.push_back({ids[index], teams[index], health[index], contributors[index], found[index]});
    return all;
}

bool Hit(const Standing& player, uint32_t caster) {
    return std::ranges::count(player.contributors, caster) > 0;
}

/// Waits for an enemy close enough for any ultimate, presses the HUD's ultimate key, and watches it to its end.
void UseUltimateOnEnemies(DrivenGame& game, const std::string& hero) {
    SCOPED_TRACE(hero);
    const uint32_t caster = game.Read<uint32_t>(Me + "NetworkObjectId");
    const std::string team = game.Read<std::string>(Me + "GetTeam");
    game.WaitForValue(MyUltimate + "CanActivate", true, 120);

    // Close to an enemy, which the player is shooting at already, then the ultimate instead.
    game.WaitUntil(
        "an enemy is near",
        [&] {
            // Only the horizontal offset on screen is limited: with the centre at x 640, an enemy
            // at 700 qualifies and one at 760 does not. The caster must be alive as well, or the
            // key press would be wasted.
            const Vector3 me = game.Find(LocalPlayer).position;
            for (const Standing& player : Everyone(game))
                if (player.team != team && player.health > 0 && player.found.visible && player.found.screen &&
                    std::abs(player.found.screen->x - game.ScreenCenter().x) < 120 &&
                    Vector3::Distance(player.found.position, me) < 12)
                    return game.Read<bool>(Me + "IsAlive");
            return false;
        },
        180);
    const int killsBefore = game.Read<int>(Me + "UserProfile.kills");
    std::map<uint32_t, float> enemyHealth;
    for (const Standing& player : Everyone(game))
        if (player.team != team) enemyHealth[player.id] = player.health;

    // From here on only the ultimate hurts anyone on the caster's behalf.
    game.Write(AutoPlayer + "canShoot", false);
    game.Press(Key::X);
    game.WaitForValue(MyUltimate + "UsingUltimate", true, 5);
    bool hurtEnemy = false;
    // Being a contributor is not enough for an enemy, since earlier gunfire may have put the
    // caster there; health must also be below the record. An enemy recorded at 80 and now at 55
    // counts. One missing from the record gets 0 from the map's operator[], so it cannot count by
    // mistake.
    const auto look = [&] {
        for (const Standing& player : Everyone(game)) {
            if (player.team == team)
                EXPECT_FALSE(Hit(player, caster)) << "a teammate was hurt";
            else if (Hit(player, caster) && player.health < enemyHealth[player.id])
                hurtEnemy = true;
        }
    };
    game.Play(0.6);
    game.Screenshot(hero);
    game.WaitUntil(
        "the ultimate ends",
        [&] {
            look();
            return !game.Read<bool>(MyUltimate + "UsingUltimate");
        },
        40);
    // What it left behind may still strike for a moment, while the weapon that is back in hand holds its fire.
    for (const char* automatic : {"autoShootEnabled", "autoKnockEnabled"}) game.Write(Input + automatic, false);
    // Time advances by what Play returns, so the players are sampled about every quarter second
    // for five seconds.
    for (double time = 0; time < 5; time += game.Play(0.25)) look();
    // The kill count covers an enemy whose death fell between two samples.
    const int kills = game.Read<int>(Me + "UserProfile.kills") - killsBefore;
    EXPECT_TRUE(hurtEnemy || kills > 0) << "no enemy was hurt and credited to the caster";

    // The weapon is back in hand and fires.
    if (!game.Read<bool>(Me + "IsAlive")) return;
    game.Write(AutoPlayer + "canShoot", true);
    // A reload still under way would change the ammunition by itself and pass for a shot.
    game.WaitForValue(MyWeapons + "Reloading", false, 10);
    const int ammo = game.Read<int>(MyWeapons + "CurrentAmmo");
    game.WaitUntil(
        "the weapon fires again",
        [&] {
            // Each poll holds the trigger again. A reload also counts as firing, since it may have
            // refilled the magazine to the earlier number.
            game.Hold(Key::Space, 0.3);
            return game.Read<int>(MyWeapons + "CurrentAmmo") != ammo || game.Read<bool>(MyWeapons + "Reloading");
        },
        10);
}

} // namespace

// Each hero's ultimate, used from the HUD in an offline match against bots.
TEST(Journey, Ultimates) {
    DrivenGame game({.scene = "Sandbox"});
    for (const char* hero : Heroes) {
        StartOfflineMatch(game, {.hero = hero, .infiniteUltimate = true});
        Deploy(game);
        AutoPlay(game);
        UseUltimateOnEnemies(game, hero);
        // Runs after the helper's early return too, so the next hero's match starts from a
        // restarted game.
        game.Restart();
    }
}
