#pragma once
#include "engine/ui/Tweener.h"

namespace Engine {
class LayoutRect;
}

/// Animates how far a rectangle's edges lie inside its anchors. A side whose two values are equal is left alone.
class TweenPadding final : public Engine::Tweener {
    ENGINE_COMPONENT(TweenPadding)

public:
    struct Padding {
        DESCRIBED(Padding)
        float Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    Padding from, to;

    /// The object's rectangle, looked up again should it have gone.
    Engine::LayoutRect& cachedTransform();

    void OnCreated() override;

private:
    void OnUpdate(float factor, bool isFinished) override;

    Ref<Engine::LayoutRect> mRect;
};

/// Plays the tweeners under a toggle forward while it is on, and in reverse while it is off.
class ActiveTweens final : public Engine::Component {
    ENGINE_COMPONENT(ActiveTweens)

public:
    void OnCreated() override;
    void OnStarted() override;

private:
    void OnToggleChange(bool isOn);

    std::vector<Ref<Engine::Tweener>> _tweens;
};

/// Runs the tweeners of its object again whenever that is shown.
class ResetTweenOnEnable final : public Engine::Component {
    ENGINE_COMPONENT(ResetTweenOnEnable)

public:
    void OnEnabled() override;
};
