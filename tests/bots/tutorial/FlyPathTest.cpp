/*
 * Checks the path that moves an object smoothly through a row of nodes. GeneratePath turns the
 * nodes into a finer list of points with a speed for each, and CameraMovement then advances along
 * those points by the time it is given. Progress is read as CurrentPoint, the index of the point
 * last passed, and InterPoint, the fraction of the way to the next one. The tests step the path by
 * hand, so no frames need to run.
 */
#include "bots/tutorial/FlyPath.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Seconds per call of CameraMovement, so the limit of 5000 steps used below stands for 100 seconds
// of travel.
constexpr float Step = 0.02f;

Ref<FlyPath> PathThrough(const std::vector<Vector3>& positions) {
    const Ref<FlyPath> path = Spawn<FlyPath>();
    for (const Vector3 position : positions) path->AddLast()->GetObject().SetPosition(position);
    // Has to come after the nodes are placed, since the points are computed from their positions.
    path->GeneratePath();
    return path;
}

} // namespace

TEST(FlyPath, APathGetsAtLeastTwoNodesAndPassesThroughEach) {
    const Ref<FlyPath> empty = Spawn<FlyPath>();
    empty->GeneratePath();
    EXPECT_EQ(empty->Nodes().size(), 2u);

    const Ref<FlyPath> path = PathThrough({{0, 0, 0}, {4, 2, 0}, {6, 0, 5}});
    // Each segment between nodes gives eight points, and the start adds one: three nodes make 17,
    // with node n at index n * 8.
    ASSERT_EQ(path->Points().size(), 1u + 2 * 8);
    for (int node = 0; node < 3; ++node)
        EXPECT_LT(Vector3::Distance(path->Points()[node * 8], path->GetNode(node)->GetObject().Position()), 1e-4f);
}

TEST(FlyPath, GetNodeClampsTheIndex) {
    const Ref<FlyPath> path = PathThrough({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
    EXPECT_EQ(path->GetNode(-3), path->Nodes().front());
    EXPECT_EQ(path->GetNode(99), path->Nodes().back());
}

TEST(FlyPath, SpeedsBlendBetweenTheNodes) {
    const Ref<FlyPath> path = Spawn<FlyPath>();
    for (const float multiplier : {1.0f, 3.0f}) {
        const Ref<PathNode> node = path->AddLast();
        node->SetSpeedMultiplier(multiplier);
    }
    path->GetNode(1)->GetObject().SetPosition({8, 0, 0});
    path->GeneratePath();
    EXPECT_FLOAT_EQ(path->Speeds()[0], 1);
    // Index 4 is halfway through the eight points of the only segment, so the speed is the mean of
    // 1 and 3.
    EXPECT_FLOAT_EQ(path->Speeds()[4], 2);
    EXPECT_FLOAT_EQ(path->Speeds().back(), 3);
}

// Over a node that does not pause, the travel keeps its speed: the part of the step beyond the node goes on along
// the next segment, measured in that segment's own length.
TEST(FlyPath, TravelOverANodeCarriesOnAtTheSameSpeed) {
    const Ref<FlyPath> path = PathThrough({{0, 0, 0}, {4, 0, 1}, {12, 0, -3}});
    path->Enable();
    while (path->CurrentPoint() < 7) path->CameraMovement(Step);
    const std::vector<Vector3>& points = path->Points();
    const float before = path->InterPoint();
    const float length = Vector3::Distance(points[7], points[8]);
    // The rest of the segment from point 7 to point 8, which is the middle node, plus 0.01 units
    // beyond it.
    const float travel = length * (1 - before) + 0.01f;
    // Dividing the distance by the current speed gives the time that covers exactly that distance
    // in one step.
    path->CameraMovement(travel / (path->MoveSpeed() * path->Speeds()[7]));
    ASSERT_EQ(path->CurrentPoint(), 8);
    EXPECT_NEAR(path->InterPoint() * Vector3::Distance(points[8], points[9]), 0.01f, 1e-4f);
}

TEST(FlyPath, APauseAtTheFirstNodeDelaysTheStart) {
    const Ref<FlyPath> path = PathThrough({{0, 0, 0}, {4, 0, 0}});
    path->GetNode(0)->SetWaitTime(1);
    path->Enable();
    path->CameraMovement(0.5f);
    // The pause of 1 second is over after 0.5 + 0.6, but the step that ends it does not move the
    // object yet; the next one does.
    path->CameraMovement(0.6f);
    EXPECT_EQ(path->InterPoint(), 0);
    path->CameraMovement(Step);
    EXPECT_GT(path->InterPoint(), 0);
}

// Reaching the last node is not the end: the object still eases toward it, and the path reports only once it has
// settled there.
TEST(FlyPath, FinishesOnceSettledAtTheEnd) {
    const Ref<FlyPath> path = PathThrough({{0, 0, 0}, {3, 1, 2}, {6, 0, 0}});
    int arrived = 0, finished = 0, stepsAfterArrival = 0;
    [[maybe_unused]] const auto onArrive = path->Nodes().back()->EventOnArrive.Add([&] { ++arrived; });
    [[maybe_unused]] const auto onFinish = path->EventFinishedPath.Add([&] { ++finished; });
    path->Enable();
    for (int step = 0; step < 5000 && finished == 0; ++step) {
        path->CameraMovement(Step);
        stepsAfterArrival += arrived > 0;
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(finished, 1);
    // The step of the arrival is counted too, so more than 1 means that at least one further step
    // came before the finish.
    EXPECT_GT(stepsAfterArrival, 1);
    EXPECT_LT(Vector3::Distance(path->GetObject().Position(), {6, 0, 0}), 0.01f);
    EXPECT_FALSE(path->Enabled());
}

TEST(FlyPath, PlaysBackward) {
    const Ref<FlyPath> path = PathThrough({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
    int finished = 0;
    [[maybe_unused]] const auto onFinish = path->EventFinishedPath.Add([&] { ++finished; });
    path->Enable();
    path->PlayReverse(true);
    // Reversing puts the path at its last point, 2 * 8, from where it runs down to the first node.
    EXPECT_EQ(path->CurrentPoint(), 16);
    for (int step = 0; step < 5000 && finished == 0; ++step) path->CameraMovement(Step);
    EXPECT_LT(Vector3::Distance(path->GetObject().Position(), {0, 0, 0}), 0.01f);
}
