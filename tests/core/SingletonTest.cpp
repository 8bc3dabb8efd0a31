/*
 * Checks how Instance supplies the single component of a type: Placed is looked up in the scene,
 * Made is created when there is none, and Loaded comes from a template if the content has one. A
 * separate test hands actions to the main thread dispatcher from another thread and lets stepped
 * frames run them.
 */
#include "core/Singleton.h"

#include "base/Fields.h"
#include "core/MainThreadDispatcher.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Time.h"
#include "support/EngineTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using Vexlo::Modules::MainThreadDispatcher;

namespace Sample {

struct Placed final : Framework::Singleton<Placed> {
    ENGINE_COMPONENT(Placed)
};
struct Made final : Framework::AutoCreateManager<Made> {
    ENGINE_COMPONENT(Made)
};
struct Loaded final : Framework::AutoLoadManager<Loaded> {
    ENGINE_COMPONENT(Loaded)
    int level = 0;
};
/// Asks for a manager while it is being destroyed.
struct Latecomer final : Engine::Component {
    ENGINE_COMPONENT(Latecomer)
    void OnDestroyed() override { *found = static_cast<bool>(Made::Instance()); }
    bool* found = nullptr;
};
DESCRIBE(Placed)
DESCRIBE(Made)
DESCRIBE(Loaded, FIELDS(level))
DESCRIBE(Latecomer)

TEST(Singleton, IsFoundInTheSceneOnDemandAndGoesWithIt) {
    EXPECT_FALSE(Placed::Instance());
    const Ref<Placed> placed = Spawn<Placed>();
    // IsValid doesn't search the scene, so it stays false until a call of Instance has found the
    // component.
    EXPECT_FALSE(Placed::IsValid());
    EXPECT_EQ(Placed::Instance(), placed);
    Placed::Reset();
    // Reset destroys the component as well as forgetting it, so the outside reference turns empty
    // too.
    EXPECT_FALSE(placed || Placed::IsValid());
}

TEST(Singleton, AManagerOutlivesScenesAndRefusesASecond) {
    UseContent({{"other.yaml", "scene: Other"}});
    const Ref<Made> made = Made::Instance();
    EXPECT_EQ(made->Name(), "Sample.Made");
    const Ref<Made> second = Spawn<Made>();
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("Duplicated manager")));

    Engine::Scenes::LoadNow("Other");
    EXPECT_FALSE(second);
    EXPECT_TRUE(made && Made::Instance() == made);
}

TEST(Singleton, IsLoadedFromItsTemplateIfThereIsOne) {
    EXPECT_FALSE(Loaded::Instance());
    UseContent({{"a.yaml", "{resource: Sample.Loaded, name: A, Sample.Loaded: {level: 3}}"}});
    EXPECT_EQ(Loaded::Instance()->level, 3);
}

TEST(Singleton, NothingIsCreatedWhileQuitting) {
    // Starts as true, so a false at the end proves that OnDestroyed ran and got no manager.
    bool found = true;
    Spawn<Latecomer>()->found = &found;
    Engine::World::Quit();
    EXPECT_FALSE(found);
}

} // namespace Sample

TEST(MainThreadDispatcher, RunsActionsInOrderDespiteFailures) {
    MainThreadDispatcher::Initialize();
    std::string trace;
    std::thread([&] {
        MainThreadDispatcher::Dispatch([&] { trace += 'a'; });
        MainThreadDispatcher::Dispatch(nullptr);
        // An action queued from within an action waits for a later frame, so 'c' is missing after
        // the first step. The empty action before it is logged as a failure and doesn't keep 'b'
        // from running.
        MainThreadDispatcher::Dispatch([&] { MainThreadDispatcher::Dispatch([&] { trace += 'c'; }); });
        MainThreadDispatcher::Dispatch([&] { trace += 'b'; });
    }).join();
    StepFrames();
    EXPECT_EQ(trace, "ab");
    EXPECT_TRUE(WasLogged("Exception occurred on dispatcher list: "));

    MainThreadDispatcher::DispatchAfter(0.5f, [&] { trace += 'd'; });
    Engine::Time::SetScale(0);
    // The delay counts scaled time: a second at scale 0 brings it no nearer, and 0.6 s at scale 1
    // then exceeds the 0.5 s.
    StepSeconds(1);
    EXPECT_EQ(trace, "abc");
    Engine::Time::SetScale(1);
    StepSeconds(0.6);
    EXPECT_EQ(trace, "abcd");
}
