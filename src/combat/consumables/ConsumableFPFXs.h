#pragma once
#include "engine/scene/Component.h"

/// The effects that the HUD lays over the first-person view.
class ConsumableFPFXs final : public Engine::Component {
    ENGINE_COMPONENT(ConsumableFPFXs)

public:
    enum class ConsumableFPFXType { Shield, Healing, SpeedBoost, Burning, FlagHolder };

    void SetConsumableFX(ConsumableFPFXType fxType, bool activate);

private:
    Ref<Engine::SceneObject> _shield, _healing, _speed, _burning, _holdingFlag;
};
