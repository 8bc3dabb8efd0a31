#pragma once
#include "engine/scene/Component.h"

namespace Engine {

/// Marks an object that events are posted on. Destroying it ends the object's looping sounds.
class SoundEmitter : public Component {
    ENGINE_COMPONENT(SoundEmitter)

public:
    void OnDestroyed() override;
};

} // namespace Engine
