// What the match and the bots need of every arena.
#include "bots/AiWaypoint.h"
#include "data/MapSceneData.h"
#include "devtools/ArenaTour.h"
#include "engine/assets/Resources.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scenes.h"
#include "match/markers/DominationObjective.h"
#include "match/markers/FlagSpawn.h"
#include "match/markers/SpawnPoint.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Added to a spawn's position, this puts the sight rays at head height instead of on the ground.
constexpr Vector3 EyeHeight{0, 1.7f, 0};
// Rays cast with this mask meet colliders on layer 0 only, so nothing on another layer can block a
// view or pass for ground.
const LayerMask Level = LayerMask::Of({0});

// Runs each test once per map name, on an arena loaded afresh in SetUp.
class Arena : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const auto map = Resources::Load<MapSceneData>(std::string("definitions/maps/") + GetParam());
        ArenaTour::OpenPackedBundles();
        Scenes::LoadNow(map->MapScene().Guid());
        // Additive keeps the map scene loaded, so the tests see its markers and these colliders
        // together.
        Scenes::LoadNow(map->ColliderScene().Guid(), LoadMode::Additive);
    }

    // Taken afresh from the loaded scenes on each call; a team without spawn points gives an empty
    // list.
    static std::vector<Vector3> SpawnsOf(Team team) {
        std::vector<Vector3> places;
        for (const Ref<SpawnPoint> point : Scenes::FindComponents<SpawnPoint>()) {
            if (point->GetTeam() == team) places.push_back(point->GetObject().Position());
        }
        return places;
    }

    /// Infinite when the place cannot be walked to.
    static float Walk(Vector3 from, Vector3 to) {
        NavigationPath path;
        if (!Navigation::FindPath(from, to, path) || !path.complete) return Math::Infinity;
        // Even a complete path counts only if its last corner lies within one unit of the goal, so
        // a path that ends beside an unreachable place does not pass for a way there.
        if (Vector3::Distance(path.corners.back(), to) > 1) return Math::Infinity;
        float length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i)
            length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        return length;
    }

    // One spawn point with no way to the place makes the whole mean infinite, so a cut-off spawn
    // is not averaged away.
    static float MeanWalk(Team team, Vector3 to) {
        float sum = 0;
        for (const Vector3 spawn : SpawnsOf(team)) sum += Walk(spawn, to);
        return sum / static_cast<float>(SpawnsOf(team).size());
    }
};

} // namespace

TEST_P(Arena, EachTeamHasFourSpawnPointsOutOfTheOthersSight) {
    ASSERT_EQ(SpawnsOf(Team::A).size(), 4u);
    ASSERT_EQ(SpawnsOf(Team::B).size(), 4u);
    // Both ends are raised alike, so b - a is also the direction from eye to eye. A hit within
    // that distance means the level blocks the view. Four spawn points a side make 16 pairs.
    for (const Vector3 a : SpawnsOf(Team::A)) {
        for (const Vector3 b : SpawnsOf(Team::B))
            EXPECT_TRUE(Physics::CastRay(a + EyeHeight, b - a, Vector3::Distance(a, b), Level))
                << a.ToString() << b.ToString();
    }
}

TEST_P(Arena, BothTeamsHaveAsFarToGoToTheObjectives) {
    const Ref<DominationObjective> area = Scenes::FindComponent<DominationObjective>();
    // The object's position is the centre of the area, so half its height leads down to the floor:
    // a centre at height 2 with a size of 4 gives 0. Walk would refuse a goal too far above the
    // ground.
    const Vector3 floor = area->GetObject().Position() + Vector3::Down * area->Size().y / 2;
    EXPECT_NEAR(MeanWalk(Team::A, floor), MeanWalk(Team::B, floor), 1);

    std::map<Team, Vector3> flags;
    for (const Ref<FlagSpawn> flag : Scenes::FindComponents<FlagSpawn>())
        flags[flag->GetTeam()] = flag->GetObject().Position();
    // Each team walks to the other's flag. If a team has no flag, at() throws and the test fails,
    // instead of measuring the way to the origin.
    EXPECT_NEAR(MeanWalk(Team::A, flags.at(Team::B)), MeanWalk(Team::B, flags.at(Team::A)), 1);
}

TEST_P(Arena, BotsCanWalkToEveryPartOfEveryWaypoint) {
    const Vector3 start = SpawnsOf(Team::A).at(0);
    // Inactive waypoints are included, so one that is switched off in the scene is still checked.
    const auto waypoints = Scenes::FindComponents<AiWaypoint>(Inactive::Include);
    ASSERT_FALSE(waypoints.empty());
    for (const Ref<AiWaypoint> waypoint : waypoints) {
        int unreachable = 0;
        // The points are random, so each waypoint is sampled twenty times; a single unreachable
        // draw fails it.
        for (int draw = 0; draw < 20; ++draw)
            unreachable += std::isinf(Walk(start, waypoint->GetRandomPointInsideRadius()));
        EXPECT_EQ(unreachable, 0) << waypoint->Position().ToString();
    }
}

TEST_P(Arena, TheGroundHasNoHolesAndEverySurfaceHasAHitEffect) {
    for (float x = -31.9f; x < 32; x += 0.7f) {
        for (float z = -19.9f; z < 20; z += 0.7f) {
            // The ray starts at height 30 and is 30.1 long, so it ends at -0.1: ground lower than
            // that counts as a hole.
            const auto hit = Physics::CastRay({x, 30, z}, Vector3::Down, 30.1f, Level);
            ASSERT_TRUE(hit) << x << ", " << z;
        }
    }
    // No layer filter here: a collider on any layer needs one of these tags.
    for (const Ref<Collider> collider : Scenes::FindComponents<Collider>())
        EXPECT_THAT(collider->GetObject().Tag(), testing::AnyOf("Metal", "Concrete", "Wood", "Sand", "Snow", "Water"));
}

// The map's name becomes the end of the test's name, where GoogleTest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(All, Arena, testing::Values("harbour", "refinery", "relay"),
                         [](const auto& info) { return std::string(info.param); });
