/*
 * Per-frame motions, fades and timed switches for menu objects. The ping-pong pair works out its
 * state from the shared clock, while the others add up frame time or wait in routines. Start
 * positions, scales and alphas are captured once at start and serve as the base for later frames,
 * so changes made to them elsewhere are overwritten or ignored.
 */
#include "presentation/shell/MenuDecorations.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/ui/UiMesh.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(PingPong, FIELDS(_amplitude, _speed, _direction))
DESCRIBE(PingPongScale, FIELDS(_amplitude, _speed, _amplScale))
DESCRIBE(AnimatePlusAlpha, FIELDS(_delayRange, _alphaRange, _image, _curve), METHODS(SetDelay))
DESCRIBE(LerpPosition, FIELDS(_time, _curve, _from, _to, _target, _onFinish), METHODS(StartLerp))
DESCRIBE(LerpPositionNoTransform, FIELDS(_curve, _startPosition, _endPosition))
DESCRIBE(LookAtForTargets, FIELDS(_targets, _speed, _changeTargetEvery), METHODS(ChangeTarget))
DESCRIBE(WaitToActivate, FIELDS(_waitTime, _objectsToActivate))
DESCRIBE(UIFocus, FIELDS(_fadeSpeed), METHODS(Dismiss))
DESCRIBE(UISetFocus)
DESCRIBE(SetUpHighlightAnimation,
         FIELDS(_highlightAnimation, _direction, _color, _width, _cicleTime, _timeStep, _fadeOnBothSides),
         METHODS(RemoveAnimation))

namespace {

constexpr float FirstTargetChange = 2;

} // namespace

float PingPong::Triangle(float time) {
    // The phase repeats every 2 units: a time of 2.5 gives phase 0.5 and returns 0.5 on the way
    // up, while 3.25 gives 1.25 and returns 0.75 on the way down.
    const float phase = std::fmod(time, 2.0f);
    return phase <= 1 ? phase : 2 - phase;
}

void PingPong::OnStarted() {
    _startPos = GetObject().LocalPosition();
}

void PingPong::OnFrame() {
    // Measured from the start position each frame rather than added to the last one, so no error
    // builds up. Despite its name, _newDirection holds a position.
    _newDirection = _startPos + _direction * (_amplitude * Hermite(Triangle(Time::UnscaledNow() * _speed)));
    GetObject().SetLocalPosition(_newDirection);
}

void PingPongScale::OnStarted() {
    _startScale = GetObject().LocalScale();
}

void PingPongScale::OnFrame() {
    // The swing is added to the start scale per axis: with a start of 1, an _amplScale of 0.2 and
    // an amplitude of 1, that axis moves between 1 and 1.2.
    _newScale =
        _startScale + _amplScale * (_amplitude * PingPong::Hermite(PingPong::Triangle(Time::UnscaledNow() * _speed)));
    GetObject().SetLocalScale(_newScale);
}

void AnimatePlusAlpha::SetDelay() {
    _delay = Random::Range(_delayRange.Min, _delayRange.Max);
}

void AnimatePlusAlpha::OnFrame() {
    _timer += Time::Delta();
    if (!_animating) {
        if (_timer < _delay) return;
        // The flash begins on this frame, with this frame's time already spent.
        _animating = true;
        _timer = Time::Delta();
    }
    // The clamp keeps a curve that overshoots 0 to 1 from leaving the alpha range.
    const float alpha = std::lerp(_alphaRange.Min, _alphaRange.Max, std::clamp(_curve.Evaluate(_timer), 0.0f, 1.0f));
    _image->SetColor(Color::White.WithAlpha(alpha));
    // The flash lasts until the curve's last key. The alpha reached then stays on the image
    // through the next delay.
    if (_timer < _curve.EndTime()) return;
    _animating = false;
    _timer = 0;
    SetDelay();
}

void LerpPosition::StartLerp() {
    // Both ends are read once here, so moving _from or _to during the motion doesn't bend the
    // path.
    _fromPos = _from->Position();
    _toPos = _to->Position();
    StartRoutine(Lerp());
}

Routine LerpPosition::Lerp() {
    for (float elapsed = 0;;) {
        elapsed += Time::Delta();
        const float t = elapsed / _time;
        _target->SetPosition(Vector3::Lerp(_fromPos, _toPos, _curve.Evaluate(t)));
        co_await EndOfFrame{};
        // Tested after the frame has been shown, so the step that passes 1 is still drawn before
        // _onFinish is raised. With a _time of 1, that is the first frame past one second.
        if (t > 1) co_return _onFinish.Raise();
    }
}

void LerpPositionNoTransform::OnFrame() {
    _timer += Time::Delta();
    GetObject().SetLocalPosition(Vector3::Lerp(_startPosition, _endPosition, _curve.Evaluate(_timer)));
}

void LookAtForTargets::OnStarted() {
    // Until the first change the index stays 0, so the first target in the list is the one faced.
    CallRepeating(FirstTargetChange, _changeTargetEvery, &LookAtForTargets::ChangeTarget);
}

void LookAtForTargets::ChangeTarget() {
    if (!_targets.empty()) _index = Random::Range(0, static_cast<int>(_targets.size()));
}

void LookAtForTargets::OnFrame() {
    if (_index >= std::ssize(_targets) || !_targets[_index]) return;
    SceneObject& self = GetObject();
    const Quaternion towards = Quaternion::LookRotation(_targets[_index]->Position() - self.Position());
    // Turns by a share of the angle that is left, so the motion slows as it closes in: at speed 1,
    // a frame of 0.02 seconds covers 2% of it.
    self.SetRotation(Quaternion::Slerp(self.Rotation(), towards, _speed * Time::Delta()));
}

void WaitToActivate::OnCreated() {
    for (const Ref<SceneObject> object : _objectsToActivate) SetShown(object, false);
}

Routine WaitToActivate::Activate() {
    co_await Seconds{_waitTime};
    for (const Ref<SceneObject> object : _objectsToActivate) SetShown(object, true);
}

void UIFocus::OnStarted() {
    _image = GetObject().GetComponentInChildren<Image>(Inactive::Include);
    if (!_image) return;
    // The alpha set in the scene becomes the peak of the fade-in, so it must be read before the
    // image is made transparent.
    _originalAlpha = _image->GetColor().a;
    _image->SetAlpha(0);
}

void UIFocus::SetFocus(Vector3 position) {
    if (!_image) return;
    // Shown first: a rectangle that wakes up settles at its anchors and would undo the move.
    _image->GetObject().SetActive(true);
    _image->GetObject().SetPosition(position);
    _currentAlpha = 0;
    fadeDirection = 1;
}

void UIFocus::OnFrame() {
    if (!_image || fadeDirection == 0) return;
    _currentAlpha += Time::Delta() * _fadeSpeed * static_cast<float>(fadeDirection);
    // At the default speed of 4, a marker with a full alpha of 1 takes a quarter of a second to
    // appear.
    if (fadeDirection > 0 && _currentAlpha > _originalAlpha) {
        _currentAlpha = _originalAlpha;
        fadeDirection = 0;
    } else if (fadeDirection < 0 && _currentAlpha <= 0) {
        _currentAlpha = 0;
        fadeDirection = 0;
        // Switched off only once the fade-out has ended, or the fade would not be seen.
        _image->GetObject().SetActive(false);
    }
    _image->SetAlpha(_currentAlpha);
}

Routine UISetFocus::WaitTwoFrames() {
    co_await NextFrame{};
    co_await NextFrame{};
}

void SetUpHighlightAnimation::Init() {
    _graphic = GetComponent<Graphic>();
    if (!_graphic || !_highlightAnimation) return;
    // The settings go into a clone, so other users of the same material keep theirs. This
    // component owns the clone, which has to live as long as the graphic draws with it.
    _copy = _highlightAnimation->Clone();
    // The third component carries the both-sides switch: -1 when on, 0 when off.
    _copy->SetVector("_Direction", {_direction.x, _direction.y, _fadeOnBothSides ? -1.0f : 0.0f, 0});
    _copy->SetColor("_Color", _color);
    _copy->SetFloat("_Width", _width);
    _copy->SetFloat("_CicleTime", _cicleTime);
    _copy->SetFloat("_TimeStep", _timeStep);
    _graphic->SetMaterial(*_copy);
}

void SetUpHighlightAnimation::RemoveAnimation() {
    if (_graphic) _graphic->SetMaterial(nullptr);
}
