/*
 * Shows the hints of a tutorial match: a panel of text and step marks, a thumb that leads toward
 * something off screen, and practice targets that pulse until they are shot down. Callers push in
 * a message, a step or a target, and from then on the thumb and the targets update themselves each
 * frame. A target hears of its elimination from its health, leaves its explosion behind, and
 * passes the news on through its own event.
 */
#include "bots/tutorial/TutorialHints.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tweener.h"
#include "player/health/Health.h"
#include "presentation/shell/UiKit.h"
#include "presentation/shell/WorldToScreenHudItem.h"

#include <cmath>

using namespace Engine;

DESCRIBE(TutorialMessage::Step, OPTIONAL(_incomplete, _complete, _effect))
DESCRIBE(TutorialMessage, FIELDS(_message), OPTIONAL(_steps))
DESCRIBE(HelperThumb, FIELDS(_tweenPosition, _image, _touchMotion))
DESCRIBE(TutoritalShootTarget, FIELDS(_explosion, _renderer), OPTIONAL(_autoshoot, _snap, _helper, _red, _brighter))

namespace {

/// Pixels that the thumb slides toward a target off screen.
constexpr float ThumbReach = 200;
/// Pulses a second of an active target.
constexpr float PulseRate = 2;

} // namespace

void TutorialMessage::OnCreated() {
    for (const Step& step : _steps) {
        if (step._incomplete) step._incomplete->SetActive(true);
        if (step._complete) step._complete->SetActive(false);
    }
}

void TutorialMessage::SetMessage(const std::string& message) {
    _message->SetText(Text::ToUpper(message));
}

// Steps count from zero: with three steps, 2 marks the last and 3 does nothing. The effect is
// rewound first, so completing a step again replays it.
void TutorialMessage::CompleteStep(uint32_t step) {
    if (step >= _steps.size()) return;
    const Step& done = _steps[step];
    if (done._incomplete) done._incomplete->SetActive(false);
    if (done._complete) done._complete->SetActive(true);
    if (done._effect) {
        done._effect->ResetToBeginning();
        done._effect->PlayForward();
    }
}

// The camera that is main at this moment is kept until the next call or Stop. The animation list
// is replaced before the second object's are appended, so repeated calls do not pile up
// duplicates.
void HelperThumb::SetTarget(Ref<Collider> target) {
    _mainCamera = Camera::Main();
    _target = target;
    GetObject().SetActive(true);
    _touchMotion->GetObject().SetActive(true);
    _tweeners = _image->GetObject().GetComponents<Tweener>();
    for (const Ref<Tweener>& tweener : _touchMotion->GetObject().GetComponents<Tweener>()) _tweeners.push_back(tweener);
}

void HelperThumb::Stop() {
    _mainCamera = nullptr;
    _target = nullptr;
    _touchMotion->GetObject().SetActive(false);
    GetObject().SetActive(false);
}

void HelperThumb::ResetTweeners() {
    for (const Ref<Tweener>& tweener : _tweeners) {
        tweener->PlayForward();
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
}

void HelperThumb::OnFrame() {
    if (!_mainCamera || !_target) return;
    const SceneObject& camera = _mainCamera->GetObject();
    const Vector3 target = _target->GetObject().Position();
    const Vector3 onScreen = _mainCamera->WorldToScreen(target);
    const PixelRect pixels = _mainCamera->Pixels();
    const Vector3 direction = Vector3{onScreen.x - pixels.width, onScreen.y - pixels.height, 0}.Normalized();
    const float facing = Vector3::Dot(camera.Right(), (target - camera.Position()).Normalized());
    const float sign = onScreen.z < 0 && facing > 0 ? -1.0f : 1.0f;
    _tweenPosition->to = _tweenPosition->from + direction * (sign * ThumbReach);

    if (_mainCamera->Sees(_target->WorldBounds())) {
        _image->SetEnabled(false);
        _touchMotion->SetEnabled(false);
        return;
    }
    // The image's enabled flag remembers whether the thumb was hidden last frame, so the
    // animations restart only when it reappears. This test has to precede enabling the image.
    if (!_image->Enabled()) ResetTweeners();
    _image->SetEnabled(true);
    _touchMotion->SetEnabled(true);
}

// Looks the health up by itself, so it also works before OnStarted; an object without health
// counts as dead.
bool TutoritalShootTarget::IsAlive() {
    if (!_health) _health = GetComponent<Health>();
    return _health && _health->CurrentHealth() > 0;
}

void TutoritalShootTarget::Activate() {
    for (const Ref<SceneObject>& shown : {_autoshoot, _snap, _helper})
        if (shown) shown->SetActive(true);
    _startEffect = true;
    if (_collider) _collider->SetEnabled(true);
}

void TutoritalShootTarget::OnStarted() {
    _health = GetComponent<Health>();
    _collider = GetComponent<Collider>();
    _health->OnEliminated.Add(this, &TutoritalShootTarget::OnEliminated);
}

// The explosion is detached first, since deactivating this object would hide its children too.
// Listeners of EventKilled run last and find the target already inactive.
void TutoritalShootTarget::OnEliminated(Ref<SceneObject>, Ref<CollectibleItemData>) {
    if (const Ref<WorldToScreenHudItem> marker = _health->HudItem()) marker->Hide();
    _explosion->SetParent(nullptr, Keep::WorldPose);
    _explosion->SetActive(true);
    GetObject().SetActive(false);
    EventKilled.Raise();
}

void TutoritalShootTarget::OnFrame() {
    if (!_startEffect) return;
    // Maps the sine from -1..1 to 0..1. At two pulses a second a cycle takes 0.5 seconds: time 0
    // gives 0.5, 0.125 gives 1 and 0.375 gives 0.
    const float blend = (std::sin(Time::Now() * PulseRate * 2 * Math::Pi) + 1) / 2;
    _renderer->OwnMaterial()->SetColor("_EmissiveColor", Color::Lerp(_red, _brighter, blend));
}
