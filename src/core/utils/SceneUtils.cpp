#include "core/utils/SceneUtils.h"

#include "base/Log.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace Utils {

void ResetLocal(SceneObject& object) {
    object.SetLocalPose(Vector3::Zero, Quaternion());
    object.SetLocalScale(Vector3::One);
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Vector3 position, Quaternion rotation,
                             Ref<SceneObject> parent) {
    const Ref<SceneObject> copy = Engine::Instantiate(original, parent);
    copy->SetLocalPose(position, rotation);
    return copy;
}

Ref<SceneObject> Instantiate(Ref<SceneObject> original, Ref<SceneObject> parent) {
    const Ref<SceneObject> copy = Engine::Instantiate(original, parent);
    ResetLocal(*copy);
    return copy;
}

void LogError(const SceneObject& object, std::string_view message, const Component* component,
              std::string_view fieldName) {
    Log::Error("{}\nGame object: {}\nField name: {}{}", message, object.Path(), fieldName,
               component ? ", component " + component->Type().name : "");
}

Bounds GetBounds(const SceneObject& object, LayerMask layers) {
    std::optional<Bounds> bounds;
    for (const Ref<Renderer> renderer : object.GetComponentsInChildren<Renderer>()) {
        if (layers != LayerMask() && !layers.Contains(renderer->GetObject().Layer())) continue;
        if (bounds)
            bounds->Encapsulate(renderer->WorldBounds());
        else
            bounds = renderer->WorldBounds();
    }
    return bounds.value_or(Bounds{object.Position()});
}

} // namespace Utils
