#pragma once
#include "engine/assets/Blob.h"
#include "engine/assets/DataAsset.h"

namespace Engine {

/// A sound's samples. Content makes one from a recipe (`asset: Sound`).
class AudioClip final : public DataAsset {
    DESCRIBED(AudioClip)

public:
    static constexpr int SampleRate = 44100;

    /// Mono, 16 bits each.
    std::string_view Samples() const { return _samples.bytes; }
    /// In seconds.
    float Length() const { return static_cast<float>(_samples.bytes.size() / sizeof(int16_t)) / SampleRate; }
    /// Made to repeat without a seam, which it does until it is stopped.
    bool Loops() const { return _loop; }

private:
    Blob _samples;
    bool _loop = false;
};

} // namespace Engine
