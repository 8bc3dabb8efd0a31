#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

/// What a program plays on its sound device, caught in a wave file: the sound library's own file output, which
/// writes what it mixes at the pace of real time, as a sound card would take it.
class SoundRecording {
public:
    /// Writes the sound library's settings, into the test's folder.
    SoundRecording();

    /// What a program's environment needs to play into the file.
    std::map<std::string, std::string> Environment() const;
    /// How many frames (a sample of each channel) are written so far; none before the device opens.
    size_t Frames() const;

    /// The loudest sample between two frames, and their root mean square, both from 0 to 1.
    struct Level {
        float peak = 0;
        float rms = 0;
    };
    Level Between(size_t firstFrame, size_t endFrame) const;

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _settings, _file;
};
