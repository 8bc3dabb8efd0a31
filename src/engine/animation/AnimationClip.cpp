/*
 * Prepares a clip's tracks and events for playback and samples them. `OnEnabled` has to run first:
 * it sorts the events, settles the length and works out the key slopes that the other methods rely
 * on. Sampling a track finds the first key after the time and blends from the key before it, while
 * the clip's own methods turn progress into seconds and gather the events passed on the way.
 */
#include "engine/animation/AnimationClip.h"

#include "base/Fields.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

// `slope` is not listed, as it is derived from the other two by `WorkOutSlopes`.
DESCRIBE(AnimationTrack::Key, FIELDS(time, value))
DESCRIBE(AnimationTrack, FIELDS(target, member, ease, keys))
DESCRIBE(AnimationEvent, FIELDS(at, call, text))
DESCRIBE(AnimationClip, FIELDS(_length, _loop, _tracks, _events, _optionalEvents))

namespace {

using Key = AnimationTrack::Key;

/// A clip that is only a pose still needs a length to measure progress by.
constexpr float PoseLength = 1;

Vector4 SlopeBetween(const Key& from, const Key& to) {
    return (to.value - from.value) * (1 / (to.time - from.time));
}

/// Flat where the value turns back, else the harmonic mean: the curve then stays between its keys.
Vector4 JoinSlopes(Vector4 before, Vector4 after) {
    // Each component is joined on its own: slopes 1 and 3 give 2 * 1 * 3 / 4 = 1.5. The sign test
    // also keeps two zero slopes from dividing by zero.
    Vector4 slope;
    for (int i = 0; i < 4; ++i) {
        if (before[i] * after[i] > 0) slope[i] = 2 * before[i] * after[i] / (before[i] + after[i]);
    }
    return slope;
}

void WorkOutSlopes(std::vector<Key>& keys, bool loop) {
    if (keys.size() < 2) return;
    const size_t last = keys.size() - 1;
    for (size_t i = 1; i < last; ++i)
        keys[i].slope = JoinSlopes(SlopeBetween(keys[i - 1], keys[i]), SlopeBetween(keys[i], keys[i + 1]));
    // The first and last key are the same moment of a loop, so they share one slope and the seam
    // shows no kink. Without a loop both keep their initial slope.
    if (loop)
        keys[0].slope = keys[last].slope =
            JoinSlopes(SlopeBetween(keys[last - 1], keys[last]), SlopeBetween(keys[0], keys[1]));
}

} // namespace

Vector4 AnimationTrack::ValueAt(float time) const {
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time) - keys.begin();
    return ValueBefore(keys, ease, static_cast<size_t>(next), time);
}

Vector4 AnimationTrack::ValueAt(std::span<const Key> keys, KeyEase ease, float time, size_t& near) {
    // The key after `time` is the first whose time is greater, as the search finds it.
    const auto isNext = [&](size_t next) {
        // Uses the same "less than" as `upper_bound`, so both agree on a time that equals a key's.
        // The size test comes first because `near` may be past the end.
        return next <= keys.size() && (next == 0 || !(time < keys[next - 1].time)) &&
               (next == keys.size() || time < keys[next].time);
    };
    // Tries the remembered key, then the one after it, and searches only if both fail. With keys
    // at 0, 1 and 2, going from 0.9 to 1.1 moves `near` from 1 to 2.
    if (!isNext(near) && !isNext(++near))
        near = static_cast<size_t>(std::ranges::upper_bound(keys, time, {}, &Key::time) - keys.begin());
    return ValueBefore(keys, ease, near, time);
}

/// `next` is the index of the first key after `time`.
Vector4 AnimationTrack::ValueBefore(std::span<const Key> keys, KeyEase ease, size_t next, float time) {
    if (keys.empty()) throw std::out_of_range("An animation track has no keys");
    if (next == 0) return keys[0].value;
    const Key& from = keys[next - 1];
    if (next == keys.size() || ease == KeyEase::Step) return from.value;

    const Key& to = keys[next];
    const float span = to.time - from.time;
    // From 0 up to but not including 1, as `from` is at or before `time` and `to` is after it; the
    // span is therefore never zero.
    const float t = (time - from.time) / span;
    const Vector4 change = to.value - from.value;
    if (ease == KeyEase::Linear) return from.value + change * t;
    // A cubic Hermite curve. Slopes are per second, hence the factor `span`; with both flat, a
    // change of 10 has reached 5 at t = 0.5 and about 1.56 at t = 0.25.
    const Vector4 bend = from.slope * (1 - t) - to.slope * t;
    return from.value + change * (t * t * (3 - 2 * t)) + bend * (span * t * (1 - t));
}

void AnimationClip::OnEnabled() {
    // Comes first because the length below takes the last event as the latest.
    std::ranges::sort(_events, {}, &AnimationEvent::at);
    if (_length <= 0) {
        for (const AnimationTrack& track : _tracks)
            _length = std::max(_length, track.keys.at(track.keys.size() - 1).time);
        if (!_events.empty()) _length = std::max(_length, _events.back().at);
        if (_length <= 0) _length = PoseLength;
    }
    for (AnimationTrack& track : _tracks) {
        // Closes the loop with the first value at the clip's end: keys at 0 and 0.8 in a clip of
        // length 1 gain one at 1. This needs the final length and must precede the slopes.
        if (_loop && track.keys.size() > 1 && track.keys.back().time < _length)
            track.keys.push_back({_length, track.keys.front().value});
        WorkOutSlopes(track.keys, _loop);
    }
}

std::optional<float> AnimationClip::TimeOfEvent(std::string_view text) const {
    const auto event = std::ranges::find(_events, text, &AnimationEvent::text);
    return event == _events.end() ? std::nullopt : std::optional(event->at);
}

float AnimationClip::TimeAt(float progress) const {
    // In a loop 2.5 gives half the length and -0.25 three quarters of it; otherwise progress stays
    // between 0 and 1.
    return _length * (_loop ? progress - std::floor(progress) : Math::Clamp01(progress));
}

void AnimationClip::CollectEvents(float from, float to, std::vector<AnimationEvent>& events) const {
    // The negated test also turns away NaN, and an infinite end could not be floored to a pass.
    if (_events.empty() || !(to > from) || !std::isfinite(to)) return;
    const int firstPass = _loop ? Math::FloorToInt(from) : 0;
    const int lastPass = _loop ? Math::FloorToInt(to) : 0;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : _events) {
            const float moment = static_cast<float>(pass) + std::min(event.at / _length, 1.0f);
            // Ranges that share a border report an event once. One at the very end is due on
            // arrival: 0.9 to 1 includes it, 1 to 1.1 does not.
            const bool due = event.at >= _length ? from < moment && moment <= to : from <= moment && moment < to;
            if (due) events.push_back(event);
        }
    }
}

} // namespace Engine
