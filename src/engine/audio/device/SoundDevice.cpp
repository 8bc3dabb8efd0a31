#include "engine/audio/device/SoundDevice.h"

#include "base/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace Engine {
namespace {

constexpr int ChannelCount = 64;

class SoundDevice final : public SoundOutput {
public:
    SoundDevice(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        alcMakeContextCurrent(context);
        alDistanceModel(AL_NONE);
        alGenSources(ChannelCount, _sources.data());
        for (int channel = 0; channel < ChannelCount; ++channel) {
            alSourcei(_sources[channel], AL_SOURCE_RELATIVE, AL_TRUE);
            _freeChannels.push_back(channel);
        }
    }

    ~SoundDevice() override {
        alDeleteSources(ChannelCount, _sources.data());
        for (const Buffer& buffer : _buffers) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    int Start(const AudioClip& clip, const VoiceMix& mix, float pitch, bool loop) override {
        if (_freeChannels.empty()) return NoChannel;
        const int channel = _freeChannels.back();
        _freeChannels.pop_back();

        const ALuint source = _sources[channel];
        alSourcei(source, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
        alSourcei(source, AL_LOOPING, loop);
        alSourcef(source, AL_PITCH, pitch);
        Update(channel, mix);
        alSourcePlay(source);
        return channel;
    }

    void Update(int channel, const VoiceMix& mix) override {
        alSourcef(_sources.at(channel), AL_GAIN, mix.gain);
        // The library's listener looks down -z.
        alSource3f(_sources.at(channel), AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
    }

    /// The voices that play hold where they are. (Pausing the whole device would save its mixing, but the library's
    /// file output, which the tests listen to, writes over its own header when it goes on.)
    void SetPaused(bool paused) override {
        if (paused == std::exchange(_paused, paused)) return;
        if (paused) {
            _held.clear();
            for (const ALuint source : _sources) {
                ALint state = 0;
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) _held.push_back(source);
            }
            alSourcePausev(static_cast<ALsizei>(_held.size()), _held.data());
        } else {
            alSourcePlayv(static_cast<ALsizei>(_held.size()), _held.data());
        }
    }

    void Stop(int channel) override {
        std::erase(_held, _sources.at(channel));
        alSourceStop(_sources.at(channel));
        alSourcei(_sources.at(channel), AL_BUFFER, 0);
        _freeChannels.push_back(channel);
    }

private:
    struct Buffer {
        Ref<const AudioClip> clip;
        ALuint id = 0;
    };

    ALuint BufferOf(const AudioClip& clip) {
        for (const Buffer& buffer : _buffers)
            if (buffer.clip == &clip) return buffer.id;

        DeleteBuffersOfUnloadedClips();
        Buffer& buffer = _buffers.emplace_back(clip);
        alGenBuffers(1, &buffer.id);
        const std::string_view samples = clip.Samples();
        alBufferData(buffer.id, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size()),
                     AudioClip::SampleRate);
        return buffer.id;
    }

    /// The library refuses to delete a buffer that still plays; that one is tried again next time.
    void DeleteBuffersOfUnloadedClips() {
        std::erase_if(_buffers, [](const Buffer& buffer) {
            if (buffer.clip) return false;
            alDeleteBuffers(1, &buffer.id);
            return !alIsBuffer(buffer.id);
        });
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::array<ALuint, ChannelCount> _sources{};
    std::vector<int> _freeChannels;
    std::vector<Buffer> _buffers;
    bool _paused = false;
    /// The sources that the pause held.
    std::vector<ALuint> _held;
};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// A machine without a sound card would otherwise see a screenful of the libraries' own complaints before our line.
/// A level the user set is kept.
void QuietenSoundLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The sound library loads the ALSA one itself when it tries that driver; this is the same library, set to report
    // its errors to its caller alone.
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* const alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (const auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&IgnoreAlsaError);
}

} // namespace

std::unique_ptr<SoundOutput> OpenSoundDevice() {
    QuietenSoundLibraries();
    // The limiter keeps a fight's many voices from clipping when they add up.
    constexpr ALCint Attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    if (ALCdevice* device = alcOpenDevice(nullptr)) {
        if (ALCcontext* context = alcCreateContext(device, Attributes))
            return std::make_unique<SoundDevice>(device, context);
        alcCloseDevice(device);
    }
    Log::Info("No sound device: playing without sound.");
    return std::make_unique<SoundOutput>();
}

} // namespace Engine
