#include "engine/scene/Lifecycle.h"

#include "base/Log.h"
#include "base/ScopeExit.h"
#include "base/TypeInfo.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Clocks.h"
#include "engine/scene/Scenes.h"

#include <algorithm>
#include <deque>

namespace Engine {
namespace {

/// A listed component, or the gap it left, with the number it was listed under.
struct HookEntry {
    Component* component;
    uint32_t order;
};

/// In the order listed. Removing leaves a gap, so that the list may change while it is walked.
struct HookList {
    std::vector<HookEntry> entries;
    bool hasGaps = false;
    /// While it is walked: the place reached, and where the walk ends.
    size_t walked = 0, end = 0;
    bool walking = false;
};

struct PendingDestruction {
    Ref<Object> object;
    double due;
};

struct State {
    HookList hooks[3];
    std::deque<Ref<Component>> starts;
    std::vector<PendingDestruction> doomed;
    std::vector<std::unique_ptr<Object>> destroyed;
};

State& state = *new State;
uint32_t lastHookOrder = 0;
/// Added to the order of a late-frame hook that comes after all others.
constexpr uint32_t LastOrders = 1u << 31;

void Call(Component& component, void (Component::*hook)(), const char* name) {
    try {
        (component.*hook)();
    } catch (...) {
        Lifecycle::ReportFault(component, name);
    }
}

} // namespace

void Lifecycle::ReportFault(const Component& component, const char* what) {
    Log::Fault(fmt::format("{} of {} on '{}'", what, component.Type().name, component.GetObject().Path()));
}

std::unique_ptr<SceneObject> Lifecycle::NewRoot() {
    return std::unique_ptr<SceneObject>(new SceneObject);
}

SceneObject& Lifecycle::NewChild(SceneObject& parent) {
    SceneObject& child = *parent._children.emplace_back(new SceneObject);
    child._parent = &parent;
    parent.NoteTreeChange();
    return child;
}

Component& Lifecycle::Attach(SceneObject& object, Component* component) {
    object._components.push_back(component);
    object.NoteTreeChange();
    component->_object = &object;
    const TypeInfo& type = component->Type();
    // Without a table of its own, nothing says which hooks it has.
    component->_traits = type.base ? type.traits : ~uint32_t{Component::DrawingHooks | Component::LastInLateFrame};
    if ((component->_traits & Component::HasPoseChanged) != 0) ++object._poseListeners;
    return *component;
}

Component& Lifecycle::Attach(SceneObject& object, const TypeInfo& type) {
    if (!type.create || !type.IsA(RecordType<Component>()))
        throw Error(ErrorKind::Argument, type.fullName + " is not a component that can be created");
    auto* component = static_cast<Component*>(type.asTracked(type.create()));
    component->_type = &type;
    return Attach(object, component);
}

SceneObject& Lifecycle::Place(std::unique_ptr<SceneObject> root, SceneObject* parent, Scene& scene) {
    SceneObject& object = *root.release();
    object._parent = parent;
    object._scene = parent ? nullptr : &scene;
    object.Siblings()->push_back(&object);
    object.NoteTreeChange();
    object.InvalidatePose();
    Notify(parent, &Component::OnChildrenChanged);
    return object;
}

void Lifecycle::Made(SceneObject& root) {
    for (Component* component : root._components) Call(*component, &Component::OnMade, "OnMade");
    for (SceneObject* child : root._children) Made(*child);
}

void Lifecycle::Populate(Scene& scene, std::unique_ptr<SceneObject> holder) {
    Made(*holder);
    std::vector<Ref<Component>> woken;
    for (SceneObject* root : std::exchange(holder->_children, {}))
        CollectChanges(Place(std::unique_ptr<SceneObject>(root), nullptr, scene), woken);
    for (const Ref<Component> component : woken)
        if (component) Refresh(*component);
}

void Lifecycle::Discard(std::unique_ptr<SceneObject> root) {
    Retire(*root);
    state.destroyed.push_back(std::move(root));
}

void Lifecycle::Discard(std::unique_ptr<Object> object) {
    object->Untrack();
    state.destroyed.push_back(std::move(object));
}

void Lifecycle::CollectChanges(SceneObject& object, std::vector<Ref<Component>>& changed) {
    const bool placed = object._parent ? object._parent->_activeInHierarchy : object._scene != nullptr;
    const bool active = placed && object._activeSelf;
    if (active == object._activeInHierarchy) return;
    object._activeInHierarchy = active;
    changed.insert(changed.end(), object._components.begin(), object._components.end());
    for (SceneObject* child : object._children) CollectChanges(*child, changed);
}

void Lifecycle::Refresh(SceneObject& object) {
    // The whole tree changes before any hook runs, so that each hook can search it and start routines in it.
    std::vector<Ref<Component>> changed;
    CollectChanges(object, changed);
    for (const Ref<Component> component : changed)
        if (component) Refresh(*component);
}

/// Each hook may change what is due next, so every step looks at the state afresh.
void Lifecycle::Refresh(Component& component) {
    const auto isActive = [&] { return component._object->_activeInHierarchy && !component._dying; };
    if (isActive() && !component._created) {
        component._created = true;
        Call(component, &Component::OnCreated, "OnCreated");
    }
    if (isActive() && component._enabled && !component._running) {
        component._running = true;
        if (component._started)
            Enlist(component);
        else
            QueueStart(component);
        Call(component, &Component::OnEnabled, "OnEnabled");
    } else if (!component.IsActiveAndEnabled()) {
        StopRunning(component);
    }
    if (!component._object->_activeInHierarchy) component.StopAllRoutines();
}

void Lifecycle::StopRunning(Component& component) {
    if (!std::exchange(component._running, false)) return;
    Delist(component);
    Call(component, &Component::OnDisabled, "OnDisabled");
}

void Lifecycle::Enlist(Component& component) {
    const bool idle = (component._traits & Component::DrawingHooks) != 0 && RenderDevice::NeverDraws();
    for (int hook = 0; hook < Component::RecurringHooks; ++hook) {
        if ((component._traits >> hook & 1) == 0 || component._hookPlaces[hook] >= 0) continue;
        if (idle && hook != PhysicsStepHook) continue;
        // An idle hook takes the place it would have had, for when it wakes.
        const bool last = hook == LateFrameHook && (component._traits & Component::LastInLateFrame) != 0;
        component._hookOrders[hook] = ++lastHookOrder | (last ? LastOrders : 0);
        if ((component._idleHooks >> hook & 1) != 0) continue;
        HookList& list = state.hooks[hook];
        // What is listed during a walk at the end waits for the next one; one that comes before the hooks listed
        // last takes its place among the others.
        if (list.entries.empty() || list.entries.back().order < component._hookOrders[hook]) {
            component._hookPlaces[hook] = static_cast<int>(list.entries.size());
            list.entries.push_back({&component, component._hookOrders[hook]});
        } else {
            Rejoin(component, 1u << hook);
        }
    }
}

/// Puts woken hooks back where they were listed, so that the hooks run in the order they would have run in had they
/// never left: during a walk, one woken ahead of the component being called is called in this pass, as it would have
/// been.
void Lifecycle::Rejoin(Component& component, uint32_t hooks) {
    const bool idle = (component._traits & Component::DrawingHooks) != 0 && RenderDevice::NeverDraws();
    for (int hook = 0; hook < Component::RecurringHooks; ++hook) {
        if (((hooks & component._traits) >> hook & 1) == 0 || component._hookPlaces[hook] >= 0) continue;
        if (idle && hook != PhysicsStepHook) continue;
        HookList& list = state.hooks[hook];
        const uint32_t order = component._hookOrders[hook];
        const auto at = std::ranges::lower_bound(list.entries, order, {}, &HookEntry::order);
        const auto place = static_cast<size_t>(at - list.entries.begin());
        if (at != list.entries.end() && at->order == order) {
            at->component = &component;
        } else {
            list.entries.insert(at, {&component, order});
            for (size_t after = place + 1; after < list.entries.size(); ++after)
                if (Component* moved = list.entries[after].component)
                    moved->_hookPlaces[hook] = static_cast<int>(after);
            if (list.walking) {
                ++list.end;
                if (place <= list.walked) ++list.walked;
            }
        }
        component._hookPlaces[hook] = static_cast<int>(place);
    }
}

void Lifecycle::Delist(Component& component, uint32_t hooks) {
    for (int hook = 0; hook < Component::RecurringHooks; ++hook) {
        if ((hooks >> hook & 1) == 0) continue;
        const int place = std::exchange(component._hookPlaces[hook], -1);
        if (place < 0) continue;
        state.hooks[hook].entries[place].component = nullptr;
        state.hooks[hook].hasGaps = true;
    }
}

void Lifecycle::QueueStart(Component& component) {
    component._started = false;
    Delist(component);
    if (component._running) state.starts.emplace_back(component);
}

void Lifecycle::SetIdle(Component& component, uint32_t hooks, bool idle) {
    constexpr uint32_t Recurring = Component::HasPhysicsStep | Component::HasFrame | Component::HasLateFrame;
    hooks &= Recurring;
    if (idle) {
        component._idleHooks |= hooks;
        return Delist(component, hooks);
    }
    hooks &= component._idleHooks;
    component._idleHooks &= ~hooks;
    // One that has not started yet is listed as it starts.
    if (hooks != 0 && component._running && component._started) Rejoin(component, hooks);
}

void Lifecycle::RunStarts() {
    while (!state.starts.empty()) {
        Component* component = state.starts.front().Get();
        state.starts.pop_front();
        if (!component || !component->_running || component->_started) continue;
        component->_started = true;
        Enlist(*component);
        Call(*component, &Component::OnStarted, "OnStarted");
    }
}

void Lifecycle::Run(RecurringHook hook) {
    constexpr void (Component::* Methods[])() = {&Component::OnPhysicsStep, &Component::OnFrame,
                                                 &Component::OnLateFrame};
    constexpr const char* Names[] = {"OnPhysicsStep", "OnFrame", "OnLateFrame"};

    RunStarts();
    HookList& list = state.hooks[hook];
    if (std::exchange(list.hasGaps, false)) {
        std::erase_if(list.entries, [](const HookEntry& entry) { return !entry.component; });
        for (int place = 0; const HookEntry& entry : list.entries) entry.component->_hookPlaces[hook] = place++;
    }
    // The components lie apart in memory, and a program that sleeps between frames finds them out of the cache: each
    // one is fetched while the one before it runs. What is listed during the walk waits for the next one.
    list.walking = true;
    const ScopeExit walked{[&list] { list.walking = false; }};
    for (list.walked = 0, list.end = list.entries.size(); list.walked < list.end; ++list.walked) {
        if (list.walked + 1 < list.end) __builtin_prefetch(list.entries[list.walked + 1].component);
        if (Component* component = list.entries[list.walked].component) Call(*component, Methods[hook], Names[hook]);
    }
}

void Lifecycle::Notify(SceneObject* object, void (Component::*hook)()) {
    for (size_t i = 0; object && i < object->_components.size(); ++i)
        if (Component& component = *object->_components[i]; component._created && !component._dying)
            Call(component, hook, "a change notice");
}

void Lifecycle::NotifyTree(SceneObject& object, void (Component::*hook)()) {
    Notify(&object, hook);
    for (size_t i = 0; i < object._children.size(); ++i) NotifyTree(*object._children[i], hook);
}

void Lifecycle::Broadcast(const char* hookName, const std::function<void(Component&)>& call) {
    for (const Ref<Component> component : Scenes::FindComponents<Component>()) {
        if (!component || !component->_created) continue;
        Component& target = *component;
        try {
            call(target);
        } catch (...) {
            ReportFault(target, hookName);
        }
    }
}

void Lifecycle::Unlink(SceneObject& object) {
    if (auto* siblings = object.Siblings()) std::erase(*siblings, &object);
    if (object._parent) object._parent->NoteTreeChange();
    object._parent = nullptr;
    object._scene = nullptr;
}

void Lifecycle::Reparent(SceneObject& object, SceneObject* parent, Scene* scene) {
    SceneObject* formerParent = object._parent;
    Unlink(object);
    Place(std::unique_ptr<SceneObject>(&object), parent, *scene);
    Notify(formerParent, &Component::OnChildrenChanged);
    NotifyTree(object, &Component::OnParentChanged);
    Refresh(object);
}

void Lifecycle::Destroy(Component& component) {
    if (std::exchange(component._dying, true)) return;
    const Ref<Component> alive = component;
    StopRunning(component);
    if (component._created) Call(component, &Component::OnDestroyed, "OnDestroyed");
    component.StopAllRoutines();
    // A hook may have destroyed the whole object, and this component with it.
    if (!alive) return;
    if ((component._traits & Component::HasPoseChanged) != 0) --component._object->_poseListeners;
    std::erase(component._object->_components, &component);
    component._object->NoteTreeChange();
    Discard(std::unique_ptr<Object>(&component));
}

/// Parents go first, so that a hook can still save a child by moving it elsewhere. True when any hook was due.
bool Lifecycle::RunDestroyHooks(SceneObject& object) {
    bool anyDue = !std::exchange(object._dying, true);
    std::vector<Component*> due;
    for (Component* component : object._components)
        if (!std::exchange(component->_dying, true)) due.push_back(component);
    for (Component* component : due) StopRunning(*component);
    for (Component* component : due) {
        if (component->_created) Call(*component, &Component::OnDestroyed, "OnDestroyed");
        component->StopAllRoutines();
    }
    for (const Ref<SceneObject> child : object.Children())
        if (child && child->_parent == &object) anyDue |= RunDestroyHooks(*child);
    return anyDue || !due.empty();
}

void Lifecycle::Retire(SceneObject& object) {
    object._activeInHierarchy = false;
    object._dying = true;
    object.Untrack();
    for (Component* component : object._components) component->Untrack();
    for (SceneObject* child : object._children) Retire(*child);
}

void Lifecycle::Destroy(const std::vector<Ref<SceneObject>>& roots) {
    // Hooks may add to the trees; what they add goes the same way.
    for (bool anyDue = true; std::exchange(anyDue, false);)
        for (const Ref<SceneObject> root : roots)
            if (root) anyDue |= RunDestroyHooks(*root);

    for (const Ref<SceneObject> root : roots) {
        SceneObject* object = root.Get();
        if (!object) continue;
        SceneObject* parent = object->_parent;
        Unlink(*object);
        Discard(std::unique_ptr<SceneObject>(object));
        Notify(parent, &Component::OnChildrenChanged);
    }
}

void Lifecycle::DestroyLater(Ref<Object> object, float delay) {
    state.doomed.push_back({object, delay > 0 ? clocks.Now() + delay : 0});
}

void Lifecycle::RunDueDestruction() {
    for (size_t i = 0; i < state.doomed.size(); ++i)
        if (Clocks::HasPassed(state.doomed[i].due, clocks.Now()))
            DestroyNow(std::exchange(state.doomed[i].object, nullptr));
    std::erase_if(state.doomed, [](const PendingDestruction& pending) { return !pending.object; });
}

void Lifecycle::FreeDestroyed() {
    while (!state.destroyed.empty()) std::exchange(state.destroyed, {});
}

} // namespace Engine
