#pragma once
#include "base/Enum.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Framework {

/// The full-screen image that fades between clear and black. A new fade ends the running one.
class ScreenOverlay final : public Engine::Component {
    ENGINE_COMPONENT(ScreenOverlay)

public:
    enum class DeltaTime { scaled, unscaled };

    Color GetColor() const;
    /// Also shows the image.
    void SetColor(Color color);

    RoutineHandle FadeToBlack() { return StartFade(Color::Clear, Color::Black); }
    /// Hides the image at its end.
    RoutineHandle FadeFromBlack() { return StartFade(Color::Black, Color::Clear); }
    bool IsFading() const { return _fade.IsRunning(); }
    /// Ends any fade and hides the image.
    void Clear();

    void OnCreated() override;

private:
    RoutineHandle StartFade(Color from, Color to);
    Routine Fade(Color from, Color to);

    float _fadeTime = 1;
    DeltaTime _deltaTime = DeltaTime::scaled;
    Ref<Engine::Image> _image;
    RoutineHandle _fade;
};
ENUM_NAMES(ScreenOverlay::DeltaTime, scaled, unscaled)

} // namespace Framework
