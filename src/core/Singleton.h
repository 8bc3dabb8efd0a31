#pragma once
#include "engine/scene/Component.h"

// Bases for components of which one instance is wanted: `class PopupManager : public Singleton<PopupManager>`.
// `T` needs `ENGINE_COMPONENT`. A subclass that overrides `OnCreated` or `OnDestroyed` calls the base's.

namespace Framework {

/// What the singleton bases do whatever their type.
namespace Singletons {
Ref<Engine::Component> Find(const TypeInfo& type);
Ref<Engine::Component> CreateEmpty(const TypeInfo& type);
Ref<Engine::Component> CreateFromResource(const TypeInfo& type);
RoutineOf<Ref<Engine::Component>> CreateFromResourceAsync(const TypeInfo* type);
bool MayCreate();
/// Keeps `manager` across scenes, or throws "Duplicated manager" when another is registered.
void KeepOnlyManager(Engine::Component& manager, Ref<Engine::Component> registered);
} // namespace Singletons

/// Lives in a scene and goes with it.
template <class T, class Base = Engine::Component> class Singleton : public Base {
public:
    /// Searches the loaded scenes while none is registered. Empty when there is none.
    static Ref<T> Instance() {
        if (!_instance) SetInstance(Singletons::Find(RecordType<T>()));
        return _instance;
    }
    /// Whether one is registered. It neither searches nor creates, so it is safe while shutting down.
    static bool IsValid() { return static_cast<bool>(_instance); }

    /// Forgets the registered instance.
    static void Clear() { _instance = nullptr; }
    /// Destroys the registered instance's object at once.
    static void Reset() {
        if (_instance) Engine::DestroyNow(_instance->GetObject());
    }

    void OnDestroyed() override {
        Base::OnDestroyed();
        if (_instance == this) Clear();
    }

protected:
    static void SetInstance(Ref<Engine::Component> instance) {
        _instance = instance ? Ref<T>::FromHandle(instance.GetHandle()) : nullptr;
    }
    void BecomeManager() { Singletons::KeepOnlyManager(*this, _instance); }

private:
    /// Typed once, as it is set: a match reads some of these many times a step.
    static inline Ref<T> _instance;
};

/// Made on first use, on a new object named after the type, unless the program is quitting.
template <class T> class AutoCreateSingleton : public Singleton<T> {
public:
    static Ref<T> Instance() {
        Create();
        return Singleton<T>::Instance();
    }
    static void Create() {
        if (!Singleton<T>::Instance() && Singletons::MayCreate())
            Singleton<T>::SetInstance(Singletons::CreateEmpty(RecordType<T>()));
    }
};

/// Made on first use from the template whose `resource` is the type's full name ("App", "Vexlo.Region"), unless the
/// program is quitting. Without such a template there is no instance.
template <class T, class Base = Engine::Component> class AutoLoadSingleton : public Singleton<T, Base> {
public:
    static Ref<T> Instance() {
        Create();
        return Singleton<T, Base>::Instance();
    }
    static void Create() {
        if (!Singleton<T, Base>::Instance() && Singletons::MayCreate())
            Singleton<T, Base>::SetInstance(Singletons::CreateFromResource(RecordType<T>()));
    }
    /// Makes a copy whether or not an instance exists.
    static Routine CreateAsync() {
        if (const auto created = co_await Singletons::CreateFromResourceAsync(&RecordType<T>()))
            Singleton<T, Base>::SetInstance(created);
    }
};

/// Adds the rule of managers to a singleton: it outlives scenes, and a second one is refused.
template <class Base> class ManagerOf : public Base {
public:
    void OnCreated() override { this->BecomeManager(); }
};

template <class T> class Manager : public ManagerOf<Singleton<T>> {};
template <class T> class AutoCreateManager : public ManagerOf<AutoCreateSingleton<T>> {};
template <class T, class Base = Engine::Component> class AutoLoadManager
    : public ManagerOf<AutoLoadSingleton<T, Base>> {};

} // namespace Framework

namespace Vexlo {
using Framework::AutoCreateManager;
using Framework::AutoCreateSingleton;
using Framework::AutoLoadManager;
using Framework::AutoLoadSingleton;
using Framework::Manager;
using Framework::Singleton;
} // namespace Vexlo
