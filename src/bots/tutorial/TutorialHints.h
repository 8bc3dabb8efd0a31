#pragma once
#include "base/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class CollectibleItemData;
class Health;
namespace Engine {
class Camera;
class Collider;
class Image;
class Label;
class Renderer;
class TweenPosition;
class Tweener;
} // namespace Engine

/// The message panel of a tutorial match: one upper-cased text over a row of step marks that turn complete in turn.
class TutorialMessage final : public Engine::Component {
    ENGINE_COMPONENT(TutorialMessage)

public:
    struct Step {
        DESCRIBED(Step)

        Ref<Engine::SceneObject> _incomplete, _complete;
        /// Played once when the step completes.
        Ref<Engine::Tweener> _effect;
    };

    void SetMessage(const std::string& message);
    /// Steps past the last are ignored.
    void CompleteStep(uint32_t step);

    void OnCreated() override;

private:
    std::vector<Step> _steps;
    Ref<Engine::Label> _message;
};

/// A thumb on the overlay that slides toward a target in the world while the target is off screen, and hides while
/// it is in view.
class HelperThumb final : public Engine::Component {
    ENGINE_COMPONENT(HelperThumb)

public:
    void SetTarget(Ref<Engine::Collider> target);
    void Stop();
    /// Restarts every animation of the thumb from its start.
    void ResetTweeners();

    void OnFrame() override;

private:
    Ref<Engine::TweenPosition> _tweenPosition;
    Ref<Engine::Image> _image, _touchMotion;
    Ref<Engine::Camera> _mainCamera;
    Ref<Engine::Collider> _target;
    std::vector<Ref<Engine::Tweener>> _tweeners;
};

/// A practice target with health: once activated it pulses, and when shot down it bursts, vanishes and says so.
class TutoritalShootTarget final : public Engine::Component {
    ENGINE_COMPONENT(TutoritalShootTarget)

public:
    Event<> EventKilled;

    bool IsAlive();
    void Activate();

    void OnStarted() override;
    void OnFrame() override;

private:
    void OnEliminated(Ref<Engine::SceneObject> killer, Ref<CollectibleItemData> weapon);

    Ref<Engine::SceneObject> _explosion;
    Ref<Engine::SceneObject> _autoshoot, _snap, _helper;
    Ref<Engine::Renderer> _renderer;
    Color _red = Color::Red, _brighter = Color::White;
    Ref<Health> _health;
    bool _startEffect = false;
    Ref<Engine::Collider> _collider;
};
