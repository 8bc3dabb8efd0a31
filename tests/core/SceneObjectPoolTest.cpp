/*
 * Checks that a pool hands copies out, takes them back and prepares them for reuse. The fixture
 * gets its pool from an instantiated SceneSceneObjectPool, so stepping frames carries out the
 * returns that Destroy has scheduled, while another test builds a pool of its own and drives it by
 * calling Process. PooledSpark plays the copy and records its owner, its starts and the value that
 * a reset restores.
 */
#include "base/Fields.h"
#include "core/pools/SceneSceneObjectPool.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "support/EngineTest.h"

using namespace Engine;
using Framework::SceneObjectPool;

namespace {

struct PooledSpark final : Component, SceneObjectPool::IPoolable {
    ENGINE_COMPONENT(PooledSpark)
    void OnStarted() override { ++starts; }
    void SetPool(Ref<SceneObjectPool> owner) override { pool = owner; }
    // Takes the value from the template, so a copy whose heat was set to 0 comes back with 5.
    void PoolReset(SceneObject& original) override { heat = original.GetComponent<PooledSpark>()->heat; }

    Ref<SceneObjectPool> pool;
    int heat = 0, starts = 0;
};
DESCRIBE(PooledSpark, FIELDS(heat))

class Pool : public testing::Test {
protected:
    void SetUp() override {
        UseContent({{"spark.yaml", "{name: Spark, PooledSpark: {heat: 5}}"},
                    {"pool.yaml", "{name: Pool, SceneSceneObjectPool: {initialPool: [{template: spark, count: 1}]}}"},
                    {"wall.yaml", "{name: Wall, BoxCollider: {}, BoxCollider#2: {}, BoxCollider#3: {}}"}});
        spark = Resources::Load<PooledSpark>("spark");
        Instantiate(Resources::Load<SceneObject>("pool"));
        pool = Framework::SceneSceneObjectPool::Pool();
    }

    Ref<PooledSpark> spark;
    Ref<SceneObjectPool> pool;
};

} // namespace

TEST_F(Pool, HandsACopyOutAgainResetAndRestarted) {
    const Ref<PooledSpark> first = pool->Instantiate(spark);
    EXPECT_FALSE(pool->Contains(spark));
    EXPECT_EQ(first->pool, pool);
    first->heat = 0;
    pool->Destroy(first->GetObject(), 0.5f);
    // 0.4 s falls short of the 0.5 s delay, so the copy is still active; the next 0.2 s bring the
    // total to 0.6 s and it goes back.
    StepSeconds(0.4);
    EXPECT_EQ(first->starts, 1);
    EXPECT_TRUE(first->IsActiveAndEnabled());
    StepSeconds(0.2);
    EXPECT_FALSE(first->IsActiveAndEnabled());

    EXPECT_EQ(pool->Instantiate(spark, {1, 2, 3}, {}), first);
    StepFrames(2);
    EXPECT_EQ(first->GetObject().Position(), (Vector3{1, 2, 3}));
    // One start is counted for each time the copy was handed out, which makes 2.
    EXPECT_EQ(std::pair(first->heat, first->starts), std::pair(5, 2));
}

TEST_F(Pool, AStrangerOrADestroyedCopyDoesNotHoldUpTheRest) {
    const Ref<SceneObject> stranger = SceneObject::Create("Stranger");
    const Ref<PooledSpark> lost = pool->Instantiate(spark), kept = pool->Instantiate(spark);
    EXPECT_THROW(pool->DestroyImmediate(stranger), Error);
    // The two entries that cannot be returned are queued ahead of the good one, so kept comes back
    // only if the pool gets past them.
    for (SceneObject* object : {stranger.Get(), &lost->GetObject(), &kept->GetObject()}) pool->Destroy(object);
    DestroyNow(lost->GetObject());
    StepFrames(3);
    // Logged once: the entry is dropped rather than failing again every frame.
    EXPECT_EQ(TimesLogged("Stranger wasn't created with the pool"), 1);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(pool->Instantiate(spark), kept);
}

TEST_F(Pool, WithQueuesACopyReturnsOnceItsCollidersAreOff) {
    SceneObjectPool queued(nullptr, true);
    const Ref<SceneObject> wall = queued.Instantiate(Resources::Load<SceneObject>("wall"));
    const auto enabledColliders = [&] {
        return std::ranges::count_if(wall->GetComponents<Collider>(),
                                     [](auto collider) { return collider->Enabled(); });
    };
    queued.Destroy(wall);
    queued.Process();
    // One call switches off two of the three colliders; the second call takes the last one and
    // then deactivates the object.
    EXPECT_EQ(enabledColliders(), 1);
    EXPECT_TRUE(wall->ActiveSelf());
    queued.Process();
    EXPECT_FALSE(wall->ActiveSelf());

    queued.Instantiate(Resources::Load<SceneObject>("wall"));
    queued.Process();
    // Reuse is paced the same way: from none enabled, one call switches on two.
    EXPECT_EQ(enabledColliders(), 2);
}

TEST_F(Pool, OnceDisposedOfItDestroysForGood) {
    SceneObjectPool own;
    const Ref<PooledSpark> scheduled = own.Instantiate(spark), inUse = own.Instantiate(spark);
    own.Destroy(scheduled->GetObject(), 100);
    own.Dispose();
    StepFrames();
    // Dispose doesn't wait out the 100 s delay: the scheduled copy is destroyed, while the one in
    // use lives until it is returned.
    EXPECT_TRUE(!scheduled && inUse);
    own.DestroyImmediate(inUse->GetObject());
    EXPECT_FALSE(inUse);
    EXPECT_THROW(own.Instantiate(spark), Error);
}
