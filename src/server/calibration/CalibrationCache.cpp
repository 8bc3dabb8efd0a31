/*
 * Keeps one enciphered copy of a calibration file on disk, with a preference that holds the copy's
 * hash and so leads Read to it. Read compares that hash with the wanted one, and Store replaces
 * both.
 */
#include "server/calibration/CalibrationCache.h"

#include "base/Log.h"
#include "base/Text.h"
#include "core/storage/SaveFile.h"
#include "engine/assets/Preferences.h"
#include "engine/system/UserFolders.h"
#include "platform/crypto/CryptoError.h"
#include "server/calibration/MetagameDataConfig.h"

namespace {

constexpr size_t HashDigits = 40;

Vexlo::Core::SaveFile FileOf(const std::string& hash) {
    return {hash, Engine::UserFolders::Cache()};
}

} // namespace

bool CalibrationCache::IsHash(std::string_view text) {
    return text.size() == HashDigits && text.find_first_not_of("0123456789abcdefABCDEF") == text.npos;
}

std::optional<std::string> CalibrationCache::Read(const std::string& hash) const {
    const std::string cachedHash = Engine::Preferences::GetText(_key);
    // The saved text is checked before it becomes a file name. An unset preference fails the
    // length test and counts as a miss.
    if (!IsHash(cachedHash) || !FileOf(cachedHash).Exists()) return std::nullopt;
    try {
        std::string text = FileOf(cachedHash).Read(MetagameDataConfig::Data().CachePassword());
        // Damage inside the file passes the cipher's padding check, so the text is hashed again.
        if (cachedHash == hash && Text::EqualsIgnoringCase(MetagameDataConfig::GetChecksum(text), hash)) return text;
    } catch (const CryptoError& error) {
        Log::Warning("metagame file read exception {}", error.what());
    }
    FileOf(cachedHash).Delete();
    return std::nullopt;
}

void CalibrationCache::Store(const std::string& hash, const std::string& text) const {
    // The file goes first: a stop between the steps leaves the preference naming the earlier copy,
    // not one still to be written.
    FileOf(hash).Write(MetagameDataConfig::Data().CachePassword(), text);
    Engine::Preferences::SetText(_key, hash);
    Engine::Preferences::Save();
}
