#pragma once
#include "engine/scene/Component.h"

class TouchDrag;
namespace Engine {
class Label;
class Slider;
} // namespace Engine

/// The setting of the aim's sensitivity. Bind the slider's `onChanged` to `SetDragFactor`; it is stored when the match
/// ends. Without a `touchDrag` it finds the one of the match.
class DragFactor final : public Engine::Component {
    ENGINE_COMPONENT(DragFactor)

public:
    void SetDragFactor(float factor);

    void OnStarted() override;
    void OnDestroyed() override;

private:
    Ref<Engine::Slider> _slider;
    Ref<Engine::Label> _factorText;
    Ref<TouchDrag> _touchDrag;
};
