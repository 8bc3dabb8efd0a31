#pragma once
#include "core/Singleton.h"
#include "core/pools/SceneObjectPool.h"

namespace Framework {

/// The one pool of a scene. Every scene that shows effects or the HUD carries one.
class SceneSceneObjectPool final : public Singleton<SceneSceneObjectPool> {
    ENGINE_COMPONENT(SceneSceneObjectPool)

public:
    static SceneObjectPool& Pool() { return Instance()->GetPool(); }
    SceneObjectPool& GetPool();
    void DebugDumpLog() { GetPool().DebugDumpLog(); }

    void OnCreated() override { GetPool().PreparePool(_initialPool); }
    void OnLateFrame() override { GetPool().Process(); }
    void OnDestroyed() override;

private:
    std::vector<PoolPrepareEntry> _initialPool;
    std::optional<SceneObjectPool> _pool;
};

} // namespace Framework
