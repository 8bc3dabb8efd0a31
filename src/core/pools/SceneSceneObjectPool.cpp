#include "core/pools/SceneSceneObjectPool.h"

#include "base/Fields.h"

namespace Framework {

DESCRIBE(SceneSceneObjectPool, FIELDS(_initialPool), METHODS(DebugDumpLog))

SceneObjectPool& SceneSceneObjectPool::GetPool() {
    // Made on demand: a component that is created before this one may ask already.
    if (!_pool) _pool.emplace(GetObject());
    return *_pool;
}

void SceneSceneObjectPool::OnDestroyed() {
    Singleton::OnDestroyed();
    GetPool().Dispose();
}

} // namespace Framework
