// The preferences file in the data folder, which anyone with the folder can edit. A damaged one is set aside; one that
// reads is kept whole by the next save.
#include "engine/assets/Preferences.h"
#include "base/Files.h"
#include "base/Log.h"

#include "support/FuzzFolder.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleLevel(Log::Level::Fault);
    static const FuzzFolder folder;
    static const std::filesystem::path file = folder.path / "preferences";
    std::filesystem::remove(file.string() + ".damaged");
    Files::WriteAtomically(file, {reinterpret_cast<const char*>(data), size});
    Preferences::Open(file);
    const bool damaged = std::filesystem::exists(file.string() + ".damaged");
    // A change makes it save what it read, which must read back to the same.
    Preferences::SetInt("fuzz.marker", 1);
    Preferences::Save();
    const std::string saved = Files::Read(file);
    Preferences::Open(file);
    if (std::filesystem::exists(file.string() + ".damaged") != damaged) std::abort();
    Preferences::SetInt("fuzz.marker", 1);
    Preferences::Save();
    if (Files::Read(file) != saved) std::abort();
    return 0;
}
