#include "core/pools/SceneObjectPool.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"

#include <algorithm>

using namespace Engine;

namespace Framework {
namespace {

using IPoolable = SceneObjectPool::IPoolable;
constexpr int CollidersPerFrame = 2;

Ref<SceneObject> GetSceneObject(Ref<Object> object) {
    if (const auto component = object.As<Component>()) return component->GetObject();
    return object.As<SceneObject>();
}

Ref<SceneObject> AsReturnable(Ref<Object> object) {
    if (const auto sceneObject = object.As<SceneObject>()) return sceneObject;
    throw Error(ErrorKind::Argument, "Pool only supports destroying SceneObjects");
}

/// Walks a copy and its template in step, and calls `action(poolable, its object, the template's object)`.
template <class Action> void RecursePoolables(SceneObject& object, SceneObject& original, const Action& action) {
    for (const Ref<IPoolable> poolable : object.GetComponents<IPoolable>()) action(*poolable, object, original);
    for (int i = 0; i < std::min(object.ChildCount(), original.ChildCount()); ++i)
        RecursePoolables(*object.Child(i), *original.Child(i), action);
}

std::string NameOf(Ref<SceneObject> object) {
    return object ? object->Name() : "(destroyed)";
}

} // namespace

DESCRIBE(PoolPrepareEntry, FIELD_AS(Template, "template"), FIELD_AS(Count, "count"))

SceneObjectPool::SceneObjectPool(ObjectRef defaultParent, bool useCollidersQueues)
    : _defaultParent(defaultParent), _useCollidersQueues(useCollidersQueues) {}

void SceneObjectPool::PreparePool(const std::vector<PoolPrepareEntry>& entries) {
    for (const PoolPrepareEntry& entry : entries) PreparePool(entry.Template, entry.Count);
}

void SceneObjectPool::PreparePool(Ref<Object> original, int amount) {
    RefuseIfDisposed();
    const ObjectRef source = GetSceneObject(original);
    for (int i = 0; i < amount; ++i) {
        const ObjectRef object = EngineInstantiate(source, {});
        if (_useCollidersQueues)
            for (const auto collider : object->GetComponentsInChildren<Collider>()) collider->SetEnabled(false);
        Deactivate(object, source);
        _pool[source].push_back(object);
    }
}

bool SceneObjectPool::Contains(Ref<Object> original) const {
    return _pool.contains(GetSceneObject(original));
}

Ref<Object> SceneObjectPool::Copy(Ref<Object> original, Placement placement) {
    RefuseIfDisposed();
    const ObjectRef source = GetSceneObject(original);
    ObjectRef object = GetFromPool(source);
    if (object) {
        object->SetPose(placement.position.value_or(source->Position()),
                        placement.rotation.value_or(source->Rotation()));
        Activate(object, source);
    } else {
        object = EngineInstantiate(source, placement);
    }
    _instances[object] = source;
    if (original == source) return object;
    return object->GetComponent(original->Type());
}

SceneObjectPool::ObjectRef SceneObjectPool::GetFromPool(ObjectRef original) {
    const auto stack = _pool.find(original);
    if (stack == _pool.end()) return nullptr;
    const ObjectRef object = stack->second.back();
    stack->second.pop_back();
    if (stack->second.empty()) _pool.erase(stack);
    return object;
}

SceneObjectPool::ObjectRef SceneObjectPool::EngineInstantiate(ObjectRef original, Placement placement) {
    placement.parent = _defaultParent;
    const ObjectRef object = Engine::Instantiate(original, placement);
    _newObjects.insert(object);
    RecursePoolables(*object, *original, [this](IPoolable& poolable, auto&, auto&) { poolable.SetPool(this); });
    return object;
}

void SceneObjectPool::Activate(ObjectRef object, ObjectRef original) {
    object->SetActive(true);
    if (!_newObjects.contains(object))
        RecursePoolables(*object, *original, [this](IPoolable&, SceneObject& part, auto&) {
            if (_objectsToRestart.empty() || _objectsToRestart.back() != &part) _objectsToRestart.push_back(part);
        });
    if (_useCollidersQueues) EnqueueColliders(object, _activationQueue);
}

void SceneObjectPool::Deactivate(ObjectRef object, ObjectRef original) {
    object->SetActive(false);
    if (!original) return;
    RecursePoolables(*object, *original, [this](IPoolable& poolable, SceneObject& part, SceneObject& originalPart) {
        poolable.PoolReset(originalPart);
        if (const auto collider = _useCollidersQueues ? part.GetComponent<Collider>() : nullptr)
            collider->SetEnabled(false);
    });
}

void SceneObjectPool::Destroy(Ref<Object> object, float delay) {
    if (!object) return;
    const ObjectRef returned = AsReturnable(object);
    if (_isDisposed) return Engine::Destroy(returned, delay);

    const auto scheduled = std::ranges::find(_objectsToDestroy, returned, &ScheduledReturn::object);
    if (scheduled != _objectsToDestroy.end())
        scheduled->secondsLeft = delay;
    else
        _objectsToDestroy.push_back({returned, delay});
}

void SceneObjectPool::DestroyImmediate(Ref<Object> object) {
    if (!object) return;
    const ObjectRef returned = AsReturnable(object);
    if (_isDisposed) return DestroyNow(returned);

    const auto instance = _instances.extract(returned);
    if (!instance) throw Error(ErrorKind::InvalidOperation, returned->Name() + " wasn't created with the pool");
    _newObjects.erase(returned);
    // A timed return that was still pending would take the object from its next user.
    std::erase_if(_objectsToDestroy, [&](const ScheduledReturn& entry) { return entry.object == returned; });
    Deactivate(returned, instance.mapped());
    if (returned->Parent() != _defaultParent) returned->SetParent(_defaultParent);
    _pool[instance.mapped()].push_back(returned);
}

void SceneObjectPool::Process() {
    RefuseIfDisposed();
    ProcessObjectsToDestroy();
    ProcessObjectsToStart();
    ProcessColliderQueue(_deactivationQueue, false);
    ProcessColliderQueue(_activationQueue, true);
}

void SceneObjectPool::ProcessObjectsToDestroy() {
    _tempObjectsToRemove.clear();
    for (ScheduledReturn& entry : _objectsToDestroy) {
        entry.secondsLeft -= Time::Delta();
        if (entry.secondsLeft <= 0) _tempObjectsToRemove.push_back(entry.object);
    }
    std::erase_if(_objectsToDestroy, [](const ScheduledReturn& entry) { return entry.secondsLeft <= 0; });

    for (const ObjectRef object : _tempObjectsToRemove)
        if (!object || !_useCollidersQueues || !EnqueueColliders(object, _deactivationQueue)) ReturnDue(object);
}

void SceneObjectPool::ReturnDue(ObjectRef object) {
    if (!object) {
        _instances.erase(object);
        _newObjects.erase(object);
    } else if (_instances.contains(object)) {
        DestroyImmediate(object);
    } else {
        Log::Error("{} wasn't created with the pool", object->Name());
    }
}

void SceneObjectPool::ProcessObjectsToStart() {
    for (const ObjectRef object : _objectsToRestart)
        if (object)
            for (Component* component : object->ComponentList()) component->Restart();
    _objectsToRestart.clear();
}

bool SceneObjectPool::EnqueueColliders(ObjectRef object, ColliderQueue& queue) {
    const auto colliders = object->GetComponentsInChildren<Collider>();
    if (!colliders.empty()) queue.push_back({object, {colliders.begin(), colliders.end()}});
    return !colliders.empty();
}

void SceneObjectPool::ProcessColliderQueue(ColliderQueue& queue, bool enable) {
    for (int switched = 0; switched < CollidersPerFrame && !queue.empty(); ++switched) {
        ColliderQueueEntry& entry = queue.front();
        if (const auto collider = entry.colliders.front()) collider->SetEnabled(enable);
        entry.colliders.pop_front();
        if (!entry.colliders.empty()) continue;

        const ObjectRef object = entry.object;
        queue.pop_front();
        if (!enable) ReturnDue(object);
    }
}

void SceneObjectPool::Clear() {
    RefuseIfDisposed();
    for (const auto& [original, stack] : _pool)
        for (const ObjectRef object : stack) Engine::Destroy(object);
    _pool.clear();
}

void SceneObjectPool::Dispose() {
    if (_isDisposed) return;
    ProcessObjectsToStart();
    Clear();
    for (const ScheduledReturn& entry : std::exchange(_objectsToDestroy, {})) Engine::Destroy(entry.object);
    ClearColliderQueues();
    _instances.clear();
    _newObjects.clear();
    _isDisposed = true;
}

void SceneObjectPool::ClearColliderQueues() {
    for (const ColliderQueueEntry& entry : std::exchange(_deactivationQueue, {})) Engine::Destroy(entry.object);
    while (!_activationQueue.empty()) ProcessColliderQueue(_activationQueue, true);
}

void SceneObjectPool::RefuseIfDisposed() const {
    if (_isDisposed) throw Error(ErrorKind::Disposed, "Framework.SceneObjectPool");
}

void SceneObjectPool::DebugDumpLog() const {
    Log::Info("SceneObjectPool Dump Start");
    Log::Info("Pools");
    size_t total = 0;
    for (const auto& [original, stack] : _pool) {
        Log::Info("  Pool {}", NameOf(original));
        for (const ObjectRef object : stack) Log::Info("    {}", NameOf(object));
        Log::Info("   Sub Total: {}", stack.size());
        total += stack.size();
    }
    Log::Info(" Total: {}", total);
    Log::Info("Instanced Objects");
    for (const auto& [object, original] : _instances) Log::Info("  {}", NameOf(object));
    Log::Info(" Total: {}", _instances.size());
    Log::Info("SceneObjectPool Dump End");
}

} // namespace Framework
