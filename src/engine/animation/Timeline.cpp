/*
 * Plays a list of cues against one clock. Advance moves the clock, collects the events passed and
 * decides whether to go on; Pose then lays the started clips over each other in list order and
 * applies the result.
 */
#include "engine/animation/Timeline.h"

#include "base/Fields.h"
#include "engine/animation/PoseMixer.h"

namespace Engine {

DESCRIBE(Timeline::Cue, FIELDS(at, clip))
DESCRIBE(Timeline, FIELDS(_cues))
DESCRIBE(TimelinePlayer, OPTIONAL(_timeline), FIELDS(_playOnEnable), METHODS(Play, Stop))

namespace {

float ProgressOf(const Timeline::Cue& cue, float time) {
    return (time - cue.at) / cue.clip->Length();
}

} // namespace

void TimelinePlayer::OnEnabled() {
    AnimationPlayer::OnEnabled();
    if (_playOnEnable) Play();
}

void TimelinePlayer::Stop() {
    _playing = false;
    _time = 0;
}

std::vector<Ref<AnimationClip>> TimelinePlayer::Clips() const {
    std::vector<Ref<AnimationClip>> clips;
    if (!_timeline) return clips;
    for (const Timeline::Cue& cue : _timeline->Cues()) clips.push_back(cue.clip);
    return clips;
}

void TimelinePlayer::Advance(float seconds, std::vector<AnimationEvent>& events) {
    // Kept apart from `_playing`, which the loop below may clear: the step that reaches the end
    // must still be posed.
    _moved = _playing && _timeline;
    if (!_moved) return;
    const float before = std::exchange(_time, _time + seconds);
    _playing = false;
    for (const Timeline::Cue& cue : _timeline->Cues()) {
        cue.clip->CollectEvents(std::max(ProgressOf(cue, before), 0.0f), ProgressOf(cue, _time), events);
        // A cue yet to start has negative progress, so gaps between cues don't end playback. An
        // empty timeline ends at once.
        if (ProgressOf(cue, _time) < 1) _playing = true;
    }
}

void TimelinePlayer::Pose() {
    if (!_moved) return;
    for (const Timeline::Cue& cue : _timeline->Cues()) {
        if (_time < cue.at) continue;
        Mixer().Add(GetObject(), *cue.clip, cue.clip->TimeAt(ProgressOf(cue, _time)), 1);
        Mixer().EndLayer(1);
    }
    Mixer().Apply();
}

} // namespace Engine
