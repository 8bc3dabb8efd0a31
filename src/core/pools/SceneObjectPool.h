#pragma once
#include "core/pools/EngineObjectManager.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace Engine {
class Collider;
}

namespace Framework {

/// How many copies of a template to make in advance. In content: `{template: effects/spark, count: 8}`.
struct PoolPrepareEntry {
    DESCRIBED(PoolPrepareEntry)

    Ref<Engine::SceneObject> Template;
    int Count = 0;
};

/// Keeps inactive copies of templates and hands them out again. `Destroy` gives one back.
class SceneObjectPool final : public IEngineObjectManager, public Tracked {
public:
    /// For components that want to know about pooling. Their object's `OnStarted` runs again each time it is reused.
    class IPoolable {
    public:
        virtual void SetPool(Ref<SceneObjectPool> pool) = 0;
        /// The object has come back; `original` is its counterpart in the template.
        virtual void PoolReset(Engine::SceneObject& original) = 0;

    protected:
        ~IPoolable() = default;
    };

    /// With `useCollidersQueues`, colliders go on after a hand-out and off before a timed return, two each frame.
    explicit SceneObjectPool(Ref<Engine::SceneObject> defaultParent = nullptr, bool useCollidersQueues = false);

    void PreparePool(const std::vector<PoolPrepareEntry>& entries);
    void PreparePool(Ref<Engine::Object> original, int amount);
    /// Whether an inactive copy of the template is waiting.
    bool Contains(Ref<Engine::Object> original) const;

    /// A second call replaces the remaining time.
    void Destroy(Ref<Engine::Object> object, float delay = 0) override;
    /// Throws for an object that the pool did not hand out.
    void DestroyImmediate(Ref<Engine::Object> object) override;

    /// Call once a frame.
    void Process();
    /// Destroys the inactive copies for good.
    void Clear();
    /// Also destroys the copies that were to come back. From then on, giving one back destroys it, and any other use
    /// throws.
    void Dispose();
    void DebugDumpLog() const;

private:
    using ObjectRef = Ref<Engine::SceneObject>;

    struct ScheduledReturn {
        ObjectRef object;
        float secondsLeft;
    };
    struct ColliderQueueEntry {
        ObjectRef object;
        /// Those still to be switched.
        std::deque<Ref<Engine::Collider>> colliders;
    };
    using ColliderQueue = std::deque<ColliderQueueEntry>;

    Ref<Engine::Object> Copy(Ref<Engine::Object> original, Engine::Placement placement) override;
    ObjectRef GetFromPool(ObjectRef original);
    ObjectRef EngineInstantiate(ObjectRef original, Engine::Placement placement);
    void Activate(ObjectRef object, ObjectRef original);
    void Deactivate(ObjectRef object, ObjectRef original);
    void ReturnDue(ObjectRef object);
    void ProcessObjectsToDestroy();
    void ProcessObjectsToStart();
    void ProcessColliderQueue(ColliderQueue& queue, bool enable);
    void ClearColliderQueues();
    void RefuseIfDisposed() const;
    static bool EnqueueColliders(ObjectRef object, ColliderQueue& queue);

    /// Inactive copies by template; the last returned is the next handed out.
    std::unordered_map<ObjectRef, std::vector<ObjectRef>> _pool;
    /// The template of each copy in use.
    std::unordered_map<ObjectRef, ObjectRef> _instances;
    /// Copies that have never come back, and so have not started yet when they leave the pool.
    std::unordered_set<ObjectRef> _newObjects;
    std::vector<ScheduledReturn> _objectsToDestroy;
    std::vector<ObjectRef> _tempObjectsToRemove;
    std::vector<ObjectRef> _objectsToRestart;
    ColliderQueue _activationQueue;
    ColliderQueue _deactivationQueue;
    ObjectRef _defaultParent;
    bool _useCollidersQueues;
    bool _isDisposed = false;
};

} // namespace Framework
