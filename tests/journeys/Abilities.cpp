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
/// Metres between two floors.
constexpr float SameLevel = 0.5f;

/// A client whose every picture is looked over as a player would, as `ExpectTidyLayout` does.
DrivenGame::Options LookedOver(DrivenGame::Options options) {
    options.lookOver = true;
    return options;
}

struct HeroCase {
    const char* key;
    float reach = Reach;
};

// The poison's cloud spreads over six metres ahead of its caster; the earthquake's blow is stopped by any prop
// between, which a nearer enemy seldom has.
const HeroCase Heroes[] = {{"rockets"}, {"cards"},     {"chain"},    {"earthquake", 6}, {"explosion"},
                           {"laser"},   {"poison", 5}, {"shuriken"}, {"spiders"}};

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

std::string BodyOf(uint32_t player, std::string_view part = "BodyCenter") {
    return fmt::format("{}[NetworkObjectId={}]/{}", Players, player, part);
}

/// Nothing stands between the player's eyes and the body of another, down to its hips: what she throws at it, which
/// flies low, or casts straight does not stick in a crate or a crane's leg on the way. A body that has fallen is in
/// nobody's sight.
bool InClearSight(DrivenGame& game, uint32_t player) {
    return std::ranges::all_of(std::array{"BodyCenter", "BodyHitBox"}, [&](const char* part) {
        const std::vector<DrivenGame::Found> found = game.FindAll(BodyOf(player, part));
        return !found.empty() && found.front().hiddenBy.empty();
    });
}

/// Plays until an enemy stands in clear sight within `reach` metres on the player's own level, and within `aim`
/// pixels of the crosshair, and gives the nearest to it. One above or below stands behind a railing or an edge.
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
                    !player.found.screen || Vector3::Distance(player.found.position, me) >= reach ||
                    std::abs(player.found.position.y - me.y) > SameLevel)
                    continue;
                const float off = Vector2::Distance(*player.found.screen, game.ScreenCenter());
                if (off < nearest && InClearSight(game, player.id))
                    std::tie(nearest, enemy) = std::pair{off, player.id};
            }
            return enemy != 0 && game.Read<bool>(Me + "IsAlive");
        },
        180);
    return enemy;
}

/// With `still`, every bot stands where it is and does nothing more, so that what the player throws finds its mark;
/// without, they play again. Either way they use neither consumables nor ultimates: a shield they put up would take
/// the player's blow, and a turret of theirs would go on firing at her while they stand.
void HoldBotsStill(DrivenGame& game, bool still = true) {
    const int bots = game.Count("/BotController");
    for (int bot = 0; bot < bots; ++bot) {
        const std::string brain = fmt::format("/BotController[{}]:BotController.", bot);
        game.Write(brain + "LockConsumables", true);
        game.Write(brain + "LockUltimate", true);
        game.Write(brain + "Lock", still);
    }
}

/// Keeps the crosshair on one enemy's body, `drop` metres below its centre.
class AimAtEnemy {
public:
    AimAtEnemy(DrivenGame& game, uint32_t enemy, float drop = 0)
        : _game(game), _pilot(game), _body(BodyOf(enemy)), _drop(drop) {}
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
    // The bots come to fight her; bots held still from an earlier approach are seldom met by her wandering, which
    // could go on for minutes without one.
    HoldBotsStill(game, false);
    AutoPlay(game, {.skills = false});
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

/// Walks up to an enemy who stands still, for a few seconds at most: what is in the way stops her where she is. Gives
/// whether she came within reach.
bool CloseIn(DrivenGame& game, uint32_t enemy, float reach) {
    constexpr int MostSteps = 240;
    Pilot pilot(game);
    const Vector3 at = game.Find(fmt::format("{}[NetworkObjectId={}]", Players, enemy)).position;
    bool reached = false;
    for (int step = 0; step < MostSteps && !reached; ++step) reached = pilot.StepTowards(at, reach);
    pilot.Move({});
    pilot.LetGoOfAim();
    return reached;
}

/// Stands before an enemy in clear sight, within `reach` metres. The bots keep their distance while they fight, so for
/// a reach short of `Reach` she walks the last metres; one she cannot reach, for what stands between, or whom
/// something hides by then, is left for another.
uint32_t StandInReachOfEnemy(DrivenGame& game, float reach) {
    constexpr int MostApproaches = 5;
    uint32_t enemy = StandBeforeEnemy(game, 120, Reach);
    for (int approach = 1; approach < MostApproaches; ++approach) {
        if ((reach >= Reach || CloseIn(game, enemy, reach)) && InClearSight(game, enemy)) break;
        enemy = StandBeforeEnemy(game, 120, Reach);
    }
    return enemy;
}

/// Presses the HUD's ultimate key, aimed at an enemy, and watches the ultimate to its end. Gives why no enemy was hurt
/// to the caster's credit, or why the caster did not live to see its end; nothing when all went well.
std::optional<std::string> UseUltimateOnEnemies(DrivenGame& game, const HeroCase& hero) {
    StartOfflineMatch(game, {.hero = hero.key, .infiniteUltimate = true});
    Deploy(game);
    HoldBotsStill(game, false);
    AutoPlay(game, {.skills = false});
    game.WaitForValue(MyUltimate + "CanActivate", true, 120);
    const uint32_t enemy = StandInReachOfEnemy(game, hero.reach);
    const std::string where =
        fmt::format("she stood at {}, her enemy at {}", game.Find(LocalPlayer).position.ToString(),
                    game.Find(fmt::format("{}[NetworkObjectId={}]", Players, enemy)).position.ToString());
    AimAtEnemy aim(game, enemy);
    aim.Settle();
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
    if (!game.Read<bool>(Me + "IsAlive")) return "she fell before it ended; " + where;
    // What it left behind may still strike for a moment, while the weapon that is back in hand holds its fire.
    watch.LookFor(5);
    AutoPlay(game, {.skills = false});
    ExpectWeaponFires(game);
    if (!watch.Credited()) return "no enemy was hurt to her credit; " + where;
    return std::nullopt;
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
    /// It is used from close by: what flies from the hand, and a sentry gun, from whose low head any prop hides an
    /// enemy further off.
    bool closeBy = false;
};

const ConsumableCase Consumables[] = {
    {"grenade", Key::G, "/HandGrenadeController", true, false, true},
    {"knife", Key::G, "/ThrowingKnifeController", true, false, true},
    {"molotov", Key::G, "/MolotovController", true, false, true},
    {"chicken", Key::G, "/RobotChickenController", true},
    {"sentry", Key::G, "/SentryGunController", true, false, true},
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
    DrivenGame game({.scene = "Sandbox", .lookOver = true});
    for (const HeroCase& hero : Heroes) {
        SCOPED_TRACE(hero.key);
        const std::optional<std::string> missed = UseUltimateOnEnemies(game, hero);
        EXPECT_FALSE(missed) << *missed;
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
    /// Where the caster, her enemy and what she used were, for the log of a failure.
    std::string story;
};

/// Metres below an enemy's centre to aim what is thrown.
constexpr float ThrowDrop = 0.6f;
/// Metres within which a throw flies true, and nothing stands in its way: from further a degree's error in the aim,
/// or in the throw, misses, and a prop or a railing between the two takes it more often.
constexpr float ThrowReach = 3;

/// Uses the consumable beside an enemy.
Use UseConsumableOnEnemies(DrivenGame& game, const ConsumableCase& consumable) {
    StartOfflineMatch(game, {.consumable = consumable.key});
    Deploy(game);
    HoldBotsStill(game, false);
    const std::string own =
        fmt::format("{}[OwnerId={}]", consumable.controller, game.Read<uint32_t>(Me + "NetworkObjectId"));
    const uint32_t enemy = StandInReachOfEnemy(game, consumable.closeBy ? ThrowReach : Reach);
    // What is thrown rises at first: aimed a little low, it meets the body.
    AimAtEnemy aim(game, enemy, ThrowDrop);
    aim.Settle();
    StrikeWatch watch(game);
    // The count on its button drops as it is used: a mine that an enemy stands by goes off at once, and a chicken next
    // to its prey lasts a moment only.
    const std::string amount =
        fmt::format("/Consumables/{}/Amount", consumable.button == Key::G ? "Offensive" : "Defensive");
    const std::vector<std::string> carried = game.Texts(amount);
    const auto used = [&] { return game.Count(own) > 0 || game.Texts(amount) != carried; };
    // A press while the hands are busy (a reload, a switch) does nothing, and the player presses again.
    for (int press = 0; press < 3 && !used() && game.Read<bool>(Me + "IsAlive"); ++press) {
        game.Press(consumable.button);
        for (double waited = 0; !used() && waited < 2;) {
            waited += game.Play();
            aim();
        }
    }
    aim.LetGo();
    const std::string body = fmt::format("{}[NetworkObjectId={}]", Players, enemy);
    std::string story =
        fmt::format("she stood at {}, alive {}, her enemy at {}", game.Find(LocalPlayer).position.ToString(),
                    game.Read<bool>(Me + "IsAlive"), game.Find(body).position.ToString());
    if (!used()) return {.own = own, .story = story};
    game.Play(0.3);
    game.Screenshot(consumable.key);
    std::optional<Vector3> last;
    int numbers = 0;
    for (double time = 0; time < (consumable.strikes ? 8 : 2); time += game.Play(0.25)) {
        watch.Look();
        if (game.Count(own) > 0) last = game.Find(own).position;
        numbers = std::max(numbers, game.Count("/DamageFeedback"));
    }
    story += fmt::format(", what she used last at {}, {} damage numbers shown at once at most",
                         last ? last->ToString() : "once it had struck", numbers);
    return {.used = true, .credited = watch.Credited(), .own = own, .story = story};
}

/// A grenade thrown as the view swings to the eyes when she is deployed goes out unseen, and the hands come into view
/// with the weapon.
void ThrowOnTheWayToTheEyes(DrivenGame& game) {
    const std::string view = std::string(LocalPlayer) + ":PerspectiveControl.";
    StartOfflineMatch(game, {.consumable = "grenade"});
    Deploy(game);
    ASSERT_EQ(game.Read<std::string>(view + "CurrentPerspective"), "ThirdPerson") << "the hands were already in view";
    const std::string amount = "/Consumables/Offensive/Amount";
    const std::vector<std::string> carried = game.Texts(amount);
    game.Press(Key::G);
    game.WaitForValue(view + "CurrentPerspective", "FirstPerson", 5);
    game.Screenshot("thrown-on-the-way");
    // Only the player of this process has first-person views.
    EXPECT_EQ(game.Count("/LocalConsumable"), 0) << "the hands hold the grenade";
    EXPECT_EQ(game.Count("/LocalWeapon"), 1) << "the hands hold no weapon";
    game.WaitUntil("the grenade goes out", [&] { return game.Texts(amount) != carried; }, 5);
}

} // namespace

// Each consumable, used by its key in an offline match against bots, and its caster killed while it is about.
TEST(Journey, Consumables) {
    // In Portuguese, as the other journeys of this file play in English.
    DrivenGame game({.scene = "Sandbox", .lookOver = true, .environment = {{"LC_ALL", "pt_BR.UTF-8"}}});
    for (const ConsumableCase& consumable : Consumables) {
        SCOPED_TRACE(consumable.key);
        const Use use = UseConsumableOnEnemies(game, consumable);
        EXPECT_TRUE(use.used) << "it was not used; " << use.story;
        if (consumable.strikes) EXPECT_TRUE(use.credited) << "no enemy was hurt to the caster's credit; " << use.story;

        const bool standing = game.Count(use.own) > 0;
        if (game.Read<bool>(Me + "IsAlive")) KillMe(game);
        game.Play(0.5);
        if (consumable.attached && standing) EXPECT_EQ(game.Count(use.own), 0) << "it outlived its caster";
        // Whatever the caster left behind ends by itself.
        game.WaitUntilGone(use.own, 60);
        game.Restart();
    }
    ThrowOnTheWayToTheEyes(game);
}

// Deployables on a match server: what a client's keys put up is seen by all, also by one who comes back later, and
// its caster's leaving breaks nothing.
TEST(Journey, ConsumablesOnline) {
    // One against one, so that nobody but bia stands in ana's way, and nobody fires at her.
    const QuickMatches quick(2, 240, 1);
    const TestBackend backend(1);
    DrivenGame ana(LookedOver(OnlineClient(backend, "ana"))), bia(LookedOver(OnlineClient(backend, "bia")));
    RestartAfter(backend, {&ana, &bia}, {"equip all consumable/sentry PowerUp1", "equip all consumable/mine PowerUp2"});
    StartOnlineMatch(backend, {&ana, &bia});
    for (DrivenGame* client : {&ana, &bia}) {
        Deploy(*client);
        client->Write(Input + "autoShootEnabled", false);
    }
    const auto hers = [&](std::string_view controller) {
        return fmt::format("{}[OwnerId={}]", controller, ana.Read<uint32_t>(Me + "NetworkObjectId"));
    };

    // A mine at home, where nobody treads on it for a while, and one who comes back finds it there.
    const std::string mine = hers("/ProximityMineController");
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

    // A sentry gun set down before her enemy, where they meet in the lane by the loading docks, which mirror each
    // other: it fires for its caster, whose own weapon is silent.
    bia.Write(Input + "autoShootEnabled", false);
    Pilot anas(ana), bias(bia);
    for (Pilot* pilot : {&anas, &bias}) pilot->WaitUntilInControl();
    const float home = ana.Find(LocalPlayer).position.x < 0 ? 1 : -1;
    bias.WalkAlong({{26 * home, 0, 0}, {22 * home, 0, -3.5f}, {14 * home, 0, -3.5f}});
    anas.WalkAlong({{-26 * home, 0, 0}, {-22 * home, 0, -3.5f}, {-8 * home, 0, -3.5f}});
    anas.AimAt(Vector3{0, 1.6f, -3.5f});
    const std::string sentry = hers("/SentryGunController");
    ana.Press(Key::G);
    for (DrivenGame* client : {&ana, &bia})
        client->WaitUntil("the sentry is up", [&] { return client->Count(sentry) == 1; });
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

/// One hero's turn on a match server: who casts it, and from which of her loadouts, counted from 0.
struct OnlineUltimate {
    const char* hero;
    int caster;
    int loadout;
    /// Its hit shows no number; it counts for its caster on the server, as the kill it may make shows.
    bool numbers = true;
};

// Each player takes her heroes into the match in her loadouts, and chooses the next one on the spawn screen when she
// has fallen. The poison comes last, as its cloud stays long after its ultimate has ended.
const OnlineUltimate OnlineUltimates[] = {
    {"rockets", 0, 0},   {"earthquake", 1, 0}, {"shuriken", 2, 0}, {"chain", 3, 0, false}, {"cards", 0, 1},
    {"explosion", 1, 1}, {"spiders", 2, 1},    {"laser", 3, 1},    {"poison", 2, 2},
};

/// Where each player stands in the open middle of the harbour, in metres from the centre towards her own side: the two
/// sides face each other across four metres, and each caster's teammate stands beside her, in reach of what she
/// throws at the enemies.
const Vector3 Spots[] = {{2, 0, -3.5f}, {2, 0, -3.5f}, {2, 0, -5.5f}, {2, 0, -5.5f}};

/// The players of one match, who stand still unless the journey moves them.
class Field {
public:
    explicit Field(std::vector<DrivenGame*> clients) : _clients(std::move(clients)) {
        for (DrivenGame* client : _clients) _pilots.emplace_back(*client);
    }

    DrivenGame& operator[](size_t index) { return *_clients.at(index); }

    /// The loadout that she comes back with when she has fallen.
    void Choose(size_t index, int loadout) { _chosen.at(index) = loadout; }

    /// Has an enemy shoot her down, so that she may choose another loadout.
    void Fell(size_t index) {
        DrivenGame& victim = *_clients.at(index);
        const size_t enemy = (index + 1) % _clients.size();
        DrivenGame& killer = *_clients.at(enemy);
        const std::string body =
            fmt::format("{}[NetworkObjectId={}]/BodyCenter", Players, victim.Read<uint32_t>(Me + "NetworkObjectId"));
        killer.Write(Input + "autoShootEnabled", true);
        _pilots.at(enemy).Track(
            "she falls", [&] { return killer.Find(body).position; }, [&] { return !victim.Read<bool>(Me + "IsAlive"); },
            20);
        killer.Write(Input + "autoShootEnabled", false);
    }

    /// Brings everyone who has fallen back, and walks everyone who is not on her spot to it, all at once. Ends when
    /// everyone is past a fresh spawn's protection, and can be hurt.
    void Gather() {
        for (size_t index = 0; index < _clients.size(); ++index) BackOnField(index);
        std::vector<std::vector<Vector3>> routes;
        routes.reserve(_clients.size());
        for (size_t index = 0; index < _clients.size(); ++index) routes.push_back(RouteToSpot(index));
        for (bool walking = true; walking;) {
            walking = false;
            for (size_t index = 0; index < _clients.size(); ++index) {
                std::vector<Vector3>& route = routes[index];
                if (!route.empty() && _pilots[index].StepTowards(route.front())) route.erase(route.begin());
                walking = walking || !route.empty();
            }
        }
        for (DrivenGame* client : _clients) client->WaitForValue(Me + "IsSafeRespawn", false, 10);
    }

private:
    /// Spawns her with the loadout she chose last, as soon as the server lets her.
    void BackOnField(size_t index) {
        DrivenGame& game = *_clients[index];
        game.WaitUntil(
            "she is on the field",
            [&] {
                if (game.Count(LocalPlayer) == 1 && game.Read<bool>(Me + "IsAlive")) return true;
                // A shortcut past the spawn screen, whose cards Journey.Hud taps, to the loadout of her hero.
                if (game.Count(LocalPlayer) == 1) game.Call(Me + "SendSpawnNow", {_chosen.at(index)});
                game.Play(0.25);
                return false;
            },
            60);
        _pilots[index].WaitUntilInControl();
        // Nobody fires but the caster's ultimate, so that its harm is its own. The game sets these up anew as a
        // player takes control.
        for (const char* automatic : {"autoShootEnabled", "autoKnockEnabled", "autoAimEnabled"})
            game.Write(Input + automatic, false);
    }

    std::vector<Vector3> RouteToSpot(size_t index) {
        const Vector3 at = _pilots[index].Position();
        // Which end of the yard is hers: the sides start at either end.
        const float side = Read<std::string>(index, "GetTeam") == "A" ? -1 : 1;
        const Vector3 spot = Spots[index] * Vector3{side, 1, 1};
        if (Vector2::Distance(at.Xz(), spot.Xz()) < 1) return {};
        // From a spawn, by the lane along the loading docks.
        if (std::abs(at.x) > 20) return {{26 * side, 0, 0}, {22 * side, 0, -3.5f}, spot};
        return {spot};
    }
    template <class T> T Read(size_t index, const std::string& member) { return _clients[index]->Read<T>(Me + member); }

    std::vector<DrivenGame*> _clients;
    std::vector<Pilot> _pilots;
    std::vector<int> _chosen = std::vector<int>(_clients.size());
};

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

/// The nearest enemy of the local player.
uint32_t NearestEnemy(DrivenGame& game) {
    const std::string team = game.Read<std::string>(Me + "GetTeam");
    const Vector3 me = game.Find(LocalPlayer).position;
    uint32_t enemy = 0;
    float nearest = std::numeric_limits<float>::max();
    for (const Standing& player : Everyone(game))
        if (player.team != team && player.health > 0 && Vector3::Distance(player.found.position, me) < nearest)
            std::tie(nearest, enemy) = std::pair{Vector3::Distance(player.found.position, me), player.id};
    return enemy;
}

/// The weapon in hand fires at the nearest enemy, by itself as the crosshair finds her, for a round or two.
void ExpectWeaponFiresAtEnemy(DrivenGame& game) {
    game.WaitForValue(MyWeapons + "Reloading", false, 10);
    const int ammo = game.Read<int>(MyWeapons + "CurrentAmmo");
    AimAtEnemy aim(game, NearestEnemy(game));
    game.Write(Input + "autoShootEnabled", true);
    game.WaitUntil(
        "the weapon fires",
        [&] {
            aim();
            return game.Read<int>(MyWeapons + "CurrentAmmo") != ammo || game.Read<bool>(MyWeapons + "Reloading");
        },
        10);
    game.Write(Input + "autoShootEnabled", false);
    aim.LetGo();
}

} // namespace

// Each hero's ultimate on a match server, chosen in the match and used with its key against the enemies who stand
// before its caster: it hurts them, its caster sees her damage numbers, her teammate beside her is spared, it ends and
// gives the weapon back. The server keeps it charged. The cloud that the last leaves ends although its caster has gone.
TEST(Journey, UltimatesOnline) {
    // Two against two without bots; nobody fires but the caster, so any harm to her teammate is her ultimate's.
    const QuickMatches quick(4, 900, 2);
    quick.ChargeUltimate();
    const TestBackend backend(1);
    std::vector<std::unique_ptr<DrivenGame>> clients;
    for (const char* name : {"ana", "bia", "cid", "dan"})
        clients.push_back(std::make_unique<DrivenGame>(LookedOver(OnlineClient(backend, name))));
    std::vector<std::string> ids;
    for (const auto& client : clients) {
        client->WaitForValue("DeveloperLogin.IsReady", true, 90);
        ids.push_back(client->Read<std::string>("DeveloperLogin.PlayerId"));
    }
    for (const OnlineUltimate& each : OnlineUltimates)
        backend.Admin(fmt::format("equip-in {} {} hero/{} Character", ids[each.caster], each.loadout + 1, each.hero));
    std::vector<DrivenGame*> everyone;
    for (const auto& client : clients) {
        client->Restart();
        everyone.push_back(client.get());
    }
    // They join by turns: ana and cid on one side, bia and dan on the other.
    StartOnlineMatch(backend, everyone);
    for (DrivenGame* client : everyone) Deploy(*client);
    Field field(everyone);
    const std::string ownHealth = std::string(LocalPlayer) + ":Health.CurrentHealth";

    for (const OnlineUltimate& each : OnlineUltimates) {
        SCOPED_TRACE(each.hero);
        DrivenGame& caster = field[each.caster];
        DrivenGame& mate = field[(each.caster + 2) % 4];
        // Her hero, chosen in the spawn screen's loadouts. The game lets her change only after a fall, which an
        // earlier ultimate may have brought about already.
        for (int player = 0; player < 4; ++player) {
            const auto next = std::ranges::find_if(std::ranges::subrange(&each, std::end(OnlineUltimates)),
                                                   [&](const OnlineUltimate& later) { return later.caster == player; });
            if (next != std::end(OnlineUltimates)) field.Choose(player, next->loadout);
        }
        field.Gather();
        if (caster.Read<int>(Me + "SelectedLoadoutIndexIndex") != each.loadout) {
            field.Fell(each.caster);
            field.Gather();
        }
        ASSERT_EQ(caster.Read<int>(Me + "SelectedLoadoutIndexIndex"), each.loadout);
        caster.WaitForValue(MyUltimate + "CanActivate", true, 30);

        AimAtEnemy aim(caster, NearestEnemy(caster));
        aim.Settle();
        EnemyWatch enemies(caster);
        const float mateHealth = mate.Read<float>(ownHealth);
        bool mateHurt = false;
        const auto look = [&] {
            enemies.Look();
            mateHurt = mateHurt || mate.Read<float>(ownHealth) < mateHealth;
        };
        caster.Press(Key::X);
        caster.WaitForValue(MyUltimate + "UsingUltimate", true, 5);
        for (double time = 0; time < 0.6; time += caster.Play(0.1)) {
            aim();
            look();
        }
        caster.Screenshot(each.hero);
        caster.WaitUntil(
            "the ultimate ends",
            [&] {
                aim();
                look();
                return !caster.Read<bool>(MyUltimate + "UsingUltimate");
            },
            30);
        aim.LetGo();
        // What it left behind may still strike, until it is gone, and her teammate is watched for a second more.
        const bool lasts = each.hero == std::string_view("poison");
        for (double time = 0; time < 1 || (!lasts && caster.Count("/UltimateObject") > 0); time += caster.Play(0.25)) {
            look();
            if (time > 20) caster.Fail("what the ultimate left behind stays");
        }
        EXPECT_TRUE(enemies.Hurt()) << "no enemy was hurt";
        if (each.numbers) EXPECT_TRUE(enemies.Credited()) << "its caster saw neither a damage number nor a kill";
        EXPECT_FALSE(mateHurt) << "her teammate was hurt";
        ASSERT_TRUE(caster.Read<bool>(Me + "IsAlive"));
        field.Gather();
        ExpectWeaponFiresAtEnemy(caster);
    }

    // The poison's caster leaves while her cloud still hangs over the enemies: it ends on its time all the same.
    DrivenGame& enemy = field[1];
    enemy.WaitUntil("the cloud is seen", [&] { return enemy.Count("/PoisonGas") > 0; }, 10);
    field[2].Kill();
    enemy.Play(1);
    enemy.Screenshot("cloud-after-its-caster-left");
    enemy.WaitUntilGone("/PoisonGas", 40);
    enemy.Play(1);
    EXPECT_EQ(enemy.Read<std::string>("MatchManager.State"), "Running");
}

// The other side shoots a sentry gun down on a match server, long before its time is up.
TEST(Journey, SentryShotDownOnline) {
    const QuickMatches quick(2, 300, 1);
    const TestBackend backend(1);
    DrivenGame ana(LookedOver(OnlineClient(backend, "ana"))), bia(LookedOver(OnlineClient(backend, "bia")));
    RestartAfter(backend, {&ana, &bia}, {"equip all consumable/sentry PowerUp1"});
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
