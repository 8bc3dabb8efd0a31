#include "core/utils/SceneUtils.h"

#include "base/Log.h"
#include "engine/render/LineRenderer.h"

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

void DrawCross(Vector3 position, float size, Color color, float duration) {
    constexpr float lineWidth = 0.02f;
    const Ref<SceneObject> cross = SceneObject::Create("Cross");
    for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
        const Ref<LineRenderer> line = cross->AddComponent<LineRenderer>();
        line->SetPoints({position - axis * (size / 2), position + axis * (size / 2)});
        line->SetWidth(lineWidth);
        line->SetColor(color);
    }
    Destroy(cross, duration);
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
