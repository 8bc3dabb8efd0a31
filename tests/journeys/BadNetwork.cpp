#include "support/LossyLink.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using Engine::Key;

namespace {

const std::string Me = std::string(LocalPlayer) + ":PlayerController.";
constexpr LossyLink::Conditions Bad{.delay = 100ms, .jitter = 20ms, .loss = 0.05f};

/// Has the match servers that the back end starts send their players to the link.
class AdvertisedThrough {
public:
    explicit AdvertisedThrough(const LossyLink& link) {
        setenv("GRAVIK_ADVERTISE", ("127.0.0.1:" + std::to_string(link.Port())).c_str(), 1);
    }
    ~AdvertisedThrough() { unsetenv("GRAVIK_ADVERTISE"); }
};

struct Enemy {
    Vector3 position;
    /// Pixels from the crosshair.
    float off = 0;
};

/// The living enemy in sight that is nearest to the crosshair, as this client shows it.
std::optional<Enemy> EnemyUnderTheCrosshair(DrivenGame& game) {
    const std::string team = game.Read<std::string>(Me + "GetTeam");
    const auto teams = game.ReadAll<std::string>("/PlayerController:PlayerController.GetTeam");
    const auto health = game.ReadAll<float>("/PlayerController:Health.CurrentHealth");
    const auto found = game.FindAll("/PlayerController");
    std::optional<Enemy> nearest;
    for (size_t index = 0; index < found.size() && index < teams.size() && index < health.size(); ++index) {
        if (teams[index] == team || health[index] <= 0 || !found[index].screen || !found[index].visible) continue;
        const float off = Vector2::Distance(*found[index].screen, game.ScreenCenter());
        if (!nearest || off < nearest->off) nearest = Enemy{found[index].position, off};
    }
    return nearest;
}

} // namespace

TEST(Journey, BadNetwork) {
    const QuickMatches quick(1, 300);
    LossyLink link({});
    const AdvertisedThrough advertised(link);
    const TestBackend backend(1);
    link.SetTarget(backend.AdvertisedMatchServerPort());
    DrivenGame ana(OnlinePlayer(backend, "ana"));
    ReachHome(ana, backend);
    BattleTogether(backend, {&ana});
    Deploy(ana);

    // On a clean link the client's own prediction is always right.
    const int corrections = ana.Read<int>(Me + "Corrections");
    const Vector3 start = ana.Find(LocalPlayer).position;
    ana.Hold(Key::D, 1);
    ana.DragAt({900, 420}, {200, 0}, 0.5);
    ana.Hold(Key::W, 1);
    EXPECT_GT(Vector3::Distance(ana.Find(LocalPlayer).position, start), 1) << "it did not walk";
    ana.Play(1);
    EXPECT_EQ(ana.Read<int>(Me + "Corrections"), corrections) << "walking and turning were corrected";

    // Through a slow, lossy link, what is under the crosshair is still what is hit.
    link.SetConditions(Bad);
    ana.WaitUntil("the link is slow", [&] { return ana.Read<int>("MultiplayerManager.GetLatency") >= 150; }, 30);
    AutoPlay(ana, {.skills = false});
    // A hit shows its damage where it struck.
    std::optional<Enemy> last;
    ana.WaitUntil(
        "a hit on an enemy who moves under the crosshair",
        [&] {
            const std::optional<Enemy> enemy = EnemyUnderTheCrosshair(ana);
            const bool moving = enemy && last && Vector3::Distance(enemy->position, last->position) > 0.02f &&
                                Vector3::Distance(enemy->position, last->position) < 1;
            last = enemy;
            if (!moving || enemy->off > 150) return false;
            for (const DrivenGame::Found& number : ana.FindAll("/DamageFeedback"))
                if (Vector3::Distance(number.position, enemy->position) < 2.5f) return true;
            return false;
        },
        180);
    ana.Screenshot("hit-through-a-bad-link");
    EXPECT_GT(link.DroppedCount(), 0);
}
