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
const char* const Heroes[] = {"rockets", "cards",  "chain",    "earthquake", "explosion",
                              "laser",   "poison", "shuriken", "spiders"};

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

/// Plays until an enemy stands close ahead, within this many pixels of the crosshair.
void ApproachEnemy(DrivenGame& game, float aim = 120) {
    const std::string team = game.Read<std::string>(Me + "GetTeam");
    game.WaitUntil(
        "an enemy is near",
        [&] {
            const Vector3 me = game.Find(LocalPlayer).position;
            for (const Standing& player : Everyone(game))
                if (player.team != team && player.health > 0 && !player.safe && player.found.visible &&
                    player.found.screen && Vector2::Distance(*player.found.screen, game.ScreenCenter()) < aim &&
                    Vector3::Distance(player.found.position, me) < 12)
                    return game.Read<bool>(Me + "IsAlive");
            return false;
        },
        180);
}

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

/// Presses the HUD's ultimate key beside an enemy, and watches the ultimate to its end. Gives whether an enemy was
/// hurt to the caster's credit, or nothing when the caster was killed before its end.
std::optional<bool> UseUltimateOnEnemies(DrivenGame& game, const std::string& hero) {
    StartOfflineMatch(game, {.hero = hero, .infiniteUltimate = true});
    Deploy(game);
    AutoPlayWithoutSkills(game);
    game.WaitForValue(MyUltimate + "CanActivate", true, 120);
    ApproachEnemy(game);
    // From here on only the ultimate hurts anyone on the caster's behalf.
    game.Write(AutoPlayer + "canShoot", false);
    StrikeWatch watch(game);
    game.Press(Key::X);
    game.WaitForValue(MyUltimate + "UsingUltimate", true, 5);
    game.Play(0.6);
    game.Screenshot(hero);
    game.WaitUntil(
        "the ultimate ends",
        [&] {
            watch.Look();
            return !game.Read<bool>(MyUltimate + "UsingUltimate");
        },
        40);
    if (!game.Read<bool>(Me + "IsAlive")) return std::nullopt;
    // What it left behind may still strike for a moment, while the weapon that is back in hand holds its fire.
    for (const char* automatic : {"autoShootEnabled", "autoKnockEnabled"}) game.Write(Input + automatic, false);
    watch.LookFor(5);
    if (game.Read<bool>(Me + "IsAlive")) ExpectWeaponFires(game);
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
    for (const char* hero : Heroes) {
        SCOPED_TRACE(hero);
        // The enemies may kill the caster before the ultimate is over.
        std::optional<bool> credited = UseUltimateOnEnemies(game, hero);
        for (int attempt = 1; !credited.value_or(false) && attempt < 3; ++attempt) {
            game.Restart();
            credited = UseUltimateOnEnemies(game, hero);
        }
        EXPECT_TRUE(credited.value_or(false)) << "no enemy was hurt to the caster's credit";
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
};

/// Uses the consumable beside an enemy.
Use UseConsumableOnEnemies(DrivenGame& game, const ConsumableCase& consumable) {
    StartOfflineMatch(game, {.consumable = consumable.key});
    Deploy(game);
    AutoPlayWithoutSkills(game);
    ApproachEnemy(game, 50);
    game.Write(AutoPlayer + "canShoot", false);
    for (const char* automatic : {"autoShootEnabled", "autoKnockEnabled"}) game.Write(Input + automatic, false);
    StrikeWatch watch(game);
    // Frame by frame: a chicken next to its prey lasts a moment only. A press while the hands are busy (a reload, a
    // switch) does nothing, and the player presses again.
    for (int press = 0; press < 3 && game.Count(consumable.controller) == 0 && game.Read<bool>(Me + "IsAlive");
         ++press) {
        game.Press(consumable.button);
        for (double waited = 0; game.Count(consumable.controller) == 0 && waited < 2;) waited += game.Play();
    }
    if (game.Count(consumable.controller) == 0) return {};
    game.Play(0.3);
    game.Screenshot(consumable.key);
    watch.LookFor(consumable.strikes ? 8 : 2);
    return {.used = true, .credited = watch.Credited()};
}

} // namespace

// Each consumable, used by its key in an offline match against bots, and its caster killed while it is about.
TEST(Journey, Consumables) {
    DrivenGame game({.scene = "Sandbox"});
    for (const ConsumableCase& consumable : Consumables) {
        SCOPED_TRACE(consumable.key);
        // A bot may dodge what is thrown at it, or kill the player first.
        Use use = UseConsumableOnEnemies(game, consumable);
        for (int attempt = 1; (!use.used || (consumable.strikes && !use.credited)) && attempt < 3; ++attempt) {
            game.Restart();
            use = UseConsumableOnEnemies(game, consumable);
        }
        EXPECT_TRUE(use.used) << "it was not used";
        if (consumable.strikes) EXPECT_TRUE(use.credited) << "no enemy was hurt to the caster's credit";

        const bool standing = game.Count(consumable.controller) > 0;
        if (game.Read<bool>(Me + "IsAlive")) KillMe(game);
        game.Play(0.5);
        if (consumable.attached && standing)
            EXPECT_EQ(game.Count(consumable.controller), 0) << "it outlived its caster";
        // Whatever the caster left behind ends by itself.
        game.WaitUntilGone(consumable.controller, 60);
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
        ApproachEnemy(ana, 250);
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

namespace {

/// Brings a player who has fallen back onto the field, as soon as the server lets her.
void BackOnField(DrivenGame& game) {
    game.WaitUntil(
        "she is on the field",
        [&] {
            if (game.Count(LocalPlayer) == 1 && game.Read<bool>(Me + "IsAlive")) return true;
            if (game.Count(LocalPlayer) == 1) game.Call(Me + "SendSpawnNow", {0});
            game.Play(0.5);
            return false;
        },
        60);
}

/// The game plays the local human, who walks into the fight without firing a shot.
void WalkWithoutShooting(DrivenGame& game) {
    AutoPlayWithoutSkills(game);
    game.Write(AutoPlayer + "canShoot", false);
    game.Write(Input + "autoShootEnabled", false);
}

/// What the caster's screen shows of her strikes since the watch began: the enemies' health, her damage numbers and her
/// kills. An enemy killed between two looks is back at full health, but counts among her kills.
class EnemyWatch {
public:
    explicit EnemyWatch(DrivenGame& game)
        : _game(game), _team(game.Read<std::string>(Me + "GetTeam")), _kills(Kills()) {
        for (const Standing& player : Everyone(game))
            if (player.team != _team) _health[player.id] = player.health;
    }
    void Look() {
        for (const Standing& player : Everyone(_game))
            if (player.team != _team && _health.contains(player.id) && player.health < _health[player.id]) _hurt = true;
        _numbers = _numbers || _game.Count("/DamageFeedback") > 0;
        _killed = _killed || Kills() > _kills;
    }
    bool Hurt() const { return _hurt || _killed; }
    bool Credited() const { return _numbers || _killed; }

private:
    int Kills() { return _game.Read<int>(Me + "UserProfile.kills"); }

    DrivenGame& _game;
    std::string _team;
    int _kills;
    std::map<uint32_t, float> _health;
    bool _hurt = false, _numbers = false, _killed = false;
};

} // namespace

// Each hero's ultimate on a match server, used with its key beside the enemies: it hurts them, its caster sees her
// damage numbers, her teammate is spared, it ends and gives the weapon back. The server keeps it charged; she leaves
// and comes back as each hero in turn.
TEST(Journey, UltimatesOnline) {
    // Two against two without bots, and nobody fires but the caster's ultimate: any harm to her teammate is its own.
    const QuickMatches quick(4, 900, 2);
    quick.ChargeUltimate();
    const TestBackend backend(1);
    // She comes first, so that the only player the back end knows is she.
    DrivenGame ana(OnlineClient(backend, "ana"));
    ana.WaitForValue("DeveloperLogin.IsReady", true, 90);
    const std::string caster = Text::Split(backend.Admin("players"), ' ').front();
    const auto equip = [&](const char* hero) { backend.Admin("equip " + caster + " hero/" + hero + " Character"); };
    equip(Heroes[0]);
    DrivenGame bia(OnlineClient(backend, "bia")), cid(OnlineClient(backend, "cid")), dan(OnlineClient(backend, "dan"));
    const std::vector<DrivenGame*> everyone{&ana, &bia, &cid, &dan};
    ana.Restart();
    // They join by turns: ana and cid on one side, bia and dan on the other.
    StartOnlineMatch(backend, everyone);
    for (DrivenGame* client : everyone) {
        Deploy(*client);
        WalkWithoutShooting(*client);
    }
    const std::string mateHealth = std::string(LocalPlayer) + ":Health.CurrentHealth";

    for (const char* hero : Heroes) {
        SCOPED_TRACE(hero);
        if (hero != Heroes[0]) {
            equip(hero);
            ana.Restart();
            ana.WaitUntil("she is back", [&] { return ana.Count(LocalPlayer) == 1; }, 90);
            Deploy(ana);
            WalkWithoutShooting(ana);
        }
        // The chain's hit shows no number; it counts for its caster on the server, as the kill it may make shows.
        const bool numbers = hero != std::string_view("chain");
        // An enemy may walk out of its reach; she tries again, as the server charges it again at once.
        const float mate = cid.Read<float>(mateHealth);
        bool mateHurt = false;
        std::optional<EnemyWatch> enemies;
        for (int attempt = 0; attempt < 3 && !(enemies && enemies->Hurt() && (enemies->Credited() || !numbers));
             ++attempt) {
            for (DrivenGame* client : everyone) BackOnField(*client);
            ana.WaitForValue(MyUltimate + "CanActivate", true, 30);
            ApproachEnemy(ana);
            enemies.emplace(ana);
            const auto look = [&] {
                enemies->Look();
                mateHurt = mateHurt || cid.Read<float>(mateHealth) < mate;
            };
            ana.Press(Key::X);
            ana.WaitForValue(MyUltimate + "UsingUltimate", true, 5);
            ana.Play(0.6);
            ana.Screenshot(hero);
            ana.WaitUntil(
                "the ultimate ends",
                [&] {
                    look();
                    return !ana.Read<bool>(MyUltimate + "UsingUltimate");
                },
                40);
            // What it left behind may still strike for a moment.
            for (double time = 0; time < 3; time += ana.Play(0.25)) look();
        }
        EXPECT_TRUE(enemies->Hurt()) << "no enemy was hurt";
        if (numbers) EXPECT_TRUE(enemies->Credited()) << "its caster saw neither a damage number nor a kill";
        EXPECT_FALSE(mateHurt) << "her teammate was hurt";
        BackOnField(ana);
        ExpectWeaponFires(ana);
        ana.Write(AutoPlayer + "canShoot", false);
    }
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
