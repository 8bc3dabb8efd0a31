/*
 * Renders a sound recipe into 16-bit samples. `Synthesise` checks the recipe, expands each layer
 * into strikes and adds them all into one float buffer, on which drive, room, fade-out and the
 * final scaling then work in place. The helpers rely on `Check` having run: they divide by lengths
 * and resonances and index lists without testing them again. All strikes draw from one random
 * generator, so adding or reordering noisy layers changes the noise of those after them.
 */
#include "engine/audio/pack/Synthesiser.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/pack/SoundRecipe.h"

#include <algorithm>
#include <fmt/core.h>
#include <numbers>
#include <random>
#include <sstream>

namespace Engine {
namespace {

using Samples = std::vector<float>;

constexpr float Rate = AudioClip::SampleRate;
constexpr float Pi = std::numbers::pi_v<float>;
constexpr float LongestSeconds = 120;
constexpr float HighestPeak = 0.95f;
/// A sustained layer of a loop overlaps its own start by this long.
constexpr float SeamSeconds = 0.25f;
constexpr float FadeOutSeconds = 0.02f;

// Rounds to the nearest sample; a negative time counts as 0.
size_t SampleCount(float seconds) {
    return static_cast<size_t>(std::lround(std::max(seconds, 0.f) * Rate));
}

/// One sounding of a layer.
struct Strike {
    float at;
    float length;
    std::vector<float> pitch;
};

float NoteFrequency(const std::string& note) {
    // A letter's index in this string is its semitone above C: D is 2, F is 5, B is 11. The gaps
    // stand for the sharps.
    constexpr std::string_view Scale = "C D EF G A B";
    constexpr int ConcertA = 4 * 12 + 9;
    const size_t letter = note.empty() ? Scale.npos : Scale.find(note.front());
    const int accidental = note.size() == 3 ? (note[1] == '#') - (note[1] == 'b') : 0;
    // Without a valid accidental the note must have two characters, so "Cx4" fails on its length.
    if (letter == Scale.npos || note.size() != (accidental ? 3u : 2u) || !std::isdigit(note.back()))
        throw Error(ErrorKind::Argument, fmt::format("\"{}\" is not a note such as C4, F#3 or Bb5", note));
    // C5 gives 5 * 12 + 0 = 60, three semitones above A4 at 57, so 440 * 2^(3/12), about 523 Hz.
    const int semitone = (note.back() - '0') * 12 + static_cast<int>(letter) + accidental;
    return 440 * std::exp2((semitone - ConcertA) / 12.f);
}

// With `every` 0.5, "C4 E4+G4 - ." gives C4 at 0 for 0.5 s, and E4 and G4 at 0.5 for 1 s each. The
// rest fills the step at 1.5, and a second round starts at 2.
std::vector<Strike> TuneOf(const SoundLayer& layer) {
    if (layer.every <= 0) throw Error(ErrorKind::Argument, "notes need `every`, the seconds of a step");
    std::vector<Strike> strikes;
    float time = layer.at;
    for (int round = 0; round < layer.repeat; ++round) {
        std::istringstream steps(layer.notes);
        // `held` is the first strike of the latest step. Starting it at the end of the list means
        // that a hold which opens a round lengthens nothing.
        size_t held = strikes.size();
        for (std::string step; steps >> step; time += layer.every) {
            if (step == "-") {
                for (size_t i = held; i < strikes.size(); ++i) strikes[i].length += layer.every;
                continue;
            }
            // Moved for a rest too, so a hold after a rest does not revive the note before it.
            held = strikes.size();
            if (step == ".") continue;
            std::istringstream chord(step);
            for (std::string note; std::getline(chord, note, '+');)
                strikes.push_back({time, layer.length > 0 ? layer.length : layer.every, {NoteFrequency(note)}});
        }
    }
    return strikes;
}

bool IsSeamless(const SoundLayer& layer, const SoundRecipe& recipe) {
    return recipe.loop && layer.length == 0 && layer.decay == 0 && layer.notes.empty();
}

std::vector<Strike> StrikesOf(const SoundLayer& layer, const SoundRecipe& recipe) {
    if (!layer.notes.empty()) return TuneOf(layer);
    // A seamless layer is one strike over the whole loop; its `at`, `repeat` and `every` are
    // ignored.
    if (IsSeamless(layer, recipe)) return {{0, recipe.seconds, layer.pitch}};
    const float length = layer.length > 0 ? layer.length : recipe.seconds - layer.at;
    std::vector<Strike> strikes;
    // A negative `repeat` would turn into a huge size here; as 0 it just yields no strikes.
    strikes.reserve(std::max(layer.repeat, 0));
    for (int i = 0; i < layer.repeat; ++i) strikes.push_back({layer.at + i * layer.every, length, layer.pitch});
    return strikes;
}

/// Glides by ratio, as the ear hears it.
float Glide(const std::vector<float>& frequencies, float progress) {
    if (frequencies.size() == 1) return frequencies.front();
    // Progress passes 1 during a release, which then holds the last frequency.
    const float position = std::min(progress, 1.f) * (frequencies.size() - 1);
    // The cap lets the very end use the last pair. For {200, 800}, progress 0.5 gives 200 * 4^0.5
    // = 400, not 500.
    const size_t index = std::min(static_cast<size_t>(position), frequencies.size() - 2);
    return frequencies[index] * std::pow(frequencies[index + 1] / frequencies[index], position - index);
}

class Oscillator {
public:
    Oscillator(Waveform wave, std::minstd_rand& chance) : _wave(wave), _chance(chance) {}

    float Next(float frequency) {
        const float step = frequency / Rate;
        const float phase = static_cast<float>(_phase);
        _phase = std::fmod(_phase + step, 1.0);
        switch (_wave) {
        case Waveform::Sine: return std::sin(2 * Pi * phase);
        // The quarter-cycle shift makes it start at 0 and rise, as the sine does: 1 at phase 0.25
        // and -1 at 0.75.
        case Waveform::Triangle: return 1 - 4 * std::abs(std::fmod(phase + 0.25f, 1.f) - 0.5f);
        // Two saws half a cycle apart: their ramps cancel and leave a level of -1 in the first
        // half and 1 in the second.
        case Waveform::Square: return Saw(phase, step) - Saw(std::fmod(phase + 0.5f, 1.f), step);
        case Waveform::Saw: return Saw(phase, step);
        case Waveform::Noise: return Noise();
        // Here the step is the chance of a pop at each sample, so a pitch of 20 averages 20 pops a
        // second.
        case Waveform::Crackle: return Crackle(step);
        }
        return 0;
    }

private:
    /// With its edge rounded over one sample, or high notes would alias.
    static float Saw(float phase, float step) {
        const auto square = [](float value) { return value * value; };
        const float ramp = 2 * phase - 1;
        // The corrections bring both sides of the jump to 0: -1 + 1 at phase 0, and 1 - 1 as the
        // phase nears 1.
        if (phase < step) return ramp + square(1 - phase / step);
        if (phase > 1 - step) return ramp - square(1 - (1 - phase) / step);
        return ramp;
    }

    float Uniform() { return static_cast<float>(_chance()) / static_cast<float>(std::minstd_rand::max()); }
    float Noise() { return 2 * Uniform() - 1; }

    float Crackle(float popChance) {
        constexpr float PopDecay = 0.99f;
        _pop = Uniform() < popChance ? Uniform() : _pop * PopDecay;
        return _pop * Noise();
    }

    Waveform _wave;
    std::minstd_rand& _chance;
    double _phase = 0;
    float _pop = 0;
};

/// A two-pole state-variable filter, which stays stable while its cut-off moves.
class Filter {
public:
    struct Output {
        float low, band, high;
    };

    Output Next(float input, float cutOff, float resonance) {
        // The tangent runs off to infinity at half the sample rate, so the cut-off stops just
        // short of it.
        const float gain = std::tan(Pi * std::min(cutOff / Rate, 0.49f));
        const float damping = 1 / resonance;
        // Solved from both stored states at once, so the feedback has no delay of a sample. The
        // states may be advanced only after all three outputs are known.
        const float high = (input - (gain + damping) * _band - _low) / (1 + gain * (gain + damping));
        const float band = gain * high + _band;
        const float low = gain * band + _low;
        _band = gain * high + band;
        _low = gain * band + low;
        return {low, band, high};
    }

private:
    float _band = 0;
    float _low = 0;
};

float Envelope(const SoundLayer& layer, float time, float length) {
    float level = time < layer.attack ? time / layer.attack : 1;
    if (layer.decay > 0 && time > layer.attack) level *= std::exp((layer.attack - time) / layer.decay);
    if (time > length) level *= 1 - (time - length) / layer.release;
    return level;
}

float SeamEnvelope(const SoundLayer& layer, float time, float length) {
    // A 2-second loop plays for 2.25 s, and its tail lands on its start. At 0.1 s the start is at
    // 0.4 and the tail, at 2.1 s, is at 0.6, which add up to 1.
    const float level = std::clamp(std::min(time, length + SeamSeconds - time) / SeamSeconds, 0.f, 1.f);
    // Two stretches of noise add up in power, two of a tone in level.
    return layer.wave == Waveform::Noise || layer.wave == Waveform::Crackle ? std::sqrt(level) : level;
}

void AddStrike(Samples& mix, const SoundRecipe& recipe, const SoundLayer& layer, const Strike& strike,
               std::minstd_rand& chance) {
    const bool seamless = IsSeamless(layer, recipe);
    const size_t start = SampleCount(strike.at);
    const size_t count = SampleCount(strike.length + (seamless ? SeamSeconds : layer.release));
    Oscillator oscillator(layer.wave, chance);
    // Each kind of filter has its own state, and each strike starts with fresh ones.
    Filter low, high, band;
    // In a loop the strike runs on past the end and wraps round; otherwise it is cut off there.
    for (size_t i = 0; i < count && (recipe.loop || start + i < mix.size()); ++i) {
        const float time = i / Rate;
        const float progress = time / strike.length;
        const float swing = layer.vibrato + layer.tremolo > 0 ? std::sin(2 * Pi * layer.wobble * time) : 0;
        float sample = oscillator.Next(Glide(strike.pitch, progress) * (1 + layer.vibrato * swing));
        if (!layer.lowPass.empty()) sample = low.Next(sample, Glide(layer.lowPass, progress), layer.resonance).low;
        if (!layer.highPass.empty()) sample = high.Next(sample, Glide(layer.highPass, progress), layer.resonance).high;
        if (!layer.bandPass.empty()) sample = band.Next(sample, Glide(layer.bandPass, progress), layer.resonance).band;
        const float level = seamless ? SeamEnvelope(layer, time, strike.length) : Envelope(layer, time, strike.length);
        // Tremolo only lowers the level, swinging it between 1 and 1 - `tremolo`.
        mix[(start + i) % mix.size()] += sample * level * layer.gain * (1 - layer.tremolo * (1 + swing) / 2);
    }
}

void ScaleToPeak(Samples& mix, float peak) {
    float loudest = 0;
    for (const float sample : mix) loudest = std::max(loudest, std::abs(sample));
    // This also catches a recipe without layers, and keeps the division below from being by 0.
    if (loudest == 0) throw Error(ErrorKind::Argument, "the sound is silent");
    for (float& sample : mix) sample *= peak / loudest;
}

void Saturate(Samples& mix, float drive) {
    // Scaling first makes the effect independent of the layers' gains. At drive 3, a sample a
    // tenth as loud as the loudest goes in at 0.3 and comes out at 0.29, against 0.995 for the
    // loudest.
    ScaleToPeak(mix, drive);
    for (float& sample : mix) sample = std::tanh(sample);
}

/// Damped echoes at unrelated delays. A loop goes round twice, so that its end rings on into its start.
void Reverberate(Samples& mix, float share, bool loop) {
    constexpr float Delays[] = {0.0297f, 0.0371f, 0.0411f, 0.0437f, 0.0593f, 0.0713f};
    constexpr float Feedback = 0.76f;
    constexpr float Brightness = 0.45f;
    // Every delay line reads this copy, as `mix` already holds the echoes of the lines before it.
    const Samples dry = mix;
    for (const float delay : Delays) {
        Samples line(SampleCount(delay));
        float damped = 0;
        // The first round of a loop only fills the line; the second is the one that is heard.
        const size_t lead = loop ? dry.size() : 0;
        for (size_t i = 0; i < lead + dry.size(); ++i) {
            float& echo = line[i % line.size()];
            if (i >= lead) mix[i - lead] += echo * share / 3;
            damped += (echo - damped) * Brightness;
            // Written last, because until here the slot holds what went in one delay ago.
            echo = dry[i % dry.size()] + damped * Feedback;
        }
    }
}

void FadeOut(Samples& mix) {
    // A tenth of the sound, but at least 0.02 s and at most half: 1 s fades over 0.1 s, and 0.1 s
    // over 0.02 s.
    const size_t count = std::min(mix.size() / 2, std::max(SampleCount(FadeOutSeconds), mix.size() / 10));
    for (size_t i = 0; i < count; ++i) mix[mix.size() - 1 - i] *= static_cast<float>(i) / count;
}

void Check(const SoundRecipe& recipe) {
    if (SampleCount(recipe.seconds) == 0 || recipe.seconds > LongestSeconds)
        throw Error(ErrorKind::Argument,
                    fmt::format("a sound lasts more than 0 and at most {} seconds", LongestSeconds));
    if (recipe.peak <= 0 || recipe.peak > HighestPeak)
        throw Error(ErrorKind::Argument, fmt::format("peak must be above 0 and at most {}", HighestPeak));
    for (const SoundLayer& layer : recipe.layers) {
        // This keeps a length derived from the remaining time above 0.
        if (layer.at >= recipe.seconds) throw Error(ErrorKind::Argument, "a layer starts after the sound has ended");
        if (layer.pitch.empty() || layer.resonance <= 0 || layer.release <= 0)
            throw Error(ErrorKind::Argument, "a layer needs a pitch, and a resonance and a release above 0");
        // An empty filter list passes, and means no filter.
        for (const auto* frequencies : {&layer.pitch, &layer.lowPass, &layer.highPass, &layer.bandPass})
            if (std::ranges::any_of(*frequencies, [](float frequency) { return frequency <= 0; }))
                throw Error(ErrorKind::Argument, "frequencies must be above 0");
    }
}

} // namespace

std::vector<int16_t> Synthesise(const SoundRecipe& recipe) {
    Check(recipe);
    Samples mix(SampleCount(recipe.seconds));
    // The seed depends on the length alone, so the same recipe gives the same noise each time.
    std::minstd_rand chance(static_cast<uint32_t>(mix.size()));
    for (const SoundLayer& layer : recipe.layers)
        for (const Strike& strike : StrikesOf(layer, recipe)) AddStrike(mix, recipe, layer, strike, chance);

    // Drive comes before room, so the echoes are not distorted, and the fade after it, so that the
    // echoes fade too. A loop is not faded, as that would leave a dip at its seam.
    if (recipe.drive > 0) Saturate(mix, recipe.drive);
    if (recipe.room > 0) Reverberate(mix, recipe.room, recipe.loop);
    if (!recipe.loop) FadeOut(mix);
    // Scaled last, since the steps above change the loudest sample. A peak of 0.8 gives 26213.6,
    // which the conversion below cuts to 26213.
    ScaleToPeak(mix, recipe.peak * std::numeric_limits<int16_t>::max());
    return {mix.begin(), mix.end()};
}

} // namespace Engine
