#include "combat/Spawning.h"

#include "core/utils/SceneUtils.h"
#include "engine/scene/Component.h"

using namespace Engine;

namespace {
constexpr float EffectSeconds = 3;
}

Ref<SceneObject> Spawning::HiddenView(Ref<SceneObject> view, Ref<SceneObject> parent) {
    const Ref<SceneObject> copy = Instantiate(view);
    copy->SetActive(false);
    copy->SetParent(parent);
    Utils::ResetLocal(*copy);
    return copy;
}

void Spawning::Retire(Ref<Component> component) {
    if (!component) return;
    component->GetObject().SetActive(false);
    Destroy(component->GetObject());
}

void Spawning::Effect(Ref<SceneObject> effect, Vector3 position) {
    Destroy(Instantiate(effect, position, Quaternion::Identity), EffectSeconds);
}
