/*
 * Keeps a list of playing voices and drives the sound output from it. `Start` appends an entry and
 * asks the output for a channel; `Update` then advances its clock and fade, moves loops and sends
 * a fresh mix. Stopping sets a falling fade, and `RemoveEnded` gives the channel back and drops
 * the entry. An entry without a channel is timed and counted like the others.
 */
#include "engine/audio/Voices.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundListener.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Engine {
namespace {

/// Within this many metres a sound is the listener's own: at full volume, and from no side.
constexpr float CloseBy = 2;
/// The device runs a little behind the frames.
constexpr float DeviceLag = 0.1f;
/// A looping sound that is cut off clicks.
constexpr float ShortFade = 0.1f;

void UpdateVoices() {
    Voices::Get().Update(Time::UnscaledDelta());
}

/// In the listener's own axes.
Vector3 OffsetFromListener(Vector3 position) {
    const Ref<SoundListener> listener = SoundListener::Current();
    if (!listener) return Vector3::Zero;
    const SceneObject& ear = listener->GetObject();
    const Vector3 offset = ear.InverseTransformDirection(position - ear.Position());
    return offset.IsFinite() ? offset : Vector3::Zero;
}

} // namespace

ENGINE_SYSTEM(Sound, UpdateVoices)

Voices& Voices::Get() {
    static Voices voices;
    return voices;
}

// The old output's voices are stopped first, as their channel numbers mean nothing to the new one.
// Null selects the silent base, so `_output` is never null.
void Voices::SetOutput(std::unique_ptr<SoundOutput> output) {
    Stop([](const Voice&) { return true; });
    _output = output ? std::move(output) : std::make_unique<SoundOutput>();
}

void Voices::Start(Voice voice) {
    const AudioClip& clip = *voice.clip;
    Playing playing{.loops = clip.Loops() && !voice.oneShot, .secondsLeft = clip.Length() / voice.pitch + DeviceLag};
    if (voice.object) playing.position = voice.object->Position();
    // A running player would leave his own shot behind him.
    if (!playing.loops && OffsetFromListener(playing.position).Length() < CloseBy) voice.range = 0;
    if (voice.fadeInSeconds > 0) {
        playing.fade = 0;
        playing.fadeRate = 1 / voice.fadeInSeconds;
    }
    playing.voice = std::move(voice);

    const VoiceMix mix = playing.Mix();
    // A ranged one-shot with no gain at its start gets no channel, but stays listed until its time
    // is up. A fade-in also begins at gain 0; `fade > 0` keeps that from being taken for distance.
    const bool outOfEarshot = !playing.loops && playing.voice.range > 0 && mix.gain == 0 && playing.fade > 0;
    if (!outOfEarshot) playing.channel = _output->Start(clip, mix, playing.voice.pitch, playing.loops);
    _playing.push_back(std::move(playing));
}

int Voices::Count(const Predicate& matches) const {
    return static_cast<int>(std::ranges::count_if(
        _playing, [&](const Playing& playing) { return !playing.IsStopping() && matches(playing.voice); }));
}

// A voice that is already fading keeps its first fade, unless this stop is immediate.
void Voices::Stop(const Predicate& matches, float fadeSeconds) {
    for (Playing& playing : _playing)
        if (matches(playing.voice) && (!playing.IsStopping() || fadeSeconds <= 0)) playing.FadeOut(fadeSeconds);
    RemoveEnded();
}

void Voices::StopOldest(const Predicate& matches) {
    // Voices are listed in starting order, so the first match is the oldest.
    for (Playing& playing : _playing)
        if (!playing.IsStopping() && matches(playing.voice)) return playing.FadeOut(ShortFade);
}

void Voices::Update(float seconds) {
    for (Playing& playing : _playing) {
        playing.secondsLeft -= seconds;
        playing.fade = Math::Clamp01(playing.fade + playing.fadeRate * seconds);
        // A loop without an object, or whose object is gone, fades out where it last was.
        if (playing.loops && playing.voice.object)
            playing.position = playing.voice.object->Position();
        else if (playing.loops && !playing.IsStopping())
            playing.FadeOut(ShortFade);
        if (playing.channel != SoundOutput::NoChannel) _output->Update(playing.channel, playing.Mix());
    }
    RemoveEnded();
}

void Voices::RemoveEnded() {
    std::erase_if(_playing, [&](const Playing& playing) {
        if (!playing.HasEnded()) return false;
        if (playing.channel != SoundOutput::NoChannel) _output->Stop(playing.channel);
        return true;
    });
}

bool Voices::Playing::HasEnded() const {
    return !voice.clip || (IsStopping() && fade == 0) || (!loops && secondsLeft <= 0);
}

void Voices::Playing::FadeOut(float seconds) {
    // The rate is that of a fall from full, so a voice at half fade ends in half the time. Even
    // with 0 seconds the rate turns negative, since that marks the voice as stopping.
    if (seconds <= 0) fade = 0;
    fadeRate = seconds > 0 ? -1 / seconds : -1;
}

VoiceMix Voices::Playing::Mix() const {
    VoiceMix mix{.gain = voice.volume * fade * Sound::BusGain(voice.bus)};
    if (voice.source) mix.gain *= voice.source->Volume();

    const Vector3 offset = voice.range > 0 ? OffsetFromListener(position) : Vector3::Zero;
    if (offset.Length() > CloseBy) {
        // With a range of 10 and a distance of 6, nearness is 1 - 4/8 = 0.5 and the gain a
        // quarter. Ranges below 4 count as 4, so the span cannot shrink to nothing.
        const float nearness = 1 - Math::InverseLerp(CloseBy, std::max(voice.range, 2 * CloseBy), offset.Length());
        mix.gain *= nearness * nearness;
        mix.direction = offset.Normalized();
    }
    return mix;
}

} // namespace Engine
