#pragma once
#include "base/Enum.h"
#include "engine/assets/DataAsset.h"
#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Engine {

/// `Smooth` passes through its keys without overshooting them, and starts and ends gently.
enum class KeyEase { Smooth, Linear, Step };
ENUM_NAMES(KeyEase, Smooth, Linear, Step)

/// One value over time.
struct AnimationTrack {
    DESCRIBED(AnimationTrack)

    struct Key {
        DESCRIBED(Key)

        float time = 0;
        Vector4 value;
        /// Per second; worked out on loading.
        Vector4 slope;
    };

    /// "." for the player's own object; else a name found at any depth below it, and optionally a path from there.
    std::string target;
    /// "position", "offset" (from the resting position), "rotation", "scale", "active" or "Component.member".
    std::string member;
    KeyEase ease = KeyEase::Smooth;
    /// In order of time; never empty.
    std::vector<Key> keys;

    Vector4 ValueAt(float time) const;
    /// The same value. `near` is the index of the key after the last time read, which a track played forward or
    /// held finds again without a search; it is kept up to date.
    Vector4 ValueAt(float time, size_t& near) const { return ValueAt(keys, ease, time, near); }
    /// The same, for a reader that keeps a track's keys and ease beside its own data instead of the track.
    static Vector4 ValueAt(std::span<const Key> keys, KeyEase ease, float time, size_t& near);

private:
    static Vector4 ValueBefore(std::span<const Key> keys, KeyEase ease, size_t next, float time);
};

/// Calls a method of that name on each component of the player's object that lists it under `METHODS`.
struct AnimationEvent {
    DESCRIBED(AnimationEvent)

    /// Seconds from the start of the clip.
    float at = 0;
    std::string call;
    /// Passed to a method that takes a string.
    std::string text;
};

/// Keyed motion of objects and of their components' members. See docs/models.md.
class AnimationClip final : public DataAsset {
    DESCRIBED(AnimationClip)

public:
    /// In seconds. Unless content gives it, the time of the last key or event.
    float Length() const { return _length; }
    bool Loops() const { return _loop; }
    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    /// In order of time.
    const std::vector<AnimationEvent>& Events() const { return _events; }
    /// Whether it may play where nothing receives its events.
    bool HasOptionalEvents() const { return _optionalEvents; }
    /// The time of the first event with exactly this text.
    std::optional<float> TimeOfEvent(std::string_view text) const;

    // `progress` counts passes through the clip: 1 is its end, 2.5 the middle of a loop's third pass.

    float TimeAt(float progress) const;
    /// Appends the events from `from` up to but not including `to`; the very end counts once it is reached.
    void CollectEvents(float from, float to, std::vector<AnimationEvent>& events) const;

    void OnEnabled() override;

private:
    float _length = 0;
    bool _loop = false;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
    bool _optionalEvents = false;
};

} // namespace Engine
