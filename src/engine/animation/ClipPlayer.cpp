/*
 * Steps a single clip by a progress in which 1 is its full length, gathers the events passed on
 * the way, and poses after each step that moved.
 */
#include "engine/animation/ClipPlayer.h"

#include "base/Fields.h"
#include "engine/animation/PoseMixer.h"

namespace Engine {

DESCRIBE(ClipPlayer, FIELDS(_clip, _playOnEnable), METHODS(Play, Stop))

void ClipPlayer::OnEnabled() {
    AnimationPlayer::OnEnabled();
    if (_playOnEnable && !_playing) Play();
}

void ClipPlayer::Play() {
    _playing = static_cast<bool>(_clip);
    _progress = 0;
}

void ClipPlayer::Advance(float seconds, std::vector<AnimationEvent>& events) {
    // Remembered apart from `_playing`, which turns false on the last step although its pose must
    // still be applied.
    _moved = _playing;
    if (!_playing) return;
    // Half a second of a 2 second clip adds 0.25.
    const float before = std::exchange(_progress, _progress + seconds / _clip->Length());
    _clip->CollectEvents(before, _progress, events);
    _playing = _clip->Loops() || _progress < 1;
}

void ClipPlayer::Pose() {
    if (!_moved) return;
    Mixer().Add(GetObject(), *_clip, _clip->TimeAt(_progress), 1);
    Mixer().EndLayer(1);
    Mixer().Apply();
}

} // namespace Engine
