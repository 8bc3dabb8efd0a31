#pragma once
#include "base/Enum.h"

#include <string>
#include <vector>

namespace Engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise, Crackle };
ENUM_NAMES(Waveform, Sine, Triangle, Square, Saw, Noise, Crackle)

/// One voice of a recipe. Times are seconds and frequencies hertz. A list of frequencies is a glide through them
/// over the length of each strike.
struct SoundLayer {
    DESCRIBED(SoundLayer)

    Waveform wave = Waveform::Sine;
    float gain = 1;
    /// For `Crackle`, the pops in a second.
    std::vector<float> pitch{440};
    /// A tune in place of `pitch`, one step `every` seconds: "C4 E4+G4 - ." (`+` chord, `-` hold, `.` rest).
    std::string notes;

    float at = 0;
    /// Of each strike. 0: a note's steps, or else the rest of the sound; in a loop, without a seam.
    float length = 0;
    int repeat = 1;
    float every = 0;

    float attack = 0.002f;
    /// The time in which the level falls to a third. 0 sustains.
    float decay = 0;
    float release = 0.01f;

    std::vector<float> lowPass;
    std::vector<float> highPass;
    std::vector<float> bandPass;
    float resonance = 0.7f;

    /// Depths of the swings in pitch and level, as fractions, and their rate.
    float vibrato = 0;
    float tremolo = 0;
    float wobble = 6;
};

/// How the pack tool makes a sound.
struct SoundRecipe {
    DESCRIBED(SoundRecipe)

    float seconds = 0.5f;
    /// The loudest sample is scaled to this, so that no sound clips.
    float peak = 0.8f;
    /// What rings past the end comes back in at the start.
    bool loop = false;
    /// Saturation: 0 clean, 3 punchy, 8 harsh.
    float drive = 0;
    /// The share of reverberation, 0 to 1.
    float room = 0;
    std::vector<SoundLayer> layers;
};

} // namespace Engine
