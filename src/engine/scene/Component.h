#pragma once
#include "base/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/SceneObject.h"

/// Goes first in a component's class; its `.cpp` has the `DESCRIBE` (base/Fields.h).
#define ENGINE_COMPONENT(Type) DESCRIBED(Type)

namespace Engine {

/// A behaviour of a scene object. Its constructor must have no effects: templates and the content compiler make
/// components too, and fields are set only afterwards.
class Component : public Object {
    ENGINE_COMPONENT(Component)

public:
    ~Component() override;

    /// The object that carries it.
    SceneObject& GetObject() const { return *_object; }
    const std::string& Name() const override { return _object->Name(); }

    /// A disabled component gets no `OnStarted` and no frame or physics hooks; its routines go on.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && _object->ActiveInHierarchy(); }
    /// Tells the painters that something this component gives its object to draw has changed.
    void NoteLookChange() const {
        if (_object) _object->NoteLookChange();
    }

    template <class T> Ref<T> GetComponent() const { return _object->GetComponent<T>(); }
    template <class T> std::vector<Ref<T>> GetComponents() const { return _object->GetComponents<T>(); }
    template <class T> Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return _object->GetComponentInChildren<T>(inactive);
    }
    template <class T> std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return _object->GetComponentsInChildren<T>(inactive);
    }
    template <class T> Ref<T> GetComponentInParents() const { return _object->GetComponentInParents<T>(); }

    // ---- Routines. They end for good when the object is deactivated or destroyed. ----

    /// Runs the routine to its first wait inside the call. On an inactive object it is refused, with a warning.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // ---- Delayed calls, in scaled seconds. They go on while the object is inactive, and end with the component. ----

    template <class T> void CallAfter(float seconds, void (T::*method)()) { CallRepeating(seconds, 0, method); }
    template <class T> void CallRepeating(float firstAfter, float interval, void (T::*method)()) {
        Schedule(firstAfter, interval, static_cast<Method>(method));
    }
    template <class T> void CancelCall(void (T::*method)()) { Unschedule(static_cast<Method>(method)); }
    template <class T> bool IsCallPending(void (T::*method)()) const {
        return IsScheduled(static_cast<Method>(method));
    }
    void CancelCalls() { Unschedule(nullptr); }

    /// Has `OnStarted` run again before the next frame.
    void Restart();

    /// Takes recurring hooks (`HasPhysicsStep`, `HasFrame`, `HasLateFrame`) out of the frame's lists while they
    /// would have nothing to do, so that the walk does not visit them; `WakeHooks` puts them back in the place they
    /// would have had, so that hooks run in the same order as if they had never left. Enabling, disabling and
    /// restarting leave them idle.
    void IdleHooks(uint32_t hooks);
    void WakeHooks(uint32_t hooks);
    bool HooksIdle(uint32_t hooks) const { return (_idleHooks & hooks) == hooks; }

    // ---- Hooks, called by the engine. An exception that escapes one is logged as a fault. ----

    /// Once, as soon as the tree it came with is placed, active or not, before any other hook of that tree: its
    /// fields and its children's are as authored. `OnCreated` waits until the object is first active, and the
    /// screen may call on it and change its children before then; here it can take note of how they were made.
    /// Touch nothing outside the tree. Not for a component that code adds.
    virtual void OnMade() {}
    /// Once, when the object is first active, enabled or not. Its fields are set, as are those of all made with it.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    /// Once, while enabled, before its first frame or physics step; in the order enabled.
    virtual void OnStarted() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    /// After every `OnFrame`, routine and animation.
    virtual void OnLateFrame() {}
    virtual void OnDisabled() {}
    /// Only if `OnCreated` ran. Everything that is being destroyed with it can still be used.
    virtual void OnDestroyed() {}
    virtual void OnPaused(bool /*paused*/) {}
    /// Before anything is disabled.
    virtual void OnQuitting() {}

    // These reach every created component, enabled or not.

    /// The world pose has changed. It comes once, and again only after the pose has been read. Just make a note:
    /// the rest of the tree may not know yet.
    virtual void OnPoseChanged() {}
    /// This object, or one above it, has another parent.
    virtual void OnParentChanged() {}
    /// A child came, went, changed its place, or was activated or deactivated.
    virtual void OnChildrenChanged() {}
    virtual void OnLayerChanged() {}
    /// An animation or a tool wrote one of its fields directly.
    virtual void OnFieldsChanged() {}

    enum Trait : uint32_t {
        HasPhysicsStep = 1,
        HasFrame = 2,
        HasLateFrame = 4,
        HasPoseChanged = 8,
        DrawingHooks = 16,
        LastInLateFrame = 32,
    };

    /// The recurring hooks that `T` overrides; the engine does not call the others. A type that declares
    /// `static constexpr bool ForDrawing = true` changes in its frame hooks only what is drawn, so a program that never
    /// draws does not call them. One that declares `static constexpr bool LateFrameLast = true` has its `OnLateFrame`
    /// called after every other, for what follows the cameras to where they end the frame.
    template <class T> static constexpr uint32_t Traits() {
        using Default = void (Component::*)();
        return (requires {
                   { &T::OnPhysicsStep } -> std::same_as<Default>;
               } ? 0u : HasPhysicsStep) | (requires {
                   { &T::OnFrame } -> std::same_as<Default>;
               } ? 0u : HasFrame) | (requires {
                   { &T::OnLateFrame } -> std::same_as<Default>;
               } ? 0u : HasLateFrame) | (requires {
                   { &T::OnPoseChanged } -> std::same_as<Default>;
               } ? 0u : HasPoseChanged) | (requires { requires T::ForDrawing; } ? DrawingHooks : 0u) |
               (requires { requires T::LateFrameLast; } ? LastInLateFrame : 0u);
    }

private:
    friend class Lifecycle;
    friend class RoutineRunner;
    friend class SceneObject;

    using Method = void (Component::*)();
    static constexpr int RecurringHooks = 3;

    void DestroySelf() override;
    void Schedule(float delay, float interval, Method method);
    void Unschedule(Method method);
    bool IsScheduled(Method method) const;

    SceneObject* _object = nullptr;
    uint32_t _traits = 0;
    uint32_t _idleHooks = 0;
    bool _enabled = true;
    bool _created = false;
    /// Between `OnEnabled` and `OnDisabled`.
    bool _running = false;
    bool _started = false;
    bool _dying = false;
    /// Its place in the list of each recurring hook, or -1.
    int _hookPlaces[RecurringHooks] = {-1, -1, -1};
    /// The number each hook was last listed under, which keeps its place in the list while it is idle.
    uint32_t _hookOrders[RecurringHooks] = {};
    std::vector<RunningRoutine*> _routines;
};

} // namespace Engine
