#include "base/Text.h"
#include "support/Pilot.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using Engine::Key;

namespace {

const std::string Me = std::string(LocalPlayer) + ":PlayerController.";
const std::string Players = "/PlayerController";
const std::string MyUltimate = std::string(LocalPlayer) + ":UltimateManager.";
const std::string AutoPlayer = std::string(LocalPlayer) + ":DebugAutoPlayController.";
const std::string Input = "InputManager.";
const std::string MyWeapons = std::string(LocalPlayer) + ":WeaponManager.";
/// Metres from an enemy where what a player uses can reach it.
constexpr float Reach = 8;

struct HeroCase {
    const char* key;
    float reach = Reach;
};

const HeroCase Heroes[] = {{"rockets"}, {"cards"},  {"chain"},    {"earthquake"}, {"explosion"},
                           {"laser"},   {"poison"}, {"shuriken"}, {"spiders"}};

struct Standing {
    uint32_t id = 0;
    std::string team;
    float health = 0;
    std::vector<uint32_t> contributors;
    DrivenGame::Found found;
    /// Still under a fresh spawn's protection, and so out of harm's way.
    bool safe = false;
};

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
        all.push_back({ids[index], teams[index], health[index], contributors[index], found[index],
                       game.Read<bool>(Players + "[" + std::to_string(index) + "]:PlayerController.IsSafeRespawn")});
    return all;
}

bool Hit(const Standing& player, uint32_t caster) {
    return std::ranges::count(player.contributors, caster) > 0;
}

/// Who the caster's strikes have reached since the watch began.
class StrikeWatch {
public:
    StrikeWatch(DrivenGame& game) : _game(game) {
        _caster = game.Read<uint32_t>(Me + "NetworkObjectId");
        _team = game.Read<std::string>(Me + "GetTeam");
        _kills = game.Read<int>(Me + "UserProfile.kills");
        for (const Standing& player : Everyone(game))
            if (player.team != _team) _enemyHealth[player.id] = player.health;
    }

    void Look() {
        for (const Standing& player : Everyone(_game)) {
            if (player.team == _team)
                EXPECT_FALSE(Hit(player, _caster)) << "a teammate was hurt";
            else if (Hit(player, _caster) && player.health < _enemyHealth[player.id])
                _hurtEnemy = true;
        }
    }
    void LookFor(double seconds) {
        for (double time = 0; time < seconds; time += _game.Play(0.25)) Look();
    }
    /// An enemy was hurt, or killed, to the caster's credit.
    bool Credited() { return _hurtEnemy || _game.Read<int>(Me + "UserProfile.kills") > _kills; }

private:
    DrivenGame& _game;
    uint32_t _caster = 0;
    std::string _team;
    int _kills = 0;
    std::map<uint32_t, float> _enemyHealth;
    bool _hurtEnemy = false;
};

/// The game plays the local human, but leaves the ultimate and the consumables to the journey.
void AutoPlayWithoutSkills(DrivenGame& game) {
    AutoPlay(game);
    for (const char* button : {"ultimateUseTime", "consumableUseTime", "ultimateUseTimer", "consumableUseTimer"})
        game.Write(AutoPlayer + button, 1e9);
}

/// Plays until an enemy stands within `reach` metres, and within `aim` pixels of the crosshair, and gives the nearest
/// to it. The game's aim turns only towards enemies in clear sight, so the one it is on can be reached.
uint32_t ApproachEnemy(DrivenGame& game, float aim = 120, float reach = Reach) {
    const std::string team = game.Read<std::string>(Me + "GetTeam");
    uint32_t enemy = 0;
    game.WaitUntil(
        "an enemy is near",
        [&] {
            const Vector3 me = game.Find(LocalPlayer).position;
            float nearest = aim;
            enemy = 0;
            for (const Standing& player : Everyone(game)) {
                if (player.team == team || player.health <= 0 || player.safe || !player.found.visible ||
                    !player.found.screen || Vector3::Distance(player.found.position, me) >= reach)
                    continue;
                const float off = Vector2::Distance(*player.found.screen, game.ScreenCenter());
                if (off < nearest) std::tie(nearest, enemy) = std::pair{off, player.id};
            }
            return enemy != 0 && game.Read<bool>(Me + "IsAlive");
        },
        180);
    return enemy;
}

/// Every bot stands where it is and does nothing more, so that what the player throws finds its mark.
void HoldBotsStill(DrivenGame& game) {
    const int bots = game.Count("/BotController");
    for (int bot = 0; bot < bots; ++bot) game.Write(fmt::format("/BotController[{}]:BotController.Lock", bot), true);
}

/// Keeps the crosshair on one enemy's body, `drop` metres below its centre.
class AimAtEnemy {
public:
    AimAtEnemy(DrivenGame& game, uint32_t enemy, float drop = 0)
        : _game(game),
          _pilot(game),
          _body(fmt::format("{}[NetworkObjectId={}]/BodyCenter", Players, enemy)),
          _drop(drop) {}
    /// Turns a frame's way towards it.
    void operator()() { _pilot.TurnTowards(Point()); }
    /// Turns until the crosshair is on it, within a degree, for a few frames in a row.
    void Settle() {
        int steady = 0;
        _game.WaitUntil("the crosshair is on the enemy", [&] {
            steady = _pilot.TurnTowards(Point()) < 1 ? steady + 1 : 0;
            return steady == 3;
        });
    }
    void LetGo() { _pilot.LetGoOfAim(); }

private:
    Vector3 Point() { return _game.Find(_body).position - Vector3{0, _drop, 0}; }

    DrivenGame& _game;
    Pilot _pilot;
    std::string _body;
    float _drop;
};

/// The weapon in hand fires.
void ExpectWeaponFires(DrivenGame& game) {
    game.Write(AutoPlayer + "canShoot", true);
    game.WaitForValue(MyWeapons + "Reloading", false, 10);
    const int ammo = game.Read<int>(MyWeapons + "CurrentAmmo");
    game.WaitUntil(
        "the weapon fires",
        [&] {
            game.Hold(Key::Space, 0.3);
            return game.Read<int>(MyWeapons + "CurrentAmmo") != ammo || game.Read<bool>(MyWeapons + "Reloading");
        },
        10);
}

/// The game plays the player up to an enemy in clear sight. Then every bot stands still, and the player takes over and
/// aims at that enemy, `drop` metres below its centre. Gives that enemy.
uint32_t StandBeforeEnemy(DrivenGame& game, float aim, float reach, float drop = 0) {
    AutoPlayWithoutSkills(game);
    const uint32_t enemy = ApproachEnemy(game, aim, reach);
    HoldBotsStill(game);
    // From here on only what the player uses hurts anyone on its behalf, and the aim assist pulls the crosshair
    // towards no other enemy.
    for (const char* automatic : {"autoShootEnabled", "autoKnockEnabled", "autoAimEnabled"})
        game.Write(Input + automatic, false);
    game.Call("DeveloperLogin.StopAutoPlay");
    AimAtEnemy(game, enemy, drop).Settle();
    return enemy;
}

/// Presses the HUD's ultimate key, aimed at an enemy, and watches the ultimate to its end. Gives whether an enemy was
/// hurt to the caster's credit, and the caster lived to see its end.
bool UseUltimateOnEnemies(DrivenGame& game, const HeroCase& hero) {
    StartOfflineMatch(game, {.hero = hero.key, .infiniteUltimate = true});
    Deploy(game);
    AutoPlayWithoutSkills(game);
    game.WaitForValue(MyUltimate + "CanActivate", true, 120);
    AimAtEnemy aim(game, StandBeforeEnemy(game, 120, hero.reach));
    StrikeWatch watch(game);
    game.Press(Key::X);
    game.WaitForValue(MyUltimate + "UsingUltimate", true, 5);
    for (double time = 0; time < 0.6; time += game.Play(0.1)) aim();
    game.Screenshot(hero.key);
    game.WaitUntil(
        "the ultimate ends",
        [&] {
            watch.Look();
            aim();
            return !game.Read<bool>(MyUltimate + "UsingUltimate");
        },
        40);
    aim.LetGo();
    if (!game.Read<bool>(Me + "IsAlive")) return false;
    // What it left behind may still strike for a moment, while the weapon that is back in hand holds its fire.
    watch.LookFor(5);
    AutoPlayWithoutSkills(game);
    ExpectWeaponFires(game);
    return watch.Credited();
}

struct ConsumableCase {
    const char* key;
    /// Offensive ones are in the first slot, the others in the second.
    Key button;
    /// The component of what it puts into the match.
    const char* controller;
    /// It harms enemies by itself, soon after its use.
    bool strikes = false;
    /// It stays with its caster, and so goes as soon as the caster dies.
    bool attached = false;
};

const ConsumableCase Consumables[] = {
    {"grenade", Key::G, "/HandGrenadeController", true},
    {"knife", Key::G, "/ThrowingKnifeController", true},
    {"molotov", Key::G, "/MolotovController", true},
    {"chicken", Key::G, "/RobotChickenController", true},
    {"sentry", Key::G, "/SentryGunController", true},
    {"mine", Key::G, "/ProximityMineController"},
    {"medkit", Key::E, "/MedKitGFXController", false, true},
    {"stim", Key::E, "/MedKitGFXController", false, true},
    {"speed-boost", Key::E, "/SpeedBoostController", false, true},
    {"barrier", Key::E, "/BarrierSphereController", false, true},
    {"half-shield", Key::E, "/BarrierSphereController", false, true},
    {"uav", Key::E, "/UAVSentryController"},
};

} // namespace

// Each hero's ultimate, used from the HUD in an offline match against bots.
TEST(Journey, Ultimates) {
    DrivenGame game({.scene = "Sandbox"});
    for (const HeroCase& hero : Heroes) {
        SCOPED_TRACE(hero.key);
        // Now and then an ultimate still misses a bot that stands, or a bot's fire still about kills the caster.
        bool credited = UseUltimateOnEnemies(game, hero);
        for (int attempt = 1; !credited && attempt < 3; ++attempt) {
            game.Restart();
            credited = UseUltimateOnEnemies(game, hero);
        }
        EXPECT_TRUE(credited) << "no enemy was hurt to the caster's credit";
        game.Restart();
    }
}

namespace {

/// Kills the local player, through any protection it has: a barrier's, or that of a fresh spawn, which wears off.
void KillMe(DrivenGame& game) {
    for (double time = 0; time < 10 && game.Read<bool>(Me + "IsAlive"); time += game.Play(0.1)) game.Call(Me + "Kill");
    ASSERT_FALSE(game.Read<bool>(Me + "IsAlive"));
}

struct Use {
    bool used = false, credited = false;
    /// The target of what the caster put into the match; the bots use theirs too.
    std::string own;
};

/// Metres below an enemy's centre to aim what is thrown.
constexpr float ThrowDrop = 0.6f;

/// Uses the consumable beside an enemy.
Use UseConsumableOnEnemies(DrivenGame& game, const ConsumableCase& consumable) {
    StartOfflineMatch(game, {.consumable = consumable.key});
    Deploy(game);
    const std::string own =
        fmt::format("{}[OwnerId={}]", consumable.controller, game.Read<uint32_t>(Me + "NetworkObjectId"));
    // What is thrown rises at first: aimed a little low, it meets the body.
    AimAtEnemy aim(game, StandBeforeEnemy(game, 120, Reach, ThrowDrop), ThrowDrop);
    StrikeWatch watch(game);
    // Frame by frame: a chicken next to its prey lasts a moment only. A press while the hands are busy (a reload, a
    // switch) does nothing, and the player presses again.
    for (int press = 0; press < 3 && game.Count(own) == 0 && game.Read<bool>(Me + "IsAlive"); ++press) {
        game.Press(consumable.button);
        for (double waited = 0; game.Count(own) == 0 && waited < 2;) {
            waited += game.Play();
            aim();
        }
    }
    aim.LetGo();
    if (game.Count(own) == 0) return {.own = own};
    game.Play(0.3);
    game.Screenshot(consumable.key);
    watch.LookFor(consumable.strikes ? 8 : 2);
    return {.used = true, .credited = watch.Credited(), .own = own};
}

} // namespace

// Each consumable, used by its key in an offline match against bots, and its caster killed while it is about.
TEST(Journey, Consumables) {
    DrivenGame game({.scene = "Sandbox"});
    for (const ConsumableCase& consumable : Consumables) {
        SCOPED_TRACE(consumable.key);
        // Now and then a throw still misses a bot that stands, or a bot's fire still about kills the player first.
        Use use = UseConsumableOnEnemies(game, consumable);
        for (int attempt = 1; (!use.used || (consumable.strikes && !use.credited)) && attempt < 3; ++attempt) {
            game.Restart();
            use = UseConsumableOnEnemies(game, consumable);
        }
        EXPECT_TRUE(use.used) << "it was not used";
        if (consumable.strikes) EXPECT_TRUE(use.credited) << "no enemy was hurt to the caster's credit";

        const bool standing = game.Count(use.own) > 0;
        if (game.Read<bool>(Me + "IsAlive")) KillMe(game);
        game.Play(0.5);
        if (consumable.attached && standing) EXPECT_EQ(game.Count(use.own), 0) << "it outlived its caster";
        // Whatever the caster left behind ends by itself.
        game.WaitUntilGone(use.own, 60);
        game.Restart();
    }
}

// Deployables on a match server: what a client's keys put up is seen by all, also by one who comes back later, and
// its caster's leaving breaks nothing.
TEST(Journey, ConsumablesOnline) {
    const QuickMatches quick(2, 240);
    const TestBackend backend(1);
    DrivenGame ana(OnlineClient(backend, "ana")), bia(OnlineClient(backend, "bia"));
    for (DrivenGame* client : {&ana, &bia}) client->WaitForValue("DeveloperLogin.IsReady", true, 90);
    backend.Admin("equip all consumable/sentry PowerUp1");
    backend.Admin("equip all consumable/mine PowerUp2");
    for (DrivenGame* client : {&ana, &bia}) client->Restart();
    StartOnlineMatch(backend, {&ana, &bia});
    for (DrivenGame* client : {&ana, &bia}) Deploy(*client);
    const std::string mine = "/ProximityMineController", sentry = "/SentryGunController";

    // A mine at home, where nobody treads on it for a while, and one who comes back finds it there.
    ana.Press(Key::E);
    for (DrivenGame* client : {&ana, &bia})
        client->WaitUntil("the mine is down", [&] { return client->Count(mine) == 1; });
    bia.Restart();
    bia.WaitUntil("she is back", [&] { return bia.Count(LocalPlayer) == 1; }, 90);
    ASSERT_EQ(ana.Count(mine), 1) << "the mine did not stand long enough";
    bia.WaitUntil("she sees the mine", [&] { return bia.Count(mine) == 1; }, 10);
    Deploy(bia);
    bia.Play(2);
    bia.Screenshot("back");

    // A sentry gun where the enemies are, which fires for its caster while her own weapon is silent.
    AutoPlayWithoutSkills(ana);
    ana.Write(AutoPlayer + "canShoot", false);
    ana.Write(Input + "autoShootEnabled", false);
    for (int attempt = 0; attempt < 3 && ana.Count(sentry) == 0; ++attempt) {
        if (!ana.Read<bool>(Me + "IsAlive")) {
            ana.WaitFor("Choose your loadout", 30);
            Deploy(ana);
        }
        ApproachEnemy(ana, 250, 12);
        ana.Press(Key::G);
        for (double waited = 0; ana.Count(sentry) == 0 && waited < 3;) waited += ana.Play();
    }
    for (DrivenGame* client : {&ana, &bia})
        client->WaitUntil("the sentry is up", [&] { return client->Count(sentry) == 1; });
    ana.Write(AutoPlayer + "canLook", false);
    ana.Play(1);
    ana.Screenshot("sentry");
    ana.WaitUntil("the sentry has hit someone", [&] { return ana.Count("/DamageFeedback") > 0; }, 20);

    // The caster goes, and the match goes on without what she left.
    ana.Kill();
    bia.WaitUntilGone(mine, 60);
    bia.WaitUntilGone(sentry, 60);
    EXPECT_EQ(bia.Read<std::string>("MatchManager.State"), "Running");
}

// An ultimate on a match server, charged by a player who stays alive, and used with its key against the one enemy: it
// strikes for its caster, ends and gives the weapon back; the match goes on when she leaves.
TEST(Journey, UltimatesOnline) {
    // No bots, who would kill her before the charge is full.
    const QuickMatches quick(2, 300, 1);
    const TestBackend backend(1);
    DrivenGame ana(OnlineClient(backend, "ana")), bia(OnlineClient(backend, "bia"));
    StartOnlineMatch(backend, {&ana, &bia});
    for (DrivenGame* client : {&ana, &bia}) Deploy(*client);
    ana.WaitForValue(MyUltimate + "CanActivate", true, 150);

    const float health = bia.Read<float>(std::string(LocalPlayer) + ":Health.CurrentHealth");
    const int numbers = ana.Count("/DamageFeedback");
    ana.Press(Key::X);
    ana.WaitForValue(MyUltimate + "UsingUltimate", true, 5);
    ana.Play(0.5);
    ana.Screenshot("launch");
    bia.WaitUntil("the rocket is seen", [&] { return bia.Count("/MiniRocket") > 0; }, 10);
    bia.WaitUntil(
        "the rocket strikes her",
        [&] { return bia.Read<float>(std::string(LocalPlayer) + ":Health.CurrentHealth") < health; }, 20);
    bia.Screenshot("struck");
    ana.WaitUntil("its caster sees the hit", [&] { return ana.Count("/DamageFeedback") > numbers; }, 10);
    ana.WaitForValue(MyUltimate + "UsingUltimate", false, 20);
    AutoPlayWithoutSkills(ana);
    ExpectWeaponFires(ana);

    ana.Kill();
    bia.WaitUntilGone("/MiniRocket", 20);
    bia.Play(3);
    EXPECT_EQ(bia.Read<std::string>("MatchManager.State"), "Running");
}

// The other side shoots a sentry gun down on a match server, long before its time is up.
TEST(Journey, SentryShotDownOnline) {
    const QuickMatches quick(2, 300, 1);
    const TestBackend backend(1);
    DrivenGame ana(OnlineClient(backend, "ana")), bia(OnlineClient(backend, "bia"));
    for (DrivenGame* client : {&ana, &bia}) client->WaitForValue("DeveloperLogin.IsReady", true, 90);
    backend.Admin("equip all consumable/sentry PowerUp1");
    for (DrivenGame* client : {&ana, &bia}) client->Restart();
    StartOnlineMatch(backend, {&ana, &bia});
    const std::string sentry = "/SentryGunController";
    Pilot anas(ana), bias(bia);
    for (DrivenGame* client : {&ana, &bia}) {
        Deploy(*client);
        client->Write(Input + "autoShootEnabled", false);
    }
    for (Pilot* pilot : {&anas, &bias}) pilot->WaitUntilInControl();

    // They meet in the lane by the loading docks, which mirror each other.
    // Which end of the yard is hers.
    const float home = ana.Find(LocalPlayer).position.x < 0 ? 1 : -1;
    bias.WalkAlong({{26 * home, 0, 0}, {22 * home, 0, -3.5f}, {14 * home, 0, -3.5f}});
    anas.WalkAlong({{-26 * home, 0, 0}, {-22 * home, 0, -3.5f}, {-8 * home, 0, -3.5f}});
    anas.AimAt(Vector3{0, 1.6f, -3.5f});
    ana.Press(Key::G);
    bia.WaitUntil("the sentry is up", [&] { return bia.Count(sentry) == 1; });
    bia.Write(Input + "autoShootEnabled", true);
    const Vector3 standing = bia.Find(sentry).position;
    ana.Screenshot("sentry");

    bias.Track(
        "the sentry is shot down", [&] { return standing + Vector3::Up * 0.6f; },
        [&] { return bia.Count(sentry) == 0; }, 10);
    bia.Screenshot("shot-down");
    EXPECT_EQ(ana.Count(sentry), 0);
}
