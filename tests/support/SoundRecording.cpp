/*
 * Points the sound library at a wave file by way of a settings file, then measures how loud the
 * recording is. Frames and Between each read the whole file again, let LayoutOf find the samples,
 * and count them by the file's size, because the program may still be writing. Both count frames
 * from the first sample, so a result of Frames can serve as a bound for Between.
 */
#include "support/SoundRecording.h"

#include "base/Error.h"
#include "base/Files.h"
#include "support/EngineTest.h"

#include <fmt/core.h>

#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t PlainSamples = 1, FloatSamples = 3, ExtensibleFormat = 0xFFFE;

/// The parts of a wave file that the level needs.
struct WaveLayout {
    size_t dataOffset = 0;
    int channels = 0;
    int bytesPerSample = 0;
    bool floats = false;
};

// Copies instead of casting a pointer, since the offset need not be aligned for T. The bytes are
// taken in the machine's own order, which must be little-endian as in the file.
template <class T> T ReadAt(std::string_view bytes, size_t offset) {
    T value{};
    if (offset + sizeof value > bytes.size()) throw Error("The recording ends inside its header");
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

/// Walks the chunks up to the samples, whose length the writer only sets when it closes.
WaveLayout LayoutOf(std::string_view bytes) {
    if (bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") throw Error("The recording is no wave file");
    WaveLayout layout;
    uint16_t format = 0;
    // The first chunk follows the 12 bytes of "RIFF", length and "WAVE"; each has 8 bytes of name
    // and size before its content.
    for (size_t chunk = 12; chunk + 8 <= bytes.size();) {
        const std::string_view name = bytes.substr(chunk, 4);
        const auto size = ReadAt<uint32_t>(bytes, chunk + 4);
        // Stops before the size is used, which may not be set yet.
        if (name == "data") {
            layout.dataOffset = chunk + 8;
            break;
        }
        if (name == "fmt ") {
            format = ReadAt<uint16_t>(bytes, chunk + 8);
            layout.channels = ReadAt<uint16_t>(bytes, chunk + 10);
            layout.bytesPerSample = ReadAt<uint16_t>(bytes, chunk + 22) / 8;
            // The extensible format names the samples' own in the first two bytes of its sub-format.
            if (format == ExtensibleFormat) format = ReadAt<uint16_t>(bytes, chunk + 32);
        }
        // Chunks are padded to an even length: a size of 16 moves on by 24 bytes, a size of 17 by
        // 26.
        chunk += 8 + size + (size & 1);
    }
    layout.floats = format == FloatSamples && layout.bytesPerSample == 4;
    const bool plain16 = format == PlainSamples && layout.bytesPerSample == 2;
    // An offset of 0 means that no "data" chunk was found, and 0 channels that no "fmt " chunk
    // came before it.
    if (layout.dataOffset == 0 || layout.channels == 0 || !(layout.floats || plain16))
        throw Error(fmt::format("The recording's samples are not 16-bit or float ones (format {})", format));
    return layout;
}

// `index` counts samples, not frames: in stereo, frame 3 of channel 1 is sample 7, which for
// 16-bit samples from offset 44 lies at byte 58.
float SampleAt(std::string_view bytes, const WaveLayout& layout, size_t index) {
    const size_t offset = layout.dataOffset + index * layout.bytesPerSample;
    if (layout.floats) return ReadAt<float>(bytes, offset);
    // Maps -32768 to -1 and 32767 to just under 1.
    return static_cast<float>(ReadAt<int16_t>(bytes, offset)) / 32768.0f;
}

} // namespace

SoundRecording::SoundRecording() : _settings(TestFolder() / "sound.conf"), _file(TestFolder() / "sound.wav") {
    Files::WriteAtomically(_settings, fmt::format("[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                                                  "[wave]\nfile = {}\n",
                                                  _file.string()));
}

std::map<std::string, std::string> SoundRecording::Environment() const {
    return {{"ALSOFT_CONF", _settings.string()}, {"ALSOFT_DRIVERS", "wave"}};
}

size_t SoundRecording::Frames() const {
    const std::optional<std::string> bytes = Files::TryRead(_file);
    // A file that is missing, or too short for the "RIFF" and "WAVE" marks, counts as nothing
    // recorded instead of an error.
    if (!bytes || bytes->size() < 12) return 0;
    const WaveLayout layout = LayoutOf(*bytes);
    // The division drops a frame that is half written: 1003 bytes of 16-bit stereo are 250 frames.
    return (bytes->size() - std::min(bytes->size(), layout.dataOffset)) / (layout.channels * layout.bytesPerSample);
}

SoundRecording::Level SoundRecording::Between(size_t firstFrame, size_t endFrame) const {
    const std::string bytes = Files::Read(_file);
    const WaveLayout layout = LayoutOf(bytes);
    const size_t frames = (bytes.size() - layout.dataOffset) / (layout.channels * layout.bytesPerSample);
    endFrame = std::min(endFrame, frames);
    Level level;
    // A double, so that small squares are not lost in a sum over many samples.
    double squares = 0;
    for (size_t frame = firstFrame; frame < endFrame; ++frame)
        for (int channel = 0; channel < layout.channels; ++channel) {
            const float sample = SampleAt(bytes, layout, frame * layout.channels + channel);
            level.peak = std::max(level.peak, std::abs(sample));
            squares += static_cast<double>(sample) * sample;
        }
    // The test keeps the unsigned subtraction from wrapping. If 300 frames exist and the range
    // starts at 500, the count is 0 and the level stays silent.
    const size_t count = endFrame > firstFrame ? (endFrame - firstFrame) * layout.channels : 0;
    if (count > 0) level.rms = static_cast<float>(std::sqrt(squares / static_cast<double>(count)));
    return level;
}
