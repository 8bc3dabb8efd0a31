#pragma once
#include "engine/scene/Component.h"

namespace Engine {

/// Runs the hooks of components at the right moments and keeps the lists that the frame loop walks.
/// For the object model's own use.
class Lifecycle {
public:
    enum RecurringHook { PhysicsStepHook, FrameHook, LateFrameHook };

    // ---- Building trees, without any hook. A tree in no scene belongs to its maker. ----

    static std::unique_ptr<SceneObject> NewRoot();
    static SceneObject& NewChild(SceneObject& parent);
    /// Takes ownership.
    static Component& Attach(SceneObject& object, Component* component);
    static Component& Attach(SceneObject& object, const TypeInfo& type);
    /// Hands a tree to `parent`, or without one to `scene`.
    static SceneObject& Place(std::unique_ptr<SceneObject> root, SceneObject* parent, Scene& scene);
    /// Runs `OnMade` through a tree that has just been made, before it is placed.
    static void Made(SceneObject& root);
    /// Makes the children of `holder` the roots of `scene` and wakes them together.
    static void Populate(Scene& scene, std::unique_ptr<SceneObject> holder);
    /// Empties the references to a tree in no scene, and frees it at the end of the frame.
    static void Discard(std::unique_ptr<SceneObject> root);
    static void Discard(std::unique_ptr<Object> object);

    // ---- Changes of state ----

    /// Brings the activity of a tree in line with its flags and its place, running the hooks that this calls for.
    static void Refresh(SceneObject& object);
    static void Refresh(Component& component);
    static void Reparent(SceneObject& object, SceneObject* parent, Scene* scene);
    static void QueueStart(Component& component);
    static void SetIdle(Component& component, uint32_t hooks, bool idle);
    static void Notify(SceneObject* object, void (Component::*hook)());

    static void Destroy(Component& component);
    /// All hooks run before any reference into these trees turns empty.
    static void Destroy(const std::vector<Ref<SceneObject>>& roots);
    static void DestroyLater(Ref<Object> object, float delay);

    // ---- The frame ----

    static void RunStarts();
    static void Run(RecurringHook hook);
    static void RunDueDestruction();
    static void FreeDestroyed();
    /// Every created component of an active object.
    static void Broadcast(const char* hookName, const std::function<void(Component&)>& call);

    /// Logs the exception being handled.
    static void ReportFault(const Component& component, const char* what);

private:
    static void CollectChanges(SceneObject& object, std::vector<Ref<Component>>& changed);
    static void StopRunning(Component& component);
    static void Enlist(Component& component);
    static void Rejoin(Component& component, uint32_t hooks);
    static void Delist(Component& component, uint32_t hooks = ~uint32_t{0});
    static bool RunDestroyHooks(SceneObject& object);
    static void Unlink(SceneObject& object);
    static void Retire(SceneObject& object);
    static void NotifyTree(SceneObject& object, void (Component::*hook)());
};

} // namespace Engine
