/*
 * Keeps one process-wide data folder and hands out paths in it. `Use` must set it before `Data` or
 * `Cache` is called; both throw without it, and otherwise create their folder on every call if it
 * is missing.
 */
#include "engine/system/UserFolders.h"

#include "base/Error.h"

#include <fmt/core.h>

namespace Engine::UserFolders {
namespace {

std::filesystem::path root;

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A relative value counts as unset, so `XDG_DATA_HOME=data` falls through to `HOME`.
    return value && *value == '/' ? value : "";
}

std::filesystem::path Made(std::filesystem::path folder) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) throw Error(ErrorKind::Io, fmt::format("Cannot write to {}: {}", folder.string(), failure.message()));
    return folder;
}

} // namespace

std::filesystem::path Default() {
    if (const auto data = FromEnvironment("XDG_DATA_HOME"); !data.empty()) return data / "gravik-brawl";
    if (const auto home = FromEnvironment("HOME"); !home.empty()) return home / ".local/share/gravik-brawl";
    throw Error(ErrorKind::Io, "There is no home folder: name a data folder with --data-dir");
}

void Use(const std::filesystem::path& folder) {
    // Made absolute here, so a later change of the working directory does not move the folder.
    root = std::filesystem::absolute(folder);
}

bool InUse() {
    return !root.empty();
}

std::filesystem::path Data() {
    if (root.empty()) throw Error(ErrorKind::InvalidOperation, "This program has no data folder");
    return Made(root);
}

std::filesystem::path Cache() {
    return Made(Data() / "cache");
}

} // namespace Engine::UserFolders
