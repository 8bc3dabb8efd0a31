/*
 * Joins a match as a client over a scripted wire, steps it until the local player exists, then
 * checks what the client reports on losing the server and what it leaves to the server.
 */
#include "combat/ultimates/UltimateManager.h"
#include "platform/PluginCalls.h"
#include "platform/plugins/AnalyticsStandIns.h"
#include "player/controller/PlayerController.h"
#include "support/EngineTest.h"
#include "support/InProcessMatch.h"

#include <gmock/gmock.h>

namespace {

// Reads the whole record anew, so callers compare counts to tell a new event from an old one.
std::vector<std::string> LeftGames() {
    std::vector<std::string> left;
    for (const std::string& event : CallsTo<Platform::AnalyticsStandIn>("LogEvent"))
        if (event.starts_with(R"(["LeaveGame",)")) left.push_back(event);
    return left;
}

TEST(MatchClient, TellsWhetherTheServerWentSilentWhenItIsLost) {
    struct Case {
        bool timedOut;
        const char* reason;
    };
    for (const Case test : {Case{true, "ConnectionLostTimeout"}, Case{false, "ConnectionLost"}}) {
        SCOPED_TRACE(test.reason);
        ScriptedWire wire;
        ASSERT_TRUE(JoinAsClient(wire));
        ASSERT_TRUE(StepMatchUntil([] { return MatchManager::Instance()->LocalPlayer() != nullptr; }));
        // The first case's event may still be on record in the second, so the wait is for one
        // more, not for any.
        const size_t before = LeftGames().size();

        wire.incoming.push_back({ScriptedWire::Kind::Closed, 0, {}, test.timedOut});
        ASSERT_TRUE(StepMatchUntil([&] { return LeftGames().size() > before; }));
        // The closing quote matters: without it "ConnectionLost" would also match
        // "ConnectionLostTimeout".
        EXPECT_THAT(LeftGames().back(), testing::HasSubstr(fmt::format(R"("Reason":"{}")", test.reason)));
    }
}

// The server charges every ultimate and sends it; a client's copy leaves the physics steps for good.
TEST(MatchClient, LeavesTheUltimatesChargeToTheServer) {
    ScriptedWire wire;
    ASSERT_TRUE(JoinAsClient(wire));
    ASSERT_TRUE(StepMatchUntil([] { return MatchManager::Instance()->LocalPlayer() != nullptr; }));
    const Ref<UltimateManager> ultimate = MatchManager::Instance()->LocalPlayer()->GetUltimateManager();
    for (int frame = 0; frame < 3; ++frame) Engine::FrameLoop::Step(0.02);
    EXPECT_TRUE(ultimate->HooksIdle(Engine::Component::HasPhysicsStep));
}

} // namespace
