#pragma once
#include "engine/scene/Component.h"

namespace Engine {

/// The ear: the one enabled last hears. Without any, every sound is heard as if it were close.
class SoundListener : public Component {
    ENGINE_COMPONENT(SoundListener)

public:
    static Ref<SoundListener> Current();

    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace Engine
