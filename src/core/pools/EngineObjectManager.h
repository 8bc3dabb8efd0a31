#pragma once
#include "engine/scene/SceneObject.h"

namespace Framework {

/// Makes and gets rid of objects: the engine itself, or a pool. Given a component, `Instantiate` copies its object and
/// returns the copy's component.
class IEngineObjectManager {
public:
    template <class T> Ref<T> Instantiate(Ref<T> original) { return Copy(original, {}).template As<T>(); }
    template <class T> Ref<T> Instantiate(Ref<T> original, Vector3 position, Quaternion rotation) {
        return Copy(original, {.position = position, .rotation = rotation}).template As<T>();
    }
    /// After `delay` scaled seconds.
    virtual void Destroy(Ref<Engine::Object> object, float delay = 0) = 0;
    virtual void DestroyImmediate(Ref<Engine::Object> object) = 0;

protected:
    ~IEngineObjectManager() = default;
    virtual Ref<Engine::Object> Copy(Ref<Engine::Object> original, Engine::Placement placement) = 0;
};

class DefaultEngineObjectManager final : public IEngineObjectManager {
public:
    void Destroy(Ref<Engine::Object> object, float delay = 0) override { Engine::Destroy(object, delay); }
    void DestroyImmediate(Ref<Engine::Object> object) override { Engine::DestroyNow(object); }

private:
    Ref<Engine::Object> Copy(Ref<Engine::Object> original, Engine::Placement placement) override {
        return Engine::Instantiate(original, placement);
    }
};

namespace EngineObjectManager {
inline DefaultEngineObjectManager Default;
}

} // namespace Framework
