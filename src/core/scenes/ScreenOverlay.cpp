#include "core/scenes/ScreenOverlay.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"

namespace Framework {
namespace {

/// The first frames of a new scene are slow, and would swallow the fade.
constexpr int DelayFrames = 6;

} // namespace

DESCRIBE(ScreenOverlay, FIELDS(_fadeTime, _deltaTime))

void ScreenOverlay::OnCreated() {
    _image = GetComponent<Engine::Image>();
    Clear();
}

Color ScreenOverlay::GetColor() const {
    return _image->GetColor();
}

void ScreenOverlay::SetColor(Color color) {
    _image->SetColor(color);
    _image->SetEnabled(true);
}

void ScreenOverlay::Clear() {
    StopAllRoutines();
    if (!_image) return;
    _image->SetColor(Color::Clear);
    _image->SetEnabled(false);
}

RoutineHandle ScreenOverlay::StartFade(Color from, Color to) {
    _image->SetEnabled(true);
    StopAllRoutines();
    return _fade = StartRoutine(Fade(from, to));
}

Routine ScreenOverlay::Fade(Color from, Color to) {
    for (int frame = 0; frame < DelayFrames; ++frame) co_await EndOfFrame{};
    for (float elapsed = 0; elapsed < _fadeTime;) {
        _image->SetColor(Color::Lerp(from, to, elapsed / _fadeTime));
        elapsed += _deltaTime == DeltaTime::scaled ? Engine::Time::Delta() : Engine::Time::UnscaledDelta();
        co_await NextFrame{};
    }
    _image->SetColor(to);
    _image->SetEnabled(to != Color::Clear);
}

} // namespace Framework
