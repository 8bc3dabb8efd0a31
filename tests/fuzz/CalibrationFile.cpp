// The balance files that a back end hands out, which a friend's back end may have changed at will. The first byte
// picks the file. Each is taken or refused with an `Error`; the rest of the input is also laid over the packaged copy,
// since chance alone seldom writes a table that reads.
#include "base/Error.h"
#include "base/Log.h"
#include "data/Calibration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleLevel(Log::Level::Fault);
    static const bool calibrated = (Calibration::InjectPackaged(), true);
    (void)calibrated;
    if (size == 0) return 0;
    const Calibration::File& file = Calibration::Files()[data[0] % Calibration::Files().size()];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string damaged = file.PackagedText();
    // Each three bytes: where, in 1/65536ths of the file, and what.
    for (size_t i = 0; i + 2 < rest.size(); i += 3) {
        const size_t where = (static_cast<uint8_t>(rest[i]) << 8 | static_cast<uint8_t>(rest[i + 1]));
        damaged[where * damaged.size() >> 16] = rest[i + 2];
    }
    for (const std::string_view text : {rest, std::string_view(damaged)}) {
        try {
            file.Inject(text);
        } catch (const Error&) {
        }
    }
    file.Inject(file.PackagedText());
    return 0;
}
