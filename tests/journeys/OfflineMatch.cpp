#include "support/Pilot.h"

#include <set>

#include <gmock/gmock.h>

using Engine::Key;

namespace {

const std::string Me = std::string(LocalPlayer) + ":PlayerController.";
const std::string MyWeapons = std::string(LocalPlayer) + ":WeaponManager.";
const std::string Bar = "/HudCanvas/Hud/RightBar/";
const std::string Input = "InputManager.";

struct Opponent {
    uint32_t id = 0;
    Vector3 position;
    std::vector<uint32_t> contributors;
};

/// The living enemies.
std::vector<Opponent> Enemies(DrivenGame& game) {
    const std::string team = game.Read<std::string>(Me + "GetTeam");
    const auto teams = game.ReadAll<std::string>("/PlayerController:PlayerController.GetTeam");
    const auto health = game.ReadAll<float>("/PlayerController:Health.CurrentHealth");
    const auto contributors = game.ReadAll<std::vector<uint32_t>>("/PlayerController:Health.Contributors");
    const auto ids = game.ReadAll<uint32_t>("/PlayerController:PlayerController.NetworkObjectId");
    const auto found = game.FindAll("/PlayerController");
    std::vector<Opponent> enemies;
    for (size_t index = 0;
         index < found.size() && index < teams.size() && index < health.size() && index < contributors.size(); ++index)
        if (teams[index] != team && health[index] > 0)
            enemies.push_back({ids[index], found[index].position, contributors[index]});
    return enemies;
}

/// Runs at the nearest enemy and knocks it: with F, or by touch, by itself once the enemy is within reach ahead.
void KnockAnEnemy(DrivenGame& game, Pilot& pilot) {
    const bool touch = game.UsesTouch();
    const auto me = game.Read<uint32_t>(Me + "NetworkObjectId");
    const float reach = game.Read<float>(Me + "knockMinDistance");
    // Only a knock may hurt anyone.
    game.Write(Input + "autoShootEnabled", false);
    game.Write(Input + "autoKnockEnabled", touch);
    const int kills = game.Read<int>(Me + "UserProfile.kills");
    const int ammo = game.Read<int>(MyWeapons + "CurrentAmmo");
    // Those whom its shots have hurt already.
    std::set<uint32_t> hurt;
    for (const Opponent& enemy : Enemies(game))
        if (std::ranges::count(enemy.contributors, me) > 0) hurt.insert(enemy.id);
    bool holding = false, died = false;
    game.WaitUntil(
        "an enemy is knocked",
        [&] {
            if (!game.Read<bool>(Me + "IsAlive")) {
                // Killed on the way: back into the fight.
                died = true;
                pilot.Move({});
                game.WaitFor("Choose your loadout", 30);
                Deploy(game);
                return false;
            }
            const std::vector<Opponent> enemies = Enemies(game);
            const bool struck = std::ranges::any_of(enemies, [&](const Opponent& enemy) {
                return !hurt.contains(enemy.id) && std::ranges::count(enemy.contributors, me) > 0;
            });
            if (struck || game.Read<int>(Me + "UserProfile.kills") > kills) return true;
            const Vector3 position = pilot.Position();
            const auto nearest = std::ranges::min_element(
                enemies, {}, [&](const Opponent& enemy) { return Vector3::Distance(enemy.position, position); });
            if (nearest == enemies.end()) return false;
            const float distance = Vector3::Distance(nearest->position.WithY(0), position.WithY(0));
            pilot.TurnTowards(nearest->position + Vector3::Up * 1.2f);
            pilot.Move(distance > reach * 0.6f ? Vector2::Up : Vector2::Zero);
            const bool close = distance < reach + 0.5f;
            if (!touch && close != holding) {
                holding = close;
                if (close)
                    game.KeyDown(Key::F);
                else
                    game.KeyUp(Key::F);
            }
            return false;
        },
        180);
    if (holding) game.KeyUp(Key::F);
    if (!died) EXPECT_EQ(game.Read<int>(MyWeapons + "CurrentAmmo"), ammo) << "the weapon fired";
    pilot.Move({});
    pilot.LetGoOfAim();
    game.Write(Input + "autoShootEnabled", true);
    game.Write(Input + "autoKnockEnabled", true);
}

/// Presses a HUD button: with a finger, or by its key.
void Use(DrivenGame& game, const std::string& button, Key key) {
    if (game.UsesTouch())
        game.Click(Bar + button);
    else
        game.Press(key);
}

/// Reloads the weapon in hand by the device's own control, once some rounds are spent. The game goes on playing
/// meanwhile, but no longer reaches for the ultimate, a consumable or the other weapon, as hands that hold those
/// reload nothing.
void ReloadAPartUsedClip(DrivenGame& game) {
    AutoPlay(game, {.skills = false, .switchWeapons = false});
    for (;;) {
        game.WaitUntil("a part-used clip in free hands", [&] {
            return game.Read<bool>(Me + "IsAlive") && !game.Read<bool>(Me + "IsUsingUltimate") &&
                   !game.Read<bool>(Me + "IsUsingConsumable") && !game.Read<bool>(MyWeapons + "Reloading") &&
                   game.TextOf(Bar + "Ammo/Rounds") != game.TextOf(Bar + "Ammo/Clip");
        });
        Use(game, "Reload", Key::R);
        game.WaitUntil(
            "the reload starts",
            [&] { return game.Read<bool>(MyWeapons + "Reloading") || !game.Read<bool>(Me + "IsAlive"); }, 5);
        if (game.Read<bool>(Me + "IsAlive")) break;
        // Killed as the button went down: the next life tries again.
        game.WaitFor("Choose your loadout", 30);
        Deploy(game);
    }
}

/// Up the ramp to the loading dock, two metres above the yard. A bot can kill the player on the way: the next life
/// walks the way again from the spawn, as a straight line from elsewhere would run into a wall.
void WalkUpToTheDock(DrivenGame& game, Pilot& pilot) {
    const std::vector<Vector3> corners{{-26, 0, 0}, {-22, 0, -3.5f}, {-8, 0, -3.5f}, {-8, 0, -13}};
    constexpr int MostFrames = 60 * 60;
    int frames = 0;
    for (size_t next = 0; next < corners.size();) {
        if (++frames > MostFrames)
            game.Fail(fmt::format("Timed out at {}, walking up to the dock", pilot.Position().ToString()));
        if (game.Read<bool>(Me + "IsAlive")) {
            next += pilot.StepTowards(corners[next]) ? 1 : 0;
            continue;
        }
        pilot.Move({});
        pilot.LetGoOfAim();
        game.WaitFor("Choose your loadout", 30);
        Deploy(game);
        pilot.WaitUntilInControl();
        next = 0;
    }
}

/// One life and the next, played by the device's own controls.
void PlayALife(DrivenGame& game) {
    const bool touch = game.UsesTouch();
    StartOfflineMatch(game);
    Deploy(game);
    game.Screenshot("deployed");

    // Walking: the stick on the left, or the keys.
    const Vector3 start = game.Find(LocalPlayer).position;
    if (touch)
        game.DragAt({250, 250}, {0, 110}, 1);
    else
        game.Hold(Key::W, 1);
    EXPECT_GT(Vector3::Distance(game.Find(LocalPlayer).position, start), 1) << "it did not walk";

    // Aiming: a finger or the mouse dragged across the right of the screen.
    const float yaw = game.Find(LocalPlayer).angles.y;
    game.DragAt({900, 420}, {160, 0}, 0.4);
    EXPECT_GT(std::abs(game.Find(LocalPlayer).angles.y - yaw), 5) << "it did not turn";
    game.Screenshot("walked-and-turned");

    // Switching to the pistol and back, and looking through the scope.
    const int weapon = game.Read<int>(MyWeapons + "SelectedWeapon");
    Use(game, "Switcher", Key::Q);
    game.WaitUntil("the other weapon", [&] { return game.Read<int>(MyWeapons + "SelectedWeapon") != weapon; }, 5);
    Use(game, "Switcher", Key::Q);
    game.WaitUntil("the first weapon again", [&] { return game.Read<int>(MyWeapons + "SelectedWeapon") == weapon; }, 5);
    game.Play(1);
    Use(game, "Scope", Key::LeftShift);
    game.WaitForValue(Me + "IsScoped", true, 5);
    game.Screenshot("scoped");
    Use(game, "Scope", Key::LeftShift);
    game.WaitForValue(Me + "IsScoped", false, 5);

    Pilot pilot(game);
    WalkUpToTheDock(game, pilot);
    EXPECT_GT(pilot.Position().y, 1.8f) << "it did not climb the ramp";
    game.Screenshot("on-the-dock");

    // Melee.
    KnockAnEnemy(game, pilot);
    game.Screenshot("knocked");

    // A kill, with the weapon firing by itself at what is under the crosshair.
    AutoPlay(game);
    game.WaitUntil("a kill", [&] { return game.Read<int>(Me + "UserProfile.kills") > 0; }, 180);
    game.Screenshot("kill");

    ReloadAPartUsedClip(game);

    // Death, and back on the field from the spawn screen.
    game.WaitUntil("death", [&] { return !game.Read<bool>(Me + "IsAlive"); }, 180);
    game.WaitFor("Choose your loadout", 30);
    game.Screenshot("spawn-screen");
    game.Click("Deploy");
    game.WaitForValue(Me + "IsAlive", true, 10);
    game.WaitForValue(Me + "IsInitialized", true);
    game.Screenshot("back");
}

/// Whether any enemy counts the local player among those who have hurt it, or it has killed one.
bool HasHurtAnEnemy(DrivenGame& game) {
    if (game.Read<int>(Me + "UserProfile.kills") > 0) return true;
    const auto me = game.Read<uint32_t>(Me + "NetworkObjectId");
    for (const auto& contributors : game.ReadAll<std::vector<uint32_t>>("/PlayerController:Health.Contributors"))
        if (std::ranges::count(contributors, me) > 0) return true;
    return false;
}

} // namespace

TEST(Journey, OfflineMatch) {
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keyboard and mouse");
        DrivenGame game({.name = touch ? "touch" : "keyboard", .scene = "Sandbox", .touch = touch});
        PlayALife(game);
    }
}

// Magazines, single rounds, the sniper's delayed shot, cones, flames and projectiles.
TEST(Journey, EveryWeaponHurts) {
    DrivenGame game({.scene = "Sandbox"});
    for (const char* weapon : {"carbine", "smg", "machine-gun", "marksman", "railgun", "revolver", "pump-shotgun",
                               "auto-shotgun", "flamethrower", "grenade-launcher", "rocket-launcher"}) {
        SCOPED_TRACE(weapon);
        StartOfflineMatch(game, {.weapon = weapon});
        Deploy(game);
        // Only the weapon in hand hurts anyone.
        AutoPlay(game, {.skills = false, .switchWeapons = false});
        game.WaitUntil("an enemy is hurt", [&] { return HasHurtAnEnemy(game); }, 120);
        game.Screenshot(weapon);
        game.Restart();
    }
}

TEST(Journey, LanguageInMatch) {
    DrivenGame game({.scene = "Sandbox"});
    StartOfflineMatch(game, {.bots = false});
    Deploy(game);
    game.Click("/HudCanvas/Hud/SettingsButton");
    game.Click("/InGameSettings/Window/Buttons/More");
    const std::string quality = game.TextOf("/SettingsPopup/Quality/Name");
    game.Click("Português (Brasil)");
    // The popup stays open, so what it draws from code follows the new language too.
    game.WaitFor("Idioma: Português (Brasil)");
    EXPECT_NE(game.TextOf("/SettingsPopup/Quality/Name"), quality)
        << "each tier has a name of its own in each language";
    game.Screenshot("language-in-match");
    // Choosing a language keeps the player in the match.
    EXPECT_EQ(game.Read<std::string>("AppStateManager.CurrentState"), "Battle");
    EXPECT_EQ(game.Read<std::string>("MatchManager.State"), "Running");
}
