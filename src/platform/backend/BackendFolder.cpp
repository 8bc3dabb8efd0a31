/*
 * Keeps the folder of the joined back end and a table of address overrides, both behind one mutex,
 * and answers lookups from them. Resolve takes a name out of braces and asks AddressOf, which
 * prefers an override and otherwise parses the address file afresh. Join replaces the folder and
 * drops the overrides, so they do not carry over to another back end.
 */
#include "platform/backend/BackendFolder.h"

#include "base/Files.h"
#include "base/Json.h"
#include "engine/scene/FrameLoop.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/CryptoError.h"

#include <map>

namespace Platform::BackendFolder {
namespace {

constexpr const char* NowhereAddress = "127.0.0.1:0";

std::mutex mutex;
std::filesystem::path publicFolder;
std::map<std::string, std::string> overrides;

ENGINE_ON_RESET([] { Join({}); })

std::string AddressOf(const std::string& name) {
    {
        // The lock ends with this block because Read below takes the same mutex through PathOf,
        // and std::mutex must not be locked twice by one thread.
        const std::lock_guard lock(mutex);
        if (const auto entry = overrides.find(name); entry != overrides.end()) return entry->second;
    }
    // A file that is absent or does not parse becomes a default Json, so the caller gets
    // NowhereAddress instead of an error.
    const Json addresses = Json::TryParse(Read(AddressFile).value_or("")).value_or(Json());
    return addresses[name].IsText() ? addresses[name].AsText() : NowhereAddress;
}

} // namespace

void Join(const std::filesystem::path& folder) {
    std::error_code ignored;
    // The error code overload keeps an unreadable path from throwing; such a path is taken as the
    // public folder itself.
    const bool isDataFolder = !folder.empty() && std::filesystem::is_directory(folder / "public", ignored);
    const std::lock_guard lock(mutex);
    publicFolder = isDataFolder ? folder / "public" : folder;
    overrides.clear();
}

std::filesystem::path PathOf(std::string_view file) {
    const std::lock_guard lock(mutex);
    // Without this case a bare file name would be looked up in the current directory.
    return publicFolder.empty() ? publicFolder : publicFolder / file;
}

std::optional<std::string> Read(std::string_view file) {
    return Files::TryRead(PathOf(file));
}

std::string Resolve(std::string_view address) {
    const size_t end = address.find('}');
    if (!address.starts_with('{') || end == address.npos) return std::string(address);
    return AddressOf(std::string(address.substr(1, end - 1))).append(address.substr(end + 1));
}

void OverrideAddress(const std::string& name, const std::string& address) {
    const std::lock_guard lock(mutex);
    overrides[name] = address;
}

std::string Fingerprint() {
    const std::optional<std::string> authority = Read(AuthorityFile);
    if (!authority) return {};
    try {
        return Crypto::Certificate(*authority).Fingerprint();
    } catch (const CryptoError&) {
        // A damaged authority file gives the same answer as having joined nothing.
        return {};
    }
}

} // namespace Platform::BackendFolder
