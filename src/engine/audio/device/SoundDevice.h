#pragma once
#include <memory>

namespace Engine {

class SoundOutput;

/// The system's default sound device, for `Sound::SetOutput`; the silent output when there is none.
std::unique_ptr<SoundOutput> OpenSoundDevice();

} // namespace Engine
