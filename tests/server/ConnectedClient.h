#pragma once
#include "platform/TestServers.h"
#include "server/api/MetagameHandlerClient.h"
#include "support/EngineTest.h"

/// The application object's game-server components, with the player's client connected to a scripted server.
struct ConnectedClient : testing::Test {
    void SetUp() override;

    MetagameClientBase::ConnectionResult Connect(MetagameClientBase& which);
    /// Runs until the task has finished, and reads its failure.
    template <class Task> std::shared_ptr<Task> Finished(std::shared_ptr<Task> task) {
        EXPECT_TRUE(server.Until([&] { return task->IsFinished(); }));
        task->Exception();
        return task;
    }

    TestGameServer server;
    Ref<Engine::SceneObject> app;
    Ref<MetagameHandlerClient> client;
};

inline Json operator""_json(const char* text, size_t) {
    return Json::Parse(text);
}
