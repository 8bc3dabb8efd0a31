#pragma once
#include "core/utils/Chance.h"
#include "engine/math/Curve.h"
#include "engine/scene/SceneEvent.h"
#include "engine/ui/Graphic.h"
#include "presentation/shell/UiTypes.h"

// Small motions and flashes that menu objects carry, each set up in the scene.

/// Rises and falls along a direction, smoothly, in step with every other of the same speed.
class PingPong final : public Engine::Component {
    ENGINE_COMPONENT(PingPong)

public:
    static float Hermite(float t) { return t * t * (3 - 2 * t); }
    /// 0 to 1 over one unit of time, and back over the next.
    static float Triangle(float time);

    void OnStarted() override;
    void OnFrame() override;

private:
    float _amplitude = 1, _speed = 1;
    Vector3 _direction, _newDirection, _startPos;
};

/// The same on its object's scale.
class PingPongScale final : public Engine::Component {
    ENGINE_COMPONENT(PingPongScale)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    float _amplitude = 1, _speed = 1;
    Vector3 _amplScale, _newScale, _startScale;
};

/// Flashes an image along a curve, at random intervals.
class AnimatePlusAlpha final : public Engine::Component {
    ENGINE_COMPONENT(AnimatePlusAlpha)

public:
    void SetDelay();
    void OnStarted() override { SetDelay(); }
    void OnFrame() override;

private:
    Utils::Range _delayRange, _alphaRange;
    Ref<Engine::Image> _image;
    Curve _curve = Curve::Linear();
    float _timer = 0, _delay = 0;
    bool _animating = false;
};

/// On request, carries a target from one place to another along a curve, then says so.
class LerpPosition final : public Engine::Component {
    ENGINE_COMPONENT(LerpPosition)

public:
    SceneEvent<> _onFinish;

    void StartLerp();

private:
    Routine Lerp();

    float _time = 1;
    Curve _curve = Curve::Linear();
    Ref<Engine::SceneObject> _from, _to, _target;
    Vector3 _fromPos, _toPos;
};

/// Moves between two local positions along a curve over time, for ever.
class LerpPositionNoTransform final : public Engine::Component {
    ENGINE_COMPONENT(LerpPositionNoTransform)

public:
    void OnFrame() override;

private:
    Curve _curve = Curve::Linear();
    Vector3 _startPosition, _endPosition;
    float _timer = 0;
};

/// Turns smoothly towards one of several targets, picking another at random now and then.
class LookAtForTargets final : public Engine::Component {
    ENGINE_COMPONENT(LookAtForTargets)

public:
    void ChangeTarget();
    void OnStarted() override;
    void OnFrame() override;

private:
    std::vector<Ref<Engine::SceneObject>> _targets;
    float _speed = 1, _changeTargetEvery = 2;
    int _index = 0;
};

/// Keeps objects inactive until a while after its first frame.
class WaitToActivate final : public Engine::Component {
    ENGINE_COMPONENT(WaitToActivate)

public:
    void OnCreated() override;
    void OnStarted() override { StartRoutine(Activate()); }

private:
    Routine Activate();

    float _waitTime = 1;
    std::vector<Ref<Engine::SceneObject>> _objectsToActivate;
};

/// A marker that fades in where it is put and out when dismissed.
class UIFocus final : public Engine::Component {
    ENGINE_COMPONENT(UIFocus)

public:
    void SetFocus(Vector3 position);
    void Dismiss() { fadeDirection = -1; }
    void OnStarted() override;
    void OnFrame() override;

    int fadeDirection = 0;

private:
    float _fadeSpeed = 4;
    Ref<Engine::Image> _image;
    float _originalAlpha = 1, _currentAlpha = 0;
    bool _isOn = false;
};

/// Waits two frames after each enable, for a field that takes the focus then.
class UISetFocus final : public Engine::Component {
    ENGINE_COMPONENT(UISetFocus)

public:
    void OnEnabled() override { StartRoutine(WaitTwoFrames()); }

private:
    Routine WaitTwoFrames();
};

/// Gives a graphic its own copy of a material that sweeps a band of light across it, with these settings.
class SetUpHighlightAnimation final : public Engine::MeshModifier {
    ENGINE_COMPONENT(SetUpHighlightAnimation)

public:
    void Init();
    void RemoveAnimation();
    /// The band runs over the second texture coordinates, which already span the graphic from 0 to 1.
    void ModifyMesh(std::span<Engine::UiVertex>) override {}
    void OnStarted() override { Init(); }

private:
    Ref<Engine::Material> _highlightAnimation;
    Vector2 _direction{1, 0};
    Color _color = Color::White;
    float _width = 0.1f, _cicleTime = 0.5f, _timeStep = 2;
    bool _fadeOnBothSides = false;
    Ref<Engine::Graphic> _graphic;
    std::unique_ptr<Engine::Material> _copy;
};
